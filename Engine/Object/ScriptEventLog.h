#pragma once
// The current machine's record of the script events raised on it, for tests and the match trace.

#include "Object/ScriptArgs.h"

#include <deque>
#include <functional>

struct FScriptEventRecord
{
    FString Machine;
    int64 Frame = 0;
    double WorldTimeSeconds = 0.0;
    TWeakObjectPtr<UObject> Object;
    FString ObjectName;
    FString ClassName;
    FName Event;
    FScriptArgs Args;
};

class FScriptEventLog
{
public:
    // Records an event on the current machine and hands it to the machine's observer.
    static void Record(FScriptEventRecord Record);

    // The current machine's records, oldest first; the oldest go once the capacity is reached.
    static const std::deque<FScriptEventRecord>& GetRecords();
    // The current machine's records of one event name, oldest first.
    static TArray<FScriptEventRecord> GetRecords(FName Event);
    static int32 Count(FName Event);
    static void Clear();
    static void SetCapacity(int32 MaxRecords);
    // Whether a record made now would be kept or observed; when not, the dispatch point makes none.
    static bool IsRecording();

    // Called with each record as it is made; empty to stop.
    using FObserver = std::function<void(const FScriptEventRecord&)>;
    static void SetObserver(FObserver Observer);

    static constexpr int32 DefaultCapacity = 10000;
};
