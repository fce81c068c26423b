#pragma once
// What a net driver asks of the game while connections join and leave (FNetDriver::Hooks).

#include "Core/String.h"
#include "Net/NetEndpoint.h"

#include <functional>

class AActor;
class FNetConnection;

struct FNetDriverHooks
{
    // Server: screens a join request; empty accepts, any text refuses with that text.
    std::function<FString(FNetConnection& Connection, const FString& Options)> PreLogin;
    // Server: logs the player in and returns its player controller; null refuses the join with OutError
    // (a default text when left empty).
    std::function<AActor*(FNetConnection& Connection, const FString& Options, FString& OutError)> Login;
    // Server: after a successful Login.
    std::function<void(FNetConnection& Connection)> PostLogin;
    // Server: the connection has gone (closed or timed out); its actors are destroyed right after.
    std::function<void(FNetConnection& Connection)> Logout;

    // Client: the server accepted the request and names the map to load; load it and SetWorld.
    std::function<void(const FString& MapUrl)> OnWelcome;
    // Client: the server refused the join with this text.
    std::function<void(const FString& Text)> OnRefused;
    // Client: the server logged this player in.
    std::function<void()> OnJoined;
    // Client: the server travels; load this URL and SetWorld.
    std::function<void(const FString& Url)> OnTravel;
    // Client: the connection to the server has gone.
    std::function<void(EDisconnectReason Reason)> OnDisconnected;
};
