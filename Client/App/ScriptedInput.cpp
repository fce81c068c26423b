/*
 * Turns a text script into a list of events and plays them back into an FInputState. Load reads
 * the file and hands its text to Parse, which replaces the old events and stops at the first bad
 * line. Apply then puts one frame's events into the input, leaving the list unchanged.
 */
#include "Client/App/ScriptedInput.h"

#include <fstream>
#include <sstream>

bool FScriptedInput::KeyOf(const std::string& Name, EGameKey& OutKey, bool& bOutFireButton)
{
    static const struct
    {
        const char* Name;
        EGameKey Key;
    } Keys[] = {{"W", EGameKey::SpeedUp},      {"S", EGameKey::SlowDown},    {"A", EGameKey::TurnLeft},
                {"D", EGameKey::TurnRight},    {"Space", EGameKey::Fire},    {"Shift", EGameKey::Boost},
                {"Tab", EGameKey::Scoreboard}, {"F1", EGameKey::DebugLines}, {"Escape", EGameKey::Pause},
                {"F11", EGameKey::Fullscreen}, {"N", EGameKey::NextPlayer},  {"P", EGameKey::PreviousPlayer},
                {"F", EGameKey::FreeCamera},   {"O", EGameKey::Overview}};
    // Mouse1 and Space both give Fire, but the flag tells the button from the key, so Apply can
    // hold and release them separately. Names are matched with their case.
    bOutFireButton = Name == "Mouse1";
    if (bOutFireButton)
    {
        OutKey = EGameKey::Fire;
        return true;
    }
    for (const auto& Each : Keys)
    {
        if (Name == Each.Name)
        {
            OutKey = Each.Key;
            return true;
        }
    }
    return false;
}

bool FScriptedInput::Load(const std::string& Path, std::string& OutError)
{
    std::ifstream File(Path);
    if (!File)
    {
        OutError = "cannot read the input script " + Path;
        return false;
    }
    std::stringstream Text;
    Text << File.rdbuf();
    return Parse(Text.str(), OutError);
}

bool FScriptedInput::Parse(const std::string& Text, std::string& OutError)
{
    Events.clear();
    std::istringstream Lines(Text);
    std::string Line;
    int32 Number = 0;
    while (std::getline(Lines, Line))
    {
        ++Number;
        // Anything after # is dropped, but such lines still count in Number, so errors name the
        // line's place in the file.
        if (const size_t Comment = Line.find('#'); Comment != std::string::npos)
        {
            Line.resize(Comment);
        }
        std::istringstream Words(Line);
        FEvent Event;
        std::string Action;
        // A missing number is an error only if the line holds something else: blank and
        // comment-only lines are skipped, and \r is allowed for CRLF files.
        if (!(Words >> Event.Frame))
        {
            if (Line.find_first_not_of(" \t\r") == std::string::npos)
            {
                continue;
            }
            OutError = "input script line " + std::to_string(Number) + ": no frame number";
            return false;
        }
        // "30 hold W" gives frame 30, Hold and SpeedUp. A negative frame clears bGood and ends in
        // the last branch.
        bool bGood = static_cast<bool>(Words >> Action) && Event.Frame >= 0;
        if (bGood && Action == "mouse")
        {
            Event.Action = EAction::Mouse;
            bGood = static_cast<bool>(Words >> Event.X >> Event.Y);
        }
        else if (bGood && (Action == "hold" || Action == "release"))
        {
            Event.Action = Action == "hold" ? EAction::Hold : EAction::Release;
            std::string Key;
            bGood = static_cast<bool>(Words >> Key) && KeyOf(Key, Event.Key, Event.bFireButton);
        }
        else
        {
            bGood = false;
        }
        std::string Rest;
        // Leftover words refuse the line too: "30 hold W S" is an error, not two keys.
        if (!bGood || (Words >> Rest))
        {
            OutError = "input script line " + std::to_string(Number) + " is not understood: " + Line;
            return false;
        }
        Events.push_back(Event);
    }
    return true;
}

void FScriptedInput::Apply(int64 Frame, FInputState& Input) const
{
    // The whole list is scanned, so the script need not be sorted; events of one frame take effect
    // in script order. Events of a frame number that is never passed in do not happen.
    for (const FEvent& Event : Events)
    {
        if (Event.Frame != Frame)
        {
            continue;
        }
        switch (Event.Action)
        {
        case EAction::Mouse:
            // Added, not set: "5 mouse 3 0" and "5 mouse 4 1" together move by 7 and 1.
            Input.MouseX += Event.X;
            Input.MouseY += Event.Y;
            break;
        case EAction::Hold:
            if (Event.bFireButton)
            {
                Input.bFireButton = true;
            }
            else
            {
                Input.Press(Event.Key);
            }
            break;
        case EAction::Release:
            if (Event.bFireButton)
            {
                Input.bFireButton = false;
            }
            else
            {
                Input.Release(Event.Key);
            }
            break;
        }
    }
}
