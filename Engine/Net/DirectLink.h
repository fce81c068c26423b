#pragma once
// FDirectLink: a perfect link; what is sent can be received at once, in order.

#include "Net/NetLink.h"

#include <deque>

class FDirectLink final : public INetLink
{
public:
    void Send(FLinkDatagram Datagram, double Now) override;
    void Receive(double Now, TArray<FLinkDatagram>& Out) override;

private:
    std::deque<FLinkDatagram> Queue;
};
