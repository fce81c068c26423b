#pragma once
// Runs kaz-play in a window on a virtual display of its own (Xvfb, Mesa's software OpenGL) and reads back
// what it showed: its screenshots, the HUD log beside them, what it printed.

#include "Client/Window/Image.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

struct FKazPlayRun
{
    int ExitStatus = -1;
    std::string Output;
    std::string Errors;
    // One per screenshot, in order: the HUD log's line and the picture.
    std::vector<nlohmann::json> Hud;
    std::vector<FImage> Shots;
};

namespace KazPlay
{
// Why no virtual display can be made here; empty when one can.
std::string WhyNoDisplay();
// Runs `kaz-play Arguments --screenshots DIR --hud-log FILE` in Directory.
FKazPlayRun Run(const std::string& Arguments, const std::string& Directory);
// Runs any command line, its output read back.
int RunCommand(const std::string& Command, std::string& OutOutput);

// Pixels of an image in a rectangle whose colour points the way Color does (any brightness above a
// floor): how a lit surface of that colour looks.
int32 CountHue(const FImage& Image, int32 MinX, int32 MinY, int32 MaxX, int32 MaxY, const uint8 Color[3]);
// Pixels within Tolerance of Color on every channel.
int32 CountNear(const FImage& Image, int32 MinX, int32 MinY, int32 MaxX, int32 MaxY, const uint8 Color[3],
                int32 Tolerance);
// Pixels brighter than the night sky's background.
int32 CountLit(const FImage& Image);
} // namespace KazPlay
