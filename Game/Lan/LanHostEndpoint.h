#pragma once
// FLanHostEndpoint: the host's UDP endpoint as the host session sees it. Everything goes through to the
// ENet endpoint underneath; on the way it notes why each connection ended (the player left, or went
// silent for the timeout), which the network driver does not keep, so that the host can tell its user,
// and it answers each connection's round-trip time.

#include "Net/EnetEndpoint.h"

#include <map>
#include <memory>

class FLanHostEndpoint final : public INetEndpoint
{
public:
    explicit FLanHostEndpoint(std::unique_ptr<FEnetEndpoint> InInner);

    bool IsServer() const override { return Inner->IsServer(); }
    bool Send(FConnectionId Connection, EMessageChannel Channel, std::span<const uint8> Bytes) override
    {
        return Inner->Send(Connection, Channel, Bytes);
    }
    void Poll(double Now, TArray<FTransportEvent>& Events) override;
    void Flush(double Now) override { Inner->Flush(Now); }
    void Disconnect(FConnectionId Connection) override { Inner->Disconnect(Connection); }
    TArray<FConnectionId> GetConnections() const override { return Inner->GetConnections(); }
    bool IsConnected(FConnectionId Connection) const override { return Inner->IsConnected(Connection); }
    FString GetRemoteAddress(FConnectionId Connection) const override
    {
        return Inner->GetRemoteAddress(Connection);
    }
    size_t GetQueuedBytes(FConnectionId Connection) const override
    {
        return Inner->GetQueuedBytes(Connection);
    }
    FNetStats GetStats() const override { return Inner->GetStats(); }
    FNetStats GetConnectionStats(FConnectionId Connection) const override
    {
        return Inner->GetConnectionStats(Connection);
    }
    const FNetRejectCounters& GetRejectCounters() const override { return Inner->GetRejectCounters(); }

    uint16 GetLocalPort() const { return Inner->GetLocalPort(); }
    int32 GetRoundTripMilliseconds(FConnectionId Connection) const
    {
        return Inner->GetRoundTripMilliseconds(Connection);
    }
    // Why the connection ended, once, as the peer's side ended it; None when it did not end that way (it
    // is open, or this machine closed it). The note is forgotten once taken.
    EDisconnectReason TakeEndReason(FConnectionId Connection);

private:
    std::unique_ptr<FEnetEndpoint> Inner;
    std::map<FConnectionId, EDisconnectReason> EndReasons;
};
