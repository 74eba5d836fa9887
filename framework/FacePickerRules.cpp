/*
 * Turns the files of a face folder into face numbers and places them on a grid, without keeping
 * state. Indexes start at 0 and run left to right, then down.
 */
#include "framework/FacePickerRules.h"

#include "framework/FrameworkHelpers.h"

int FaceNumberFromFileName(LPCSTR name)
{
    const int number = TextToInt(name);
    return number > 0 ? number : 0;
}

int SelectFaces(const FaceFileFacts* files, int count, int* numbers, int capacity)
{
    if (capacity > FACE_PICKER_MAX_FACES)
        capacity = FACE_PICKER_MAX_FACES;
    int taken = 0;
    for (int i = 0; i < count && taken < capacity; ++i) {
        if (files[i].readOnly || !files[i].loads)
            continue;
        const int number = FaceNumberFromFileName(files[i].name);
        if (number > 0)
            numbers[taken++] = number;
    }
    return taken;
}

CRect FaceButtonRect(int index)
{
    // Index 13 is the fourth cell of the second row: x = 72, y = 24.
    const int x = (index % FACE_PICKER_COLUMNS) * FACE_PICKER_CELL;
    const int y = (index / FACE_PICKER_COLUMNS) * FACE_PICKER_CELL;
    return CRect(x, y, x + FACE_PICKER_CELL, y + FACE_PICKER_CELL);
}

CSize FacePickerSize(int faceCount)
{
    // Rounds up to whole rows: 11 faces give (11 + 9) / 10 = 2.
    const int rows = (faceCount + FACE_PICKER_COLUMNS - 1) / FACE_PICKER_COLUMNS;
    return CSize(FACE_PICKER_COLUMNS * FACE_PICKER_CELL, rows * FACE_PICKER_CELL);
}
