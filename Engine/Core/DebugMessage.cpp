/*
 * Records debug lines per machine in a bounded queue and passes each one to an observer.
 * DebugMessage stamps a line with the context's frame and time, stores it through Keep and then
 * calls the observer. The FDebugMessages methods read or adjust the same per-machine state. With
 * KAZ_DEVELOPMENT off, DebugMessage does nothing and the queue stays empty.
 */
#include "Core/DebugMessage.h"

#include "Core/MachineContext.h"

#include <algorithm>

namespace
{
struct FDebugMessageState
{
    std::deque<FDebugLine> Lines;
    size_t Capacity = FDebugMessages::DefaultCapacity;
    FDebugMessages::FObserver Observer;
};

FDebugMessageState& State()
{
    return FMachineContext::Current().GetLocal<FDebugMessageState>();
}

#if KAZ_DEVELOPMENT
void Keep(FDebugMessageState& Record, FDebugLine Line)
{
    if (Line.Key != -1)
    {
        // The new line takes over the old one's place instead of moving to the end, so a line
        // stamped frame 90 can stand before one stamped frame 50.
        const auto Previous = std::find_if(Record.Lines.rbegin(), Record.Lines.rend(),
                                           [&Line](const FDebugLine& Kept) { return Kept.Key == Line.Key; });
        if (Previous != Record.Lines.rend())
        {
            *Previous = std::move(Line);
            return;
        }
    }
    // With capacity 0 the loop's condition would hold even for an empty deque, and pop_front would
    // then be undefined.
    if (Record.Capacity == 0)
    {
        return;
    }
    while (Record.Lines.size() >= Record.Capacity)
    {
        Record.Lines.pop_front();
    }
    Record.Lines.push_back(std::move(Line));
}
#endif
} // namespace

const char* GetDebugColorName(EDebugColor Color)
{
    switch (Color)
    {
    case EDebugColor::Red:
        return "Red";
    case EDebugColor::Blue:
        return "Blue";
    case EDebugColor::Cyan:
        return "Cyan";
    }
    return "Unknown";
}

void DebugMessage(int32 Key, float Seconds, EDebugColor Color, const FString& Text)
{
#if KAZ_DEVELOPMENT
    FMachineContext& Context = FMachineContext::Current();
    FDebugMessageState& Record = Context.GetLocal<FDebugMessageState>();
    const FDebugLine Line{Key, Seconds, Color, Text, Context.Frame, Context.WorldTimeSeconds};
    // A copy: the observer may clear or replace itself.
    const FDebugMessages::FObserver Observer = Record.Observer;
    // Stored before the observer runs, so an observer that calls GetLines finds the line there,
    // unless the capacity is 0. Keep takes its own copy, which leaves Line intact for the
    // observer.
    Keep(Record, Line);
    if (Observer)
    {
        // An observer that calls DebugMessage itself re-enters this function and must end that
        // recursion on its own.
        Observer(Line);
    }
#else
    (void)Key;
    (void)Seconds;
    (void)Color;
    (void)Text;
#endif
}

const std::deque<FDebugLine>& FDebugMessages::GetLines()
{
    // A reference to the live queue: later messages, Clear and SetCapacity change what the caller
    // sees.
    return State().Lines;
}

bool FDebugMessages::HasLine(const FString& Text)
{
    const std::deque<FDebugLine>& Lines = GetLines();
    return std::any_of(Lines.begin(), Lines.end(),
                       [&Text](const FDebugLine& Line) { return Line.Text == Text; });
}

void FDebugMessages::Clear()
{
    State().Lines.clear();
}

void FDebugMessages::SetCapacity(int32 MaxLines)
{
    FDebugMessageState& Record = State();
    // Negative values become 0 first, as the cast would turn -1 into a huge capacity.
    Record.Capacity = static_cast<size_t>(std::max(MaxLines, 0));
    while (Record.Lines.size() > Record.Capacity)
    {
        Record.Lines.pop_front();
    }
}

void FDebugMessages::SetObserver(FObserver Observer)
{
    State().Observer = std::move(Observer);
}
