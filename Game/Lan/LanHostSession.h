#pragma once
// FLanHostSession: `kaz host`: this process is the listen server of a LAN match, with its own bot
// player. It opens the arena with the match options, listens for players on the game's UDP port,
// announces the match with the beacon (name, players count, most players; every login refreshes the
// count), and plays match after match through the restarts. It is over once the settings' number of
// matches has been played, the map reloaded after the last one and every player back in it (or 15 s
// given to them), or when it is stopped; stopping ends the beacon and closes every player's
// connection.
//
//   FLanHostSession Host(Settings);
//   Host.OnKill = ...; Host.OnMatchEnded = ...;
//   if (!Host.Start(Error)) ...;
//   while (!Stop_Requested() && Host.StepFrame()) {}
//   Host.Stop();

#include "Game/Lan/LanHostBots.h"
#include "Game/Lan/LanHostSettings.h"
#include "Game/Lan/LanMachine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class FLanHostSession
{
public:
    explicit FLanHostSession(FLanHostSettings InSettings);
    FLanHostSession(const FLanHostSession&) = delete;
    FLanHostSession& operator=(const FLanHostSession&) = delete;
    ~FLanHostSession();

    std::function<void(const FKillFeedEntry&)> OnKill;
    std::function<void(int32 Match, const FScoreboard&)> OnMatchEnded;

    // Opens the trace, the port and the map, then starts the beacon; false with the reason when it
    // cannot.
    bool Start(std::string& OutError);
    // Steps one frame (in time with the wall clock); false once the session is over.
    bool StepFrame();
    // Ends the trace, the beacon and every connection. Safe to call more than once.
    void Stop();

    const FLanHostSettings& GetSettings() const { return Settings; }
    // The UDP port players join on (the one the system chose when asked for port 0).
    uint16 GetPort() const { return Port; }
    // Players logged in, the host's own included.
    int32 GetPlayerCount() const;
    int32 GetMatchesEnded() const;
    // Null before Start and after Stop.
    FLanMachine* GetMachine() const { return Machine.get(); }

private:
    void CloseConnections();
    // The host's frame, then its bots' in the same frame.
    void StepMachines();

    FLanHostSettings Settings;
    std::unique_ptr<FLanMachine> Machine;
    std::unique_ptr<FLanHostBots> Bots;
    uint16 Port = 0;
    bool bAdvertising = false;
    // When the map was opened again after the last match (runtime seconds).
    std::optional<double> ReloadedAt;
    static constexpr double ReloadGraceSeconds = 15.0;
    // How long the host keeps sending after it closed its connections.
    static constexpr double CloseSeconds = 2.0;
};
