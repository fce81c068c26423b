/*
 * Passes each poll to the inner endpoint and keeps the reason of every disconnect it reports until
 * TakeEndReason hands it over.
 */
#include "Game/Lan/LanHostEndpoint.h"

FLanHostEndpoint::FLanHostEndpoint(std::unique_ptr<FEnetEndpoint> InInner) : Inner(std::move(InInner)) {}

void FLanHostEndpoint::Poll(double Now, TArray<FTransportEvent>& Events)
{
    // Events may already hold entries from the caller, so only those this poll appended are looked
    // at.
    const size_t First = Events.size();
    Inner->Poll(Now, Events);
    for (size_t Index = First; Index < Events.size(); ++Index)
    {
        if (Events[Index].Type == ETransportEventType::Disconnected)
        {
            EndReasons[Events[Index].Connection] = Events[Index].Reason;
        }
    }
}

EDisconnectReason FLanHostEndpoint::TakeEndReason(FConnectionId Connection)
{
    const auto Found = EndReasons.find(Connection);
    if (Found == EndReasons.end())
    {
        return EDisconnectReason::None;
    }
    const EDisconnectReason Reason = Found->second;
    EndReasons.erase(Found);
    return Reason;
}
