#pragma once
// TActorIterator<T>: the world's actors of class T (or derived), in spawn order, skipping those being
// destroyed. Actors spawned while iterating are met too.
//
//   for (TActorIterator<APlayerStart> It(World); It; ++It) { APlayerStart* Start = *It; }
//   for (APlayerStart* Start : TActorRange<APlayerStart>(World)) { ... }
//
// It walks the world's lists of the matching classes side by side, always taking the earliest spawned
// actor next, so actors of other classes are never read.

#include "World/World.h"

#include <algorithm>
#include <limits>

template <typename T> class TActorIterator
{
public:
    explicit TActorIterator(const UWorld* InWorld) : World(InWorld)
    {
        if (World)
        {
            TakeLists();
            SkipToMatch();
        }
    }

    explicit operator bool() const { return Current != nullptr; }
    TActorIterator& operator++()
    {
        if (Current)
        {
            ++Cursors[CurrentList].Index;
            SkipToMatch();
        }
        return *this;
    }
    T* operator*() const { return static_cast<T*>(Current); }
    T* operator->() const { return **this; }

    bool operator!=(const TActorIterator& Other) const
    {
        return static_cast<bool>(*this) != static_cast<bool>(Other);
    }

private:
    struct FCursor
    {
        const UWorld::FActorClassList* List = nullptr;
        size_t Index = 0;
    };

    // The matching classes' lists, each from the first actor spawned after the one met last: a class
    // that gets its first actor while iterating joins in.
    void TakeLists()
    {
        ClassesVersion = World->GetActorClassesVersion();
        const uint64 After = Current ? Current->GetSpawnSerial() : 0;
        Cursors.clear();
        for (const UWorld::FActorClassList* List : World->GetActorClassLists(T::StaticClass()))
        {
            const auto First = std::upper_bound(List->begin(), List->end(), After,
                                                [](uint64 Serial, const AActor* Actor)
                                                { return Serial < Actor->GetSpawnSerial(); });
            Cursors.push_back({List, static_cast<size_t>(First - List->begin())});
        }
    }

    void SkipToMatch()
    {
        if (World->GetActorClassesVersion() != ClassesVersion)
        {
            TakeLists();
        }
        Current = nullptr;
        while (true)
        {
            uint64 Earliest = std::numeric_limits<uint64>::max();
            size_t Chosen = Cursors.size();
            for (size_t Index = 0; Index < Cursors.size(); ++Index)
            {
                const FCursor& Cursor = Cursors[Index];
                if (Cursor.Index < Cursor.List->size())
                {
                    const uint64 Serial = (*Cursor.List)[Cursor.Index]->GetSpawnSerial();
                    if (Serial < Earliest)
                    {
                        Earliest = Serial;
                        Chosen = Index;
                    }
                }
            }
            if (Chosen == Cursors.size())
            {
                return;
            }
            AActor* Candidate = (*Cursors[Chosen].List)[Cursors[Chosen].Index];
            if (!Candidate->IsActorBeingDestroyed())
            {
                Current = Candidate;
                CurrentList = Chosen;
                return;
            }
            ++Cursors[Chosen].Index;
        }
    }

    const UWorld* World;
    std::vector<FCursor> Cursors;
    uint64 ClassesVersion = 0;
    AActor* Current = nullptr;
    size_t CurrentList = 0;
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
