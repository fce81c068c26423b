#pragma once
// FServerTravelRequest: a travel that the game (AGameMode::RestartGame) asks of its machine. The game
// cannot tear its own world down while it runs inside it, so the request waits in the machine's state
// until the runtime takes it at the end of the frame.

#include "Core/String.h"

class FServerTravelRequest
{
public:
    // Asks the current machine to travel to Url ("?Restart" keeps the map and its options). A later
    // request in the same frame replaces an earlier one.
    static void Request(const FString& Url);
    // Takes the current machine's request; false when there is none.
    static bool Take(FString& OutUrl);
    static bool IsPending();

private:
    bool bPending = false;
    FString Url;
};
