#pragma once
// FClosedConnectionStats: the traffic figures of an endpoint's connections after they closed, so that a
// connection's stats can still be read once it is gone. Only the last MaxKept closed are kept (the
// oldest forgotten first): a host that players join and leave for a day keeps no record of each.

#include "Net/NetEndpoint.h"

#include <map>

class FClosedConnectionStats
{
public:
    static constexpr size_t MaxKept = 256;

    void Add(FConnectionId Connection, const FNetStats& Stats)
    {
        Kept[Connection] = Stats;
        // Ids are handed out rising: the first is the oldest.
        while (Kept.size() > MaxKept)
        {
            Kept.erase(Kept.begin());
        }
    }
    // Zero when the connection is not among those kept.
    FNetStats Find(FConnectionId Connection) const
    {
        const auto Found = Kept.find(Connection);
        return Found != Kept.end() ? Found->second : FNetStats();
    }

private:
    std::map<FConnectionId, FNetStats> Kept;
};
