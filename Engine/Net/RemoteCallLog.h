#pragma once
// The current machine's record of the remote calls whose body ran on it (machine, frame, time, object,
// class, call, arguments by their declared names), for tests and the match trace. A call is recorded
// just before its body runs; a call that is only sent, or dropped, is not.

#include "Net/RemoteFunction.h"

#include <deque>
#include <functional>

struct FRemoteCallRecord
{
    FString Machine;
    int64 Frame = 0;
    double WorldTimeSeconds = 0.0;
    TWeakObjectPtr<UObject> Object;
    FString ObjectName;
    FString ClassName;
    FName Function;
    ERemoteCallKind Kind = ERemoteCallKind::Server;
    bool bReliable = true;
    // Whether the call came off the network (false: it was issued on this machine and ran at once).
    bool bFromNetwork = false;
    FScriptArgs Args;
};

class FRemoteCallLog
{
public:
    // Records a call on the current machine and hands it to the machine's observer.
    static void Record(FRemoteCallRecord Record);

    // The current machine's records, oldest first; the oldest go once the capacity is reached.
    static const std::deque<FRemoteCallRecord>& GetRecords();
    // The current machine's records of one call name, oldest first.
    static TArray<FRemoteCallRecord> GetRecords(FName Function);
    static int32 Count(FName Function);
    static void Clear();
    static void SetCapacity(int32 MaxRecords);
    // Whether a record made now would be kept or observed; when not, the dispatch point makes none.
    static bool IsRecording();

    // Called with each record as it is made; empty to stop.
    using FObserver = std::function<void(const FRemoteCallRecord&)>;
    static void SetObserver(FObserver Observer);

    static constexpr int32 DefaultCapacity = 10000;
};
