/*
 * Checks how face files become numbered buttons: the number is read from the file name, unusable
 * files are dropped, and the grid is sized for those that remain. SelectFaces returns the count
 * that FacePickerSize takes, so the last test runs both in turn.
 */
#include "framework/FacePickerRules.h"

#include <doctest.h>

#include <string>
#include <vector>

TEST_CASE("A face's number is the file name's leading positive number")
{
    // A leading sign or letter gives 0, meaning no number. So does 4294967295, which does not fit
    // a positive int.
    const struct { const char* name; int number; } cases[] = {
        {"7.bmp", 7}, {"7smile.bmp", 7}, {"12.bmp", 12}, {"300.bmp", 300},
        {"0.bmp", 0}, {"abc.bmp", 0}, {"-3.bmp", 0}, {".bmp", 0}, {"4294967295.bmp", 0},
    };
    for (const auto& c : cases)
        CHECK_MESSAGE(FaceNumberFromFileName(c.name) == c.number, c.name);
}

TEST_CASE("Read-only files, files that do not load and unnumbered names are skipped")
{
    const FaceFileFacts files[] = {
        {"1.bmp", FALSE, TRUE}, {"2.bmp", TRUE, TRUE}, {"3.bmp", FALSE, FALSE},
        {"0.bmp", FALSE, TRUE}, {"abc.bmp", FALSE, TRUE}, {"7smile.bmp", FALSE, TRUE},
    };
    int numbers[FACE_PICKER_MAX_FACES] = {};
    // Accepted numbers are packed to the front without gaps for skipped files.
    REQUIRE(SelectFaces(files, 6, numbers, FACE_PICKER_MAX_FACES) == 2);
    CHECK(numbers[0] == 1);
    CHECK(numbers[1] == 7);
}

TEST_CASE("The grid: ten to a row, 24 pixels a cell, at most 256 faces")
{
    CHECK(FacePickerSize(23) == CSize(240, 72));
    // 22 is row 2, column 2, hence 2 * 24 = 48 both ways.
    CHECK(FaceButtonRect(22) == CRect(48, 48, 72, 72)); // the 23rd button
    CHECK(FaceButtonRect(0) == CRect(0, 0, 24, 24));
    CHECK(FaceButtonRect(10) == CRect(0, 24, 24, 48));
    CHECK(FacePickerSize(0) == CSize(240, 0));
    CHECK(FacePickerSize(10) == CSize(240, 24));
    CHECK(FacePickerSize(11) == CSize(240, 48));

    std::vector<std::string> names;
    for (int i = 1; i <= 300; ++i)
        names.push_back(std::to_string(i) + ".bmp");
    std::vector<FaceFileFacts> files;
    for (const auto& n : names)
        files.push_back({n.c_str(), FALSE, TRUE});
    // Room for 400, so the limit of 256 is not the buffer's.
    std::vector<int> numbers(400);
    const int count = SelectFaces(files.data(), 300, numbers.data(), 400);
    CHECK(count == 256);
    CHECK(numbers[255] == 256);
    // 256 faces need 26 rows, the last one partly filled: 26 * 24 = 624.
    CHECK(FacePickerSize(count) == CSize(240, 624));
}
