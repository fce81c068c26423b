#pragma once
// FHudLog: beside each screenshot, one JSON line of what its HUD showed (the boxes and where, the
// crosshair, the notices), so that a test can look for the right pixels in the right places.

#include "Client/Hud/HudFrame.h"

#include <fstream>
#include <string>

class FHudLog
{
public:
    // False when the file cannot be written.
    bool Open(const std::string& Path);
    bool IsOpen() const { return File.is_open(); }
    void Write(int64 Frame, const std::string& Screenshot, const FHudFrame& Hud);

private:
    std::ofstream File;
};
