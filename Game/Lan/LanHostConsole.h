#pragma once
// FLanHostConsole: the commands a host's user types while it runs, one line each:
//   status          the players (id, name, address, round trip, kills, deaths, score), the spectators
//                   apart, and the match's state and time left
//   FinishMatch     ends the match in progress, as the game's console command of that name
//   kick NAME|ID    throws a remote player out; it reads "Kicked by the host."
//   quit            stops the host, as Ctrl-C does
// Command words are taken in any letter case. Anything else is answered with one line of help.

#include "Game/Lan/LanHostSession.h"

#include <functional>
#include <string>

class FLanHostConsole
{
public:
    // How untrusted text (names, addresses from the network) is shown: as UTF-8 made safe for where it
    // goes.
    using FShowText = std::function<std::string(const FString&)>;

    FLanHostConsole(FLanHostSession& InHost, FShowText InShowText)
        : Host(InHost), ShowText(std::move(InShowText))
    {
    }

    struct FAnswer
    {
        // What to show, lines ending in "\n"; empty when the command's effect speaks for itself.
        std::string Text;
        bool bQuit = false;
    };
    FAnswer Run(const std::string& Line);

    static constexpr const char* HelpLine = "commands: status, FinishMatch, kick NAME|ID, quit\n";

    // The status command's text.
    static std::string FormatStatus(const FLanHostStatus& Status, const FShowText& ShowText);

private:
    FLanHostSession& Host;
    FShowText ShowText;
};
