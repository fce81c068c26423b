#pragma once
// FFuzzMatch: the arena map hosted on one machine with its own player and joined by one client over the
// in-process network, through the real handshake, so that a fuzzer can put bytes in front of either
// side's driver as a message from the other side. It stays up from input to input (building a match is
// what costs); Rebuild starts over when an input has ended the client's part in it.

#include "FuzzMatchParts.h"

#include <memory>

class FFuzzMatch
{
public:
    FFuzzMatch();
    ~FFuzzMatch();

    // Delivers Bytes to the client as if the server had sent them on Channel, or to the server as if the
    // client had, and steps that machine one frame (it reads them first thing). Every few inputs the
    // whole match steps a frame too, so that what the machines send each other keeps flowing.
    void DeliverToClient(EMessageChannel Channel, std::span<const uint8> Bytes);
    void DeliverToServer(EMessageChannel Channel, std::span<const uint8> Bytes);

    // True while the client is joined and the server still has its connection.
    bool IsWhole() const;
    void Rebuild();

private:
    void StepOne(FGameInstance& Instance);

    std::unique_ptr<FFuzzMatchParts> Parts;
    int32 Inputs = 0;
};
