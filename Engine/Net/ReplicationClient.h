#pragma once
// FReplicationClient: a client applying what the server replicates: actors created (the map's own matched
// by name, the rest spawned by class), properties applied, roles changed, actors destroyed. Everything is
// checked before it changes anything; what fails is dropped and counted.

#include "Net/NetConnection.h"
#include "Net/NetDropCounters.h"
#include "Net/NetObjectRegistry.h"
#include "Net/NetReader.h"
#include "Net/NetRejectCounters.h"

class FReplicationClient
{
public:
    FReplicationClient(FNetObjectRegistry& InRegistry, FNetDropCounters& InDrops,
                       FNetRejectCounters& InRejects)
        : Registry(InRegistry), Drops(InDrops), Rejects(InRejects)
    {
    }

    // One world item (Spawn, Properties, Role, Destroy) from the server, in a world that is bound.
    void HandleSpawn(const FNetConnection& Connection, FNetReader& Item);
    void HandleProperties(const FNetConnection& Connection, FNetReader& Item);
    void HandleRole(const FNetConnection& Connection, FNetReader& Item);
    void HandleDestroy(const FNetConnection& Connection, FNetReader& Item);

private:
    FNetObjectRegistry& Registry;
    FNetDropCounters& Drops;
    FNetRejectCounters& Rejects;
};
