#pragma once
// The auditor's worker: a pass every 100 ms takes every datagram waiting on the listening socket, up to
// a bound (the socket hands each to the server list), and runs one expiry pass of the list. Taking one
// a pass would let anyone sending more than ten a second fill the queue and hide every match.

#include "Session_Finder/Thread.h"

#include <atomic>

class Async_Socket;
class Server_List;

class Auditor_Thread : public Thread
{
public:
    static constexpr int Pause_Milliseconds = 100;
    static constexpr int Max_Datagrams_Per_Pass = 256;

    Auditor_Thread(Async_Socket& Driven, Server_List& Servers) : Driven(Driven), Servers(Servers) {}

    void run() override;

    std::atomic<bool> running{true};

private:
    Async_Socket& Driven;
    Server_List& Servers;
};
