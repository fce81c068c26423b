#pragma once
// FInjectingEndpoint: a transport endpoint that passes everything through to a real one and, on its next
// poll, also delivers messages handed to it from outside, as if they had come off the wire on one of its
// connections. The network fuzzers use it to put their inputs in front of a driver that has joined a
// match through the real handshake.

#include "Net/NetEndpoint.h"

#include <cstdio>
#include <memory>
#include <string>

class FInjectingEndpoint final : public INetEndpoint
{
public:
    explicit FInjectingEndpoint(std::unique_ptr<INetEndpoint> InInner) : Inner(std::move(InInner)) {}

    // Every message the real endpoint delivers is also written to Prefix<n> (its channel byte first, as
    // the fuzzers take their inputs): real traffic to seed a corpus with. Empty writes nothing.
    void RecordTo(std::string InPrefix) { RecordPrefix = std::move(InPrefix); }

    // Delivered with the next poll, after what the real endpoint has.
    void Inject(FConnectionId Connection, EMessageChannel Channel, std::span<const uint8> Bytes)
    {
        Pending.push_back({ETransportEventType::Message, Connection, Channel, EDisconnectReason::None,
                           TArray<uint8>(Bytes.begin(), Bytes.end())});
    }

    bool IsServer() const override { return Inner->IsServer(); }
    bool Send(FConnectionId Connection, EMessageChannel Channel, std::span<const uint8> Bytes) override
    {
        return Inner->Send(Connection, Channel, Bytes);
    }
    void Poll(double Now, TArray<FTransportEvent>& Events) override
    {
        const size_t Before = Events.size();
        Inner->Poll(Now, Events);
        for (size_t Index = Before; Index < Events.size() && !RecordPrefix.empty(); ++Index)
        {
            Record(Events[Index]);
        }
        for (FTransportEvent& Event : Pending)
        {
            Events.push_back(std::move(Event));
        }
        Pending.clear();
    }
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

private:
    void Record(const FTransportEvent& Event)
    {
        if (Event.Type != ETransportEventType::Message)
        {
            return;
        }
        const std::string Path = RecordPrefix + std::to_string(Recorded++);
        if (FILE* File = std::fopen(Path.c_str(), "wb"))
        {
            const uint8 Channel = static_cast<uint8>(Event.Channel);
            std::fwrite(&Channel, 1, 1, File);
            std::fwrite(Event.Bytes.data(), 1, Event.Bytes.size(), File);
            std::fclose(File);
        }
    }

    std::unique_ptr<INetEndpoint> Inner;
    std::string RecordPrefix;
    int32 Recorded = 0;
    TArray<FTransportEvent> Pending;
};
