#pragma once
// The current machine's record of the remote calls whose body ran on it (machine, frame, time, object,
// class, call, arguments by their declared names), for tests and the match trace. A call is recorded
// just before its body runs; a call that is only sent, or dropped, is not.

#include "Core/MachineRecordLog.h"
#include "Net/RemoteFunction.h"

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

// Built once, in the log's own source file.
extern template class TMachineRecordLog<FRemoteCallRecord, &FRemoteCallRecord::Function>;

class FRemoteCallLog : public TMachineRecordLog<FRemoteCallRecord, &FRemoteCallRecord::Function>
{
};
