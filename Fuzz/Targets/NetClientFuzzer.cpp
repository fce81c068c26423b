// Any bytes as a message from the server to a client that has joined the arena match through the real
// handshake (the input's first byte picks the channel), then a frame of the receiving machine. A hostile host
// may send anything: the client checks every read and drops what fails, and never crashes.

#include "FuzzMatch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static FFuzzMatch Match;
    if (Size < 1)
    {
        return 0;
    }
    const EMessageChannel Channel = Data[0] & 1 ? EMessageChannel::Unreliable : EMessageChannel::Reliable;
    Match.DeliverToClient(Channel, std::span<const uint8>(Data + 1, Size - 1));
    if (!Match.IsWhole())
    {
        Match.Rebuild();
    }
    return 0;
}
