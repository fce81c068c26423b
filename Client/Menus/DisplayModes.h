#pragma once
// The display's screen modes, as the Options screen lists them and the options file's m_Resolution
// indexes them: the distinct sizes of the first display, largest first.

#include "Core/Types.h"

#include <string>
#include <vector>

struct FDisplayMode
{
    int32 Width = 0;
    int32 Height = 0;

    std::string GetName() const { return std::to_string(Width) + " x " + std::to_string(Height); }
};

// Empty when no display can be asked (no video, no screen).
std::vector<FDisplayMode> ListDisplayModes();
