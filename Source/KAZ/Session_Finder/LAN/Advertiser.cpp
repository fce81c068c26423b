/*
 * Counts time up to the send interval and sends the stored beacon under the lock that set_beacon
 * also takes.
 */
#include "Session_Finder/LAN/Advertiser.h"

#include "Session_Finder/LAN/Beacon.h"

Advertiser::Advertiser() : Advertiser(Socket_Address(Beacon::Group, Beacon::Port)) {}

Advertiser::Advertiser(const Socket_Address& Destination)
    : Sender(Socket_Type::UDP, true), Destination(Destination)
{
}

void Advertiser::update(float Dt)
{
    Timer += Dt;
    if (Timer >= Interval)
    {
        {
            std::lock_guard<std::mutex> Guard(Beacon_Lock);
            Sender.send_to(Beacon, Destination);
        }
        // Subtracting instead of zeroing carries any overshoot into the next interval.
        Timer -= Interval;
    }
}

void Advertiser::set_beacon(const Packet& New_Beacon)
{
    std::lock_guard<std::mutex> Guard(Beacon_Lock);
    Beacon = New_Beacon;
}
