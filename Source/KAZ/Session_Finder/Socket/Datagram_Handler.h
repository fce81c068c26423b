#pragma once
// Receives each datagram an Async_Socket takes in.

class Packet;
class Socket_Address;

class Datagram_Handler
{
public:
    virtual ~Datagram_Handler() = default;
    // Message holds the datagram, header included, with its cursor at the start of the payload; reads
    // stop at the bytes received. Sender is the datagram's source address.
    virtual void on_datagram(Packet& Message, const Socket_Address& Sender) = 0;
};
