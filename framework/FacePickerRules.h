// What the emoticon picker offers and where: the face number a file name
// gives, which files become buttons, and the grid. Portable.
#pragma once

#include "afx/AfxGeometry.h"
#include "afx/afxtypes.h"

enum {
    FACE_PICKER_MAX_FACES = 256,
    FACE_PICKER_COLUMNS = 10,
    FACE_PICKER_CELL = 24,
    FACE_IMAGE_SIZE = 20,
};

// The leading decimal number of the file name as atoi reads it; 0 when it
// is not positive (such a file is not offered).
int FaceNumberFromFileName(LPCSTR name);

// What the folder scan learned of one file.
struct FaceFileFacts {
    LPCSTR name;
    BOOL readOnly;
    BOOL loads; // the file loads as a bitmap
};

// The face numbers of the files that become buttons, in the given order, at
// most capacity (and never more than FACE_PICKER_MAX_FACES); the count.
int SelectFaces(const FaceFileFacts* files, int count, int* numbers, int capacity);

// Button index's rectangle in the picker.
CRect FaceButtonRect(int index);
// 10 columns of 24 pixels; 24 pixels for each started row (0 without faces).
CSize FacePickerSize(int faceCount);
