#include "Object/ScriptEventLog.h"

#include "Core/MachineContext.h"

namespace
{
struct FMachineScriptEvents
{
    std::deque<FScriptEventRecord> Records;
    int32 Capacity = FScriptEventLog::DefaultCapacity;
    FScriptEventLog::FObserver Observer;
};

FMachineScriptEvents& Local()
{
    return FMachineContext::Current().GetLocal<FMachineScriptEvents>();
}
} // namespace

void FScriptEventLog::Record(FScriptEventRecord Record)
{
    FMachineScriptEvents& Events = Local();
    if (Events.Observer)
    {
        Events.Observer(Record);
    }
    if (Events.Capacity <= 0)
    {
        return;
    }
    while (static_cast<int32>(Events.Records.size()) >= Events.Capacity)
    {
        Events.Records.pop_front();
    }
    Events.Records.push_back(std::move(Record));
}

const std::deque<FScriptEventRecord>& FScriptEventLog::GetRecords()
{
    return Local().Records;
}

TArray<FScriptEventRecord> FScriptEventLog::GetRecords(FName Event)
{
    TArray<FScriptEventRecord> Found;
    for (const FScriptEventRecord& Record : Local().Records)
    {
        if (Record.Event == Event)
        {
            Found.Add(Record);
        }
    }
    return Found;
}

int32 FScriptEventLog::Count(FName Event)
{
    int32 Total = 0;
    for (const FScriptEventRecord& Record : Local().Records)
    {
        Total += Record.Event == Event ? 1 : 0;
    }
    return Total;
}

void FScriptEventLog::Clear()
{
    Local().Records.clear();
}

void FScriptEventLog::SetCapacity(int32 MaxRecords)
{
    FMachineScriptEvents& Events = Local();
    Events.Capacity = MaxRecords;
    while (static_cast<int32>(Events.Records.size()) > std::max(MaxRecords, 0))
    {
        Events.Records.pop_front();
    }
}

void FScriptEventLog::SetObserver(FObserver Observer)
{
    Local().Observer = std::move(Observer);
}

bool FScriptEventLog::IsRecording()
{
    const FMachineScriptEvents& Events = Local();
    return Events.Capacity > 0 || static_cast<bool>(Events.Observer);
}
