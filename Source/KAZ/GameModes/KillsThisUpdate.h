#pragma once
// FKillsThisUpdate: the kills counted per killer during one match update, kept in the order each killer
// was first counted, so the credits (and a kill limit they reach) come out the same on every run.

#include "Core/Array.h"
#include "Core/Types.h"

class FKillsThisUpdate
{
public:
    struct FEntry
    {
        int32 KillerId = 0;
        int32 Kills = 0;
    };

    // One more kill for KillerId (a new entry at the end when it has none yet).
    void Add(int32 KillerId)
    {
        for (FEntry& Entry : Entries)
        {
            if (Entry.KillerId == KillerId)
            {
                ++Entry.Kills;
                return;
            }
        }
        Entries.Add(FEntry{KillerId, 1});
    }

    auto begin() const { return Entries.begin(); }
    auto end() const { return Entries.end(); }

private:
    TArray<FEntry> Entries;
};
