/*
 * Passes datagrams from Send to Receive through one FIFO queue, moving them and ignoring the time.
 */
#include "Net/DirectLink.h"

void FDirectLink::Send(FLinkDatagram Datagram, double /*Now*/)
{
    Queue.push_back(std::move(Datagram));
}

void FDirectLink::Receive(double /*Now*/, TArray<FLinkDatagram>& Out)
{
    while (!Queue.empty())
    {
        Out.push_back(std::move(Queue.front()));
        Queue.pop_front();
    }
}
