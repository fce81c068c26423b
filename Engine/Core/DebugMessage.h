#pragma once
// On-screen debug lines. DebugMessage(-1, Seconds, Color, Text) shows a new line for Seconds; any other
// key replaces the line last shown with that key. There is no screen here: each machine keeps the lines
// it showed, stamped with its frame and world time, and hands each one to an optional observer (the
// match trace). The release configuration shows and keeps nothing.

#include "Core/String.h"

#include <deque>
#include <functional>

enum class EDebugColor : uint8
{
    Red,
    Blue,
    Cyan,
};

// "Red", "Blue", "Cyan".
const char* GetDebugColorName(EDebugColor Color);

struct FDebugLine
{
    int32 Key = -1;
    float Seconds = 0.0f;
    EDebugColor Color = EDebugColor::Red;
    FString Text;
    int64 Frame = 0;
    double WorldTimeSeconds = 0.0;
};

void DebugMessage(int32 Key, float Seconds, EDebugColor Color, const FString& Text);

// The current machine's record of shown lines.
class FDebugMessages
{
public:
    // Oldest first; the oldest go once the capacity is reached.
    static const std::deque<FDebugLine>& GetLines();
    // Whether a kept line reads exactly this text.
    static bool HasLine(const FString& Text);
    static void Clear();
    static void SetCapacity(int32 MaxLines);

    // Called with each line as it is shown (also when it replaces a keyed one); empty to stop.
    using FObserver = std::function<void(const FDebugLine&)>;
    static void SetObserver(FObserver Observer);

    static constexpr int32 DefaultCapacity = 10000;
};
