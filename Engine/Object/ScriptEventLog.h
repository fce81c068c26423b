#pragma once
// The current machine's record of the script events raised on it, for tests and the match trace.

#include "Core/MachineRecordLog.h"
#include "Object/ScriptArgs.h"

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

// Built once, in the log's own source file.
extern template class TMachineRecordLog<FScriptEventRecord, &FScriptEventRecord::Event>;

class FScriptEventLog : public TMachineRecordLog<FScriptEventRecord, &FScriptEventRecord::Event>
{
};
