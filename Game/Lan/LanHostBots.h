#pragma once
// FLanHostBots: the bot pilots a LAN host fills its other places with. Each bot is a guest like any
// other: a client machine of its own (runtime, world, clock) in the host's process, joining the host's
// port over UDP on loopback, with its bot flying, so it logs in, takes a place, is refused, plays and
// follows the restarts exactly as a `kaz join` would. Bots take the places after the host's own player:
// bot 1 is the match's second player, as in a bot match, which names it and sets its temperament.
//
// The host steps them in its own frame, right after its machine: its frame pacer has already waited, so
// they step at once rather than each waiting for a frame of its own.

#include "Game/Lan/LanMachine.h"

#include <memory>
#include <string>
#include <vector>

class FLanHostBots
{
public:
    // Count bots, seeded from the host's seed. Made before the host opens its map: each bot's runtime seeds
    // the process's random numbers as any runtime does, which must not start the host's sequence again
    // once the map has drawn from it.
    FLanHostBots(int32 Count, uint32 Seed);
    FLanHostBots(const FLanHostBots&) = delete;
    FLanHostBots& operator=(const FLanHostBots&) = delete;
    // A bot still in the match leaves it (the host hears each one go).
    ~FLanHostBots();

    // Sends every bot's request to join the host at 127.0.0.1:Port; a bot takes a host silent for
    // TimeoutSeconds as gone. False with the reason when a bot cannot even try.
    bool Join(uint16 Port, double TimeoutSeconds, std::string& OutError);
    // Steps one frame of every bot still in touch with the host, without waiting.
    void StepFrame();

private:
    struct FBot
    {
        int32 Place = 0;
        std::unique_ptr<FLanMachine> Machine;
        bool bJoining = false;
        bool bGone = false;
    };

    static bool IsGone(const FBot& Bot);

    std::vector<FBot> Bots;
};
