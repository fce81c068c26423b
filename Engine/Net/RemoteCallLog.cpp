#include "Net/RemoteCallLog.h"

#include "Core/MachineContext.h"

namespace
{
struct FMachineRemoteCalls
{
    std::deque<FRemoteCallRecord> Records;
    int32 Capacity = FRemoteCallLog::DefaultCapacity;
    FRemoteCallLog::FObserver Observer;
};

FMachineRemoteCalls& Local()
{
    return FMachineContext::Current().GetLocal<FMachineRemoteCalls>();
}
} // namespace

void FRemoteCallLog::Record(FRemoteCallRecord Record)
{
    FMachineRemoteCalls& Calls = Local();
    if (Calls.Observer)
    {
        Calls.Observer(Record);
    }
    if (Calls.Capacity <= 0)
    {
        return;
    }
    while (static_cast<int32>(Calls.Records.size()) >= Calls.Capacity)
    {
        Calls.Records.pop_front();
    }
    Calls.Records.push_back(std::move(Record));
}

const std::deque<FRemoteCallRecord>& FRemoteCallLog::GetRecords()
{
    return Local().Records;
}

TArray<FRemoteCallRecord> FRemoteCallLog::GetRecords(FName Function)
{
    TArray<FRemoteCallRecord> Found;
    for (const FRemoteCallRecord& Record : Local().Records)
    {
        if (Record.Function == Function)
        {
            Found.Add(Record);
        }
    }
    return Found;
}

int32 FRemoteCallLog::Count(FName Function)
{
    int32 Total = 0;
    for (const FRemoteCallRecord& Record : Local().Records)
    {
        Total += Record.Function == Function ? 1 : 0;
    }
    return Total;
}

void FRemoteCallLog::Clear()
{
    Local().Records.clear();
}

void FRemoteCallLog::SetCapacity(int32 MaxRecords)
{
    FMachineRemoteCalls& Calls = Local();
    Calls.Capacity = MaxRecords;
    while (static_cast<int32>(Calls.Records.size()) > std::max(MaxRecords, 0))
    {
        Calls.Records.pop_front();
    }
}

void FRemoteCallLog::SetObserver(FObserver Observer)
{
    Local().Observer = std::move(Observer);
}

bool FRemoteCallLog::IsRecording()
{
    const FMachineRemoteCalls& Calls = Local();
    return Calls.Capacity > 0 || static_cast<bool>(Calls.Observer);
}
