/*
 * Starts kaz-play on a virtual display through a shell command, waits for it to end and gathers
 * its exit status, text and pictures into one result, which the counting functions then measure by
 * colour. Run builds the command line and RunCommand executes it; the error text and HUD log are
 * files in the caller's directory, read once the process has ended. A HUD entry and its picture
 * are stored together or not at all, so one index fits both lists.
 */
#include "Client/Screens/KazPlayRun.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& Path)
{
    std::ifstream File(Path);
    std::stringstream Text;
    Text << File.rdbuf();
    return Text.str();
}
} // namespace

namespace KazPlay
{
std::string WhyNoDisplay()
{
    // Both are needed, as xvfb-run is a wrapper that starts Xvfb.
    if (access("/usr/bin/xvfb-run", X_OK) != 0 || access("/usr/bin/Xvfb", X_OK) != 0)
    {
        return "no virtual display can be made here: Xvfb and xvfb-run are missing (scripts/setup installs "
               "them)";
    }
    return "";
}

// The shell runs Command, so redirections and variables in it work, and only its standard output
// is captured. Returns -1 when no pipe opens or the shell does not exit normally.
int RunCommand(const std::string& Command, std::string& OutOutput)
{
    OutOutput.clear();
    FILE* Pipe = popen(Command.c_str(), "r");
    if (!Pipe)
    {
        return -1;
    }
    std::array<char, 4096> Buffer;
    size_t Read = 0;
    // Drained to end of file before pclose, because a child facing a full pipe would block and
    // never exit.
    while ((Read = fread(Buffer.data(), 1, Buffer.size(), Pipe)) > 0)
    {
        OutOutput.append(Buffer.data(), Read);
    }
    const int Status = pclose(Pipe);
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

// Arguments goes into the shell command as it stands, so the caller quotes values with spaces, as
// MenuArguments does for labels. Directory must need no quoting.
FKazPlayRun Run(const std::string& Arguments, const std::string& Directory)
{
    FKazPlayRun Result;
    const std::string HudPath = Directory + "/hud.jsonl";
    const std::string ErrorsPath = Directory + "/errors.txt";
    // A display number of this process's own, so that tests running side by side never share one.
    const int Display = 200 + static_cast<int>(getpid() % 4000);
    // Through SDL, kaz-play loads the display's libraries (X11, OpenGL, D-Bus) and unloads them at exit,
    // so a sanitizer build's leak check finds what they keep with their code already gone and blames it
    // on whatever is loaded where that code was. The leak check is off for kaz-play alone; the address
    // and undefined-behaviour checks stay on.
    const std::string Command = "LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}detect_leaks=0 "
                                "LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -n " +
                                std::to_string(Display) + " -s '-screen 0 1280x720x24' " KAZ_PLAY_PATH " " +
                                Arguments + " --screenshots " + Directory + " --hud-log " + HudPath + " 2>" +
                                ErrorsPath;
    Result.ExitStatus = RunCommand(Command, Result.Output);
    Result.Errors = ReadFile(ErrorsPath);
    std::ifstream Hud(HudPath);
    std::string Line;
    while (std::getline(Hud, Line))
    {
        // The false turns exceptions off: a malformed line comes back as a discarded value, tested
        // below.
        nlohmann::json Entry = nlohmann::json::parse(Line, nullptr, false);
        FImage Shot;
        if (Entry.is_discarded() || !Shot.ReadPng(Directory + "/" + Entry.value("screenshot", "")))
        {
            continue;
        }
        Result.Hud.push_back(std::move(Entry));
        Result.Shots.push_back(std::move(Shot));
    }
    return Result;
}

// Compares the directions of two RGB vectors, so brightness cancels out. For (120, 255, 160), the
// dimmer (60, 128, 80) has a cosine of almost 1 and counts, while white has about 0.95 and does
// not. MaxX and MaxY are exclusive, and the rectangle is clipped to the image.
int32 CountHue(const FImage& Image, int32 MinX, int32 MinY, int32 MaxX, int32 MaxY, const uint8 Color[3])
{
    const float Length =
        std::sqrt(static_cast<float>(Color[0] * Color[0] + Color[1] * Color[1] + Color[2] * Color[2]));
    int32 Count = 0;
    for (int32 Y = std::max(MinY, 0); Y < std::min(MaxY, Image.Height); ++Y)
    {
        for (int32 X = std::max(MinX, 0); X < std::min(MaxX, Image.Width); ++X)
        {
            const uint8* P = Image.At(X, Y);
            const float Size = std::sqrt(static_cast<float>(P[0] * P[0] + P[1] * P[1] + P[2] * P[2]));
            // Skips pixels too dark to have a reliable direction, and keeps black from dividing by
            // zero.
            if (Size < 50.f)
            {
                continue;
            }
            const float Cosine = (P[0] * Color[0] + P[1] * Color[1] + P[2] * Color[2]) / (Size * Length);
            Count += Cosine > 0.99f ? 1 : 0;
        }
    }
    return Count;
}

int32 CountNear(const FImage& Image, int32 MinX, int32 MinY, int32 MaxX, int32 MaxY, const uint8 Color[3],
                int32 Tolerance)
{
    int32 Count = 0;
    for (int32 Y = std::max(MinY, 0); Y < std::min(MaxY, Image.Height); ++Y)
    {
        for (int32 X = std::max(MinX, 0); X < std::min(MaxX, Image.Width); ++X)
        {
            const uint8* P = Image.At(X, Y);
            bool bNear = true;
            for (int Channel = 0; Channel < 3; ++Channel)
            {
                // The bytes become int before the subtraction, so a darker pixel gives a negative
                // difference and does not wrap.
                bNear = bNear && std::abs(P[Channel] - Color[Channel]) <= Tolerance;
            }
            Count += bNear ? 1 : 0;
        }
    }
    return Count;
}

int32 CountLit(const FImage& Image)
{
    int32 Count = 0;
    // Four bytes per pixel, of which the fourth is ignored.
    for (size_t Index = 0; Index + 3 < Image.Pixels.size(); Index += 4)
    {
        // The sum decides: (30, 30, 30) gives 90 and is not lit, (31, 30, 30) is.
        Count += Image.Pixels[Index] + Image.Pixels[Index + 1] + Image.Pixels[Index + 2] > 90 ? 1 : 0;
    }
    return Count;
}
} // namespace KazPlay
