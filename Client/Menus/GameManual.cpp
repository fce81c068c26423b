/*
 * Finds the manual page on disk and hands it to the link opener. Failures come back as empty paths
 * or false, never as exceptions from the file checks.
 */
#include "Client/Menus/GameManual.h"

#include "Settings/Hyperlink.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

std::string FGameManual::FindBesideProgram()
{
    std::error_code Error;
    // On Linux this link names the running executable, so the working directory doesn't matter.
    const std::filesystem::path Program = std::filesystem::read_symlink("/proc/self/exe", Error);
    if (Error)
    {
        return {};
    }
    return FindIn(Program.parent_path().string());
}

std::string FGameManual::FindIn(const std::string& Directory)
{
    std::error_code Error;
    const std::filesystem::path Page =
        std::filesystem::absolute(std::filesystem::path(Directory) / FileName, Error);
    // A missing page, or a directory of that name, gives an empty path.
    if (Error || !std::filesystem::is_regular_file(Page, Error))
    {
        return {};
    }
    return Page.lexically_normal().string();
}

bool FGameManual::CanRun(const std::string& Program)
{
    if (Program.empty())
    {
        return false;
    }
    if (Program.find('/') != std::string::npos)
    {
        return access(Program.c_str(), X_OK) == 0;
    }
    const char* Path = std::getenv("PATH");
    // An unset PATH reads as empty, so no folder is tried.
    std::istringstream Folders(Path ? Path : "");
    std::string Folder;
    while (std::getline(Folders, Folder, ':'))
    {
        // An empty PATH entry stands for the current directory.
        const std::string Candidate = (Folder.empty() ? std::string(".") : Folder) + "/" + Program;
        if (access(Candidate.c_str(), X_OK) == 0)
        {
            return true;
        }
    }
    return false;
}

FHelpOutcome FGameManual::Open(const std::string& ManualPath)
{
    FHelpOutcome Outcome;
    Outcome.ManualPath = ManualPath;
    // ManualPath is already filled in, so the caller can still show it when nothing is opened.
    if (ManualPath.empty() || !CanRun(UHyperlink::GetOpenerProgram()))
    {
        return Outcome;
    }
    UHyperlink::OpenLink(FString::FromUtf8(ManualPath));
    Outcome.bOpened = true;
    return Outcome;
}
