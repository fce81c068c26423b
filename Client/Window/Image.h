#pragma once
// FImage: pixels read back from the window, 8-bit RGBA, rows from the top.

#include "Core/Types.h"

#include <string>
#include <vector>

struct FImage
{
    int32 Width = 0;
    int32 Height = 0;
    std::vector<uint8> Pixels;

    const uint8* At(int32 X, int32 Y) const { return &Pixels[(static_cast<size_t>(Y) * Width + X) * 4]; }

    // Writes the image as a PNG file; false when the file cannot be written.
    bool WritePng(const std::string& Path) const;
    // Reads a PNG file; false when it cannot be read.
    bool ReadPng(const std::string& Path);
};
