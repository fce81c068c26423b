#pragma once
// FScriptedInput: keyboard and mouse read from a file instead of a person, frame by frame, so that a
// recording or a test can fly the ship. One line per event: the drawn frame it happens on, then
//   hold KEY | release KEY | mouse DX DY
// where KEY is W, S, A, D, Space, Shift, Tab, F1, Escape, F11, N, P, F or Mouse1; '#' starts a comment.

#include "Client/Input/InputState.h"

#include <string>
#include <vector>

class FScriptedInput
{
public:
    // False with the line at fault when the file cannot be read or a line is not understood.
    bool Load(const std::string& Path, std::string& OutError);
    bool Parse(const std::string& Text, std::string& OutError);
    // Applies the events of Frame to Input.
    void Apply(int64 Frame, FInputState& Input) const;

    // The game key a key name stands for; false for an unknown name ("Mouse1" is the fire button).
    static bool KeyOf(const std::string& Name, EGameKey& OutKey, bool& bOutFireButton);

private:
    enum class EAction : uint8
    {
        Hold,
        Release,
        Mouse,
    };
    struct FEvent
    {
        int64 Frame = 0;
        EAction Action = EAction::Hold;
        EGameKey Key = EGameKey::Fire;
        bool bFireButton = false;
        float X = 0.f;
        float Y = 0.f;
    };
    std::vector<FEvent> Events;
};
