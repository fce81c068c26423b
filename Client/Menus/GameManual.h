#pragma once
// FGameManual: the manual that ships with the game, an HTML page installed beside the program, opened
// in the player's browser through the link opener. Where the opener program cannot be found, nothing
// can be opened: the Help screen shows the page's path instead, for the player to open by hand.

#include <string>

struct FHelpOutcome
{
    // The opener was started with the page's path.
    bool bOpened = false;
    // The page, as an absolute path; empty when no manual is installed.
    std::string ManualPath;
};

class FGameManual
{
public:
    // The manual beside the running program.
    static std::string FindBesideProgram();
    // The manual in Directory, or empty when it holds none.
    static std::string FindIn(const std::string& Directory);

    // Opens the page at ManualPath with the machine's link opener, when one is found in PATH.
    static FHelpOutcome Open(const std::string& ManualPath);

    // Whether Program (a name looked up in PATH, or a path when it holds "/") can be run.
    static bool CanRun(const std::string& Program);

    static constexpr const char* FileName = "kaz-manual.html";
};
