#pragma once
// Development log: lines such as "ADeathMatch_GameMode::PostLogin" that name the class and the function
// that wrote them. Each machine keeps the lines it wrote (stamped with its frame and world time) so tests
// and the match trace can read them; echoing to stderr is off unless a program turns it on.
//
// In the release configuration (KAZ_DEVELOPMENT 0) KAZ_LOG compiles to nothing: the arguments are still
// type-checked, but neither formatted nor evaluated.

#include "Core/String.h"

#include <deque>

struct FLogLine
{
    int64 Frame = 0;
    double WorldTimeSeconds = 0.0;
    FString Text;
};

class FLog
{
public:
    // Records a line on the current machine. Called by KAZ_LOG.
    static void Write(const FString& Text);

    // The current machine's lines, oldest first; the oldest go once the capacity is reached.
    static const std::deque<FLogLine>& GetLines();
    // Whether the current machine recorded exactly this line.
    static bool HasLine(const FString& Text);

    static void SetCapacity(int32 MaxLines);

    static constexpr int32 DefaultCapacity = 10000;
};

#if KAZ_DEVELOPMENT
#define KAZ_LOG(Format, ...) FLog::Write(FString::Printf(Format __VA_OPT__(, ) __VA_ARGS__))
#else
#define KAZ_LOG(Format, ...)                                                                                 \
    do                                                                                                       \
    {                                                                                                        \
        if constexpr (false)                                                                                 \
        {                                                                                                    \
            (void)FString::Printf(Format __VA_OPT__(, ) __VA_ARGS__);                                        \
        }                                                                                                    \
    } while (false)
#endif
