#pragma once
// Holds the current beacon and sends it every interval, as its worker's passes advance the timer. The
// beacon lock lets the game thread replace the beacon while the worker may be sending it.

#include "Session_Finder/Socket/Packet.h"
#include "Session_Finder/Socket/Socket.h"
#include "Session_Finder/Socket/Socket_Address.h"

#include <mutex>

class Advertiser
{
public:
    static constexpr float Send_Interval = 2.0f;

    // Sends to the beacon group unless told another destination.
    Advertiser();
    explicit Advertiser(const Socket_Address& Destination);

    // Advances the timer by Dt seconds; once it reaches the interval, sends the beacon and takes one
    // interval off, whether or not the send succeeded.
    void update(float Dt);

    // Replaces the beacon sent from now on; the timer is left alone.
    void set_beacon(const Packet& New_Beacon);

    float timer() const { return Timer; }
    const Socket& socket() const { return Sender; }

private:
    float Timer = 0.0f;
    float Interval = Send_Interval;
    Socket Sender;
    Socket_Address Destination;
    Packet Beacon{16};
    std::mutex Beacon_Lock;
};
