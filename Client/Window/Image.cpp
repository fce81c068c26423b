/*
 * Saves and loads FImage as tightly packed RGBA through the stb libraries.
 */
#include "Client/Window/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

bool FImage::WritePng(const std::string& Path) const
{
    // The sign tests come first, as a negative size cast to size_t would turn huge.
    if (Width <= 0 || Height <= 0 || Pixels.size() < static_cast<size_t>(Width) * Height * 4)
    {
        return false;
    }
    return stbi_write_png(Path.c_str(), Width, Height, 4, Pixels.data(), Width * 4) != 0;
}

bool FImage::ReadPng(const std::string& Path)
{
    int W = 0;
    int H = 0;
    int Channels = 0;
    // The 4 asks for RGBA whatever the file holds.
    unsigned char* Data = stbi_load(Path.c_str(), &W, &H, &Channels, 4);
    if (!Data)
    {
        return false;
    }
    Width = W;
    Height = H;
    Pixels.assign(Data, Data + static_cast<size_t>(W) * H * 4);
    stbi_image_free(Data);
    return true;
}
