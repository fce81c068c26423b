#pragma once
// FTimerManager: a world's timers. A timer calls its function once its delay has passed, and a looping
// one again every Rate seconds after that. Timers run after the actors' ticks, on the world's game time;
// a frame long enough to pass several due times calls a looping timer once for each. Timers due at the
// same time run in the order they were set. A timer bound to an object stops when the object goes.

#include "Object/Object.h"

#include <functional>
#include <vector>

struct FTimerHandle
{
    uint64 Id = 0;

    bool IsValid() const { return Id != 0; }
    void Invalidate() { Id = 0; }
    bool operator==(const FTimerHandle&) const = default;
};

class FTimerManager
{
public:
    // (Re)starts the timer named by InOutHandle: the first call comes after FirstDelay seconds (Rate when
    // FirstDelay is negative), then every Rate seconds when bLoop. A Rate of zero or less clears it.
    void SetTimer(FTimerHandle& InOutHandle, std::function<void()> Function, float Rate, bool bLoop,
                  float FirstDelay = -1.f);
    template <typename T>
    void SetTimer(FTimerHandle& InOutHandle, T* Object, void (T::*Method)(), float Rate, bool bLoop,
                  float FirstDelay = -1.f)
    {
        TWeakObjectPtr<UObject> Weak(Object);
        SetTimerInternal(
            InOutHandle, Weak,
            [Weak, Method]()
            {
                if (UObject* Bound = Weak.Get())
                {
                    (static_cast<T*>(Bound)->*Method)();
                }
            },
            Rate, bLoop, FirstDelay);
    }

    // Stops the timer and invalidates the handle.
    void ClearTimer(FTimerHandle& InOutHandle);
    void ClearAllTimersForObject(const UObject* Object);
    bool IsTimerActive(const FTimerHandle& Handle) const;
    // Seconds until the timer is next due; -1 when it is not active.
    float GetTimerRemaining(const FTimerHandle& Handle) const;
    int32 GetNumActiveTimers() const;

    // Runs every timer due at or before the world's game time Now (called once per frame).
    void Tick(double Now);

private:
    struct FTimer
    {
        uint64 Id = 0;
        std::function<void()> Function;
        TWeakObjectPtr<UObject> Object;
        bool bBoundToObject = false;
        double Rate = 0.0;
        bool bLoop = false;
        double DueTime = 0.0;
    };

    void SetTimerInternal(FTimerHandle& InOutHandle, const TWeakObjectPtr<UObject>& Object,
                          std::function<void()> Function, float Rate, bool bLoop, float FirstDelay);
    FTimer* Find(uint64 Id);
    const FTimer* Find(uint64 Id) const;

    std::vector<FTimer> Timers;
    uint64 NextId = 1;
    double Now = 0.0;
};
