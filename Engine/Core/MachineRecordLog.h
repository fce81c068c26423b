#pragma once
// TMachineRecordLog: the current machine's record of one kind of thing that happened on it (the script
// events raised, the remote calls run), for tests and the match trace. Records are kept oldest first up
// to a capacity, and each one is handed to the machine's observer as it is made. Every record type has
// its own record on every machine; NameMember is the field the lookups by name compare.

#include "Core/Array.h"
#include "Core/MachineContext.h"
#include "Core/Name.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <utility>

template <typename TRecord, FName TRecord::*NameMember> class TMachineRecordLog
{
public:
    // Called with each record as it is made; empty to stop.
    using FObserver = std::function<void(const TRecord&)>;

    static constexpr int32 DefaultCapacity = 10000;

    // Records on the current machine and hands the record to the machine's observer.
    static void Record(TRecord Record)
    {
        FState& State = Local();
        if (State.Observer)
        {
            State.Observer(Record);
        }
        if (State.Capacity <= 0)
        {
            return;
        }
        while (static_cast<int32>(State.Records.size()) >= State.Capacity)
        {
            State.Records.pop_front();
        }
        State.Records.push_back(std::move(Record));
    }

    // The current machine's records, oldest first; the oldest go once the capacity is reached.
    static const std::deque<TRecord>& GetRecords() { return Local().Records; }

    // The current machine's records of one name, oldest first.
    static TArray<TRecord> GetRecords(FName Name)
    {
        TArray<TRecord> Found;
        for (const TRecord& Kept : Local().Records)
        {
            if (Kept.*NameMember == Name)
            {
                Found.Add(Kept);
            }
        }
        return Found;
    }

    static int32 Count(FName Name)
    {
        int32 Total = 0;
        for (const TRecord& Kept : Local().Records)
        {
            Total += Kept.*NameMember == Name ? 1 : 0;
        }
        return Total;
    }

    static void Clear() { Local().Records.clear(); }

    static void SetCapacity(int32 MaxRecords)
    {
        FState& State = Local();
        State.Capacity = MaxRecords;
        while (static_cast<int32>(State.Records.size()) > std::max(MaxRecords, 0))
        {
            State.Records.pop_front();
        }
    }

    // Whether a record made now would be kept or observed; when not, the dispatch point makes none.
    static bool IsRecording()
    {
        const FState& State = Local();
        return State.Capacity > 0 || static_cast<bool>(State.Observer);
    }

    static void SetObserver(FObserver Observer) { Local().Observer = std::move(Observer); }

private:
    struct FState
    {
        std::deque<TRecord> Records;
        int32 Capacity = DefaultCapacity;
        FObserver Observer;
    };

    static FState& Local() { return FMachineContext::Current().GetLocal<FState>(); }
};
