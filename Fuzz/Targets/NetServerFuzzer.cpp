// Any bytes as a message from a joined client to the host of the arena match (the input's first byte
// picks the channel), then a frame of the receiving machine. A hostile guest may send anything: the server
// checks every read, drops what fails and never crashes.

#include "FuzzMatch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static FFuzzMatch Match;
    if (Size < 1)
    {
        return 0;
    }
    const EMessageChannel Channel = Data[0] & 1 ? EMessageChannel::Unreliable : EMessageChannel::Reliable;
    Match.DeliverToServer(Channel, std::span<const uint8>(Data + 1, Size - 1));
    if (!Match.IsWhole())
    {
        Match.Rebuild();
    }
    return 0;
}
