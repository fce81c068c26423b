#pragma once
// TActorIterator<T>: the world's actors of class T (or derived), in spawn order, skipping those being
// destroyed. Actors spawned while iterating are met too.
//
//   for (TActorIterator<APlayerStart> It(World); It; ++It) { APlayerStart* Start = *It; }
//   for (APlayerStart* Start : TActorRange<APlayerStart>(World)) { ... }

#include "World/World.h"

template <typename T> class TActorIterator
{
public:
    explicit TActorIterator(const UWorld* InWorld) : World(InWorld) { SkipToMatch(); }

    explicit operator bool() const { return World && Index < World->GetActorList().size(); }
    TActorIterator& operator++()
    {
        ++Index;
        SkipToMatch();
        return *this;
    }
    T* operator*() const { return static_cast<T*>(World->GetActorList()[Index].get()); }
    T* operator->() const { return **this; }

    bool operator!=(const TActorIterator& Other) const
    {
        return static_cast<bool>(*this) != static_cast<bool>(Other);
    }

private:
    void SkipToMatch()
    {
        if (!World)
        {
            return;
        }
        const auto& Actors = World->GetActorList();
        while (Index < Actors.size() &&
               (Actors[Index]->IsActorBeingDestroyed() || !Actors[Index]->template IsA<T>()))
        {
            ++Index;
        }
    }

    const UWorld* World;
    size_t Index = 0;
};

template <typename T> class TActorRange
{
public:
    explicit TActorRange(const UWorld* InWorld) : World(InWorld) {}
    TActorIterator<T> begin() const { return TActorIterator<T>(World); }
    TActorIterator<T> end() const { return TActorIterator<T>(nullptr); }

private:
    const UWorld* World;
};
