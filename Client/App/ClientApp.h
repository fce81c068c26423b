#pragma once
// FClientApp: the window's loop around a game session. Each drawn frame: read the keyboard and mouse
// (or the input script), hand the person's controls to the session and step it, draw the shown
// machine's world through the chosen camera, draw the HUD over it, save a screenshot when one is due,
// show the frame. Stepping and drawing are apart: the world is read, never changed, by the drawing.
//
// Screens other than the game (menus) are states of the loop: the pause overlay is the first.

#include "Client/App/ClientSession.h"
#include "Client/Window/GameWindow.h"

#include <ostream>
#include <string>
#include <vector>

struct FClientOptions
{
    FWindowSettings Window;
    // Drawn frames to run, 0 for as long as the game and the window last.
    int64 Frames = 0;
    // Every K drawn frames a screenshot "frame-NNNNNN.png" goes to ScreenshotDirectory.
    int64 ScreenshotEvery = 0;
    std::string ScreenshotDirectory;
    // Beside each screenshot, a JSON line of what the HUD showed, in this file.
    std::string HudLog;
    // Keys and mouse from this file instead of the person.
    std::string InputScript;
    // Game frames per drawn frame instead of the wall clock's pace (0).
    int32 StepsPerFrame = 0;
    // The ship seen from behind whatever the options' view type says.
    bool bThirdPerson = false;
    // The debug lines shown from the start (F1 toggles them).
    bool bDebugLines = true;
    // Print the drawing and stepping times at the end.
    bool bFigures = false;
    // Watching starts on the overview of the whole arena.
    bool bOverview = false;
};

struct FFrameFigures
{
    std::vector<double> DrawMilliseconds;
    std::vector<double> StepMillisecondsPerGameFrame;
    size_t SceneItems = 0;
};

class FClientApp
{
public:
    explicit FClientApp(FClientOptions InOptions) : Options(std::move(InOptions)) {}

    // Runs the session in the window until it ends, the window closes, the person leaves or the frames
    // are done. Out gets the kill feed and each match's standing as they come. Returns the exit status:
    // 0, or 1 when the window or the game could not start.
    int Run(FClientSession& Session, std::ostream& Out, std::ostream& Err);

    const FFrameFigures& GetFigures() const { return Figures; }

    // The median and the 99th percentile of a list of times.
    static void Percentiles(std::vector<double> Values, double& OutMedian, double& OutP99);

private:
    FClientOptions Options;
    FFrameFigures Figures;
};
