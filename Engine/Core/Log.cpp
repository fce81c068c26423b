/*
 * Keeps a bounded queue of log lines per machine, reached through the current machine context, so
 * writes and lookups touch that machine's lines alone.
 */
#include "Core/Log.h"

#include "Core/MachineContext.h"

#include <algorithm>

namespace
{
struct FLogState
{
    std::deque<FLogLine> Lines;
    size_t Capacity = FLog::DefaultCapacity;
};

FLogState& State()
{
    return FMachineContext::Current().GetLocal<FLogState>();
}
} // namespace

void FLog::Write(const FString& Text)
{
    FMachineContext& Context = FMachineContext::Current();
    FLogState& Log = Context.GetLocal<FLogState>();
    // Without this return, a capacity of 0 would make the loop below pop from an empty deque.
    if (Log.Capacity == 0)
    {
        return;
    }
    // Makes room before the append: at capacity 3 with 3 lines held, one goes.
    while (Log.Lines.size() >= Log.Capacity)
    {
        Log.Lines.pop_front();
    }
    Log.Lines.push_back(FLogLine{Context.Frame, Context.WorldTimeSeconds, Text});
}

const std::deque<FLogLine>& FLog::GetLines()
{
    return State().Lines;
}

bool FLog::HasLine(const FString& Text)
{
    const std::deque<FLogLine>& Lines = GetLines();
    return std::any_of(Lines.begin(), Lines.end(),
                       [&Text](const FLogLine& Line) { return Line.Text == Text; });
}

void FLog::SetCapacity(int32 MaxLines)
{
    FLogState& Log = State();
    // Clamped before the cast, since a negative count would become a huge size_t.
    Log.Capacity = static_cast<size_t>(std::max(MaxLines, 0));
    while (Log.Lines.size() > Log.Capacity)
    {
        Log.Lines.pop_front();
    }
}
