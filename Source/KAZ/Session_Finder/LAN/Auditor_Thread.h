#pragma once
// The auditor's worker: a pass every 100 ms takes at most one datagram from the listening socket (which
// hands it to the server list) and runs one expiry pass of the list.

#include "Session_Finder/Thread.h"

#include <atomic>

class Async_Socket;
class Server_List;

class Auditor_Thread : public Thread
{
public:
    static constexpr int Pause_Milliseconds = 100;

    Auditor_Thread(Async_Socket& Driven, Server_List& Servers) : Driven(Driven), Servers(Servers) {}

    void run() override;

    std::atomic<bool> running{true};

private:
    Async_Socket& Driven;
    Server_List& Servers;
};
