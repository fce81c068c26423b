/*
 * Keeps timers in one vector in the order they were set, and runs the due ones from Tick. A handle
 * holds only an id, and timers are looked up by it, because a callback may grow or shrink the
 * vector and move its entries. Ids are not reused, so the handle of a finished timer finds
 * nothing.
 */
#include "World/TimerManager.h"

#include <algorithm>

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, std::function<void()> Function, float Rate,
                             bool bLoop, float FirstDelay)
{
    SetTimerInternal(InOutHandle, TWeakObjectPtr<UObject>(), std::move(Function), Rate, bLoop, FirstDelay);
}

void FTimerManager::SetTimerInternal(FTimerHandle& InOutHandle, const TWeakObjectPtr<UObject>& Object,
                                     std::function<void()> Function, float Rate, bool bLoop, float FirstDelay)
{
    ClearTimer(InOutHandle);
    // Written as a negated test so that a NaN rate is turned away too. A zero rate would never
    // move a looping timer's DueTime forward, and Tick would not end.
    if (!(Rate > 0.f) || !Function)
    {
        return;
    }
    FTimer Timer;
    Timer.Id = NextId++;
    Timer.Function = std::move(Function);
    Timer.Object = Object;
    // Separates a timer set without an object, which always runs, from one whose object has gone,
    // which Tick drops.
    Timer.bBoundToObject = Object.GetBlock() != nullptr;
    Timer.Rate = Rate;
    Timer.bLoop = bLoop;
    // With Now at 10 and a Rate of 2, a FirstDelay of -1 gives 12, 0.5 gives 10.5 and 0 gives 10.
    Timer.DueTime = Now + (FirstDelay >= 0.f ? FirstDelay : Rate);
    InOutHandle.Id = Timer.Id;
    Timers.push_back(std::move(Timer));
}

void FTimerManager::ClearTimer(FTimerHandle& InOutHandle)
{
    if (InOutHandle.IsValid())
    {
        std::erase_if(Timers, [Id = InOutHandle.Id](const FTimer& Timer) { return Timer.Id == Id; });
    }
    InOutHandle.Invalidate();
}

void FTimerManager::ClearAllTimersForObject(const UObject* Object)
{
    if (!Object)
    {
        return;
    }
    std::erase_if(Timers,
                  [Object](const FTimer& Timer) { return Timer.bBoundToObject && Timer.Object == Object; });
}

FTimerManager::FTimer* FTimerManager::Find(uint64 Id)
{
    const auto Found =
        std::find_if(Timers.begin(), Timers.end(), [Id](const FTimer& Timer) { return Timer.Id == Id; });
    return Found == Timers.end() ? nullptr : &*Found;
}

const FTimerManager::FTimer* FTimerManager::Find(uint64 Id) const
{
    return const_cast<FTimerManager*>(this)->Find(Id);
}

bool FTimerManager::IsTimerActive(const FTimerHandle& Handle) const
{
    return Handle.IsValid() && Find(Handle.Id) != nullptr;
}

float FTimerManager::GetTimerRemaining(const FTimerHandle& Handle) const
{
    const FTimer* Timer = Handle.IsValid() ? Find(Handle.Id) : nullptr;
    return Timer ? static_cast<float>(Timer->DueTime - Now) : -1.f;
}

int32 FTimerManager::GetNumActiveTimers() const
{
    return static_cast<int32>(Timers.size());
}

void FTimerManager::Tick(double InNow)
{
    Now = InNow;
    for (;;)
    {
        // The earliest due timer, the first set among equals; its function may set or clear timers.
        const FTimer* Next = nullptr;
        for (const FTimer& Timer : Timers)
        {
            if (Timer.DueTime <= Now && (!Next || Timer.DueTime < Next->DueTime))
            {
                Next = &Timer;
            }
        }
        if (!Next)
        {
            return;
        }
        const uint64 Id = Next->Id;
        if (Next->bBoundToObject && !Next->Object.IsValid())
        {
            std::erase_if(Timers, [Id](const FTimer& Timer) { return Timer.Id == Id; });
            continue;
        }
        // Copied because the function may clear its own timer or set others, which would destroy
        // or move the stored one while it runs.
        const std::function<void()> Function = Next->Function;
        if (Next->bLoop)
        {
            // Counts from the old due time, not from Now, so no time is lost. With a Rate of 0.5,
            // due at 1.0 and Now at 2.1, it runs for 1.0, 1.5 and 2.0 and is next due at 2.5.
            Find(Id)->DueTime += Next->Rate;
        }
        else
        {
            // Removed before the call, so the function can set the same handle again without its
            // new timer being erased afterwards.
            std::erase_if(Timers, [Id](const FTimer& Timer) { return Timer.Id == Id; });
        }
        Function();
    }
}
