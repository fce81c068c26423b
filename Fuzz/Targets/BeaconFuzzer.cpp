// A datagram on the beacon port, as the auditor hands it to the server list, then a sorted copy by the
// mode and order the input's first bytes choose, and the expiry passes: nothing that arrives may crash
// the list or grow it past its cap.

#include "Session_Finder/LAN/Server_List.h"
#include "Session_Finder/Socket/Packet.h"
#include "Session_Finder/Socket/Socket_Address.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static Server_List List;
    if (Size < 3)
    {
        return 0;
    }
    const int32 Mode = Data[0] % 4;
    const int32 Order = Data[1] % 3;
    const bool bWalkTheList = (Data[2] & 0x0F) == 0;
    // The sender's address comes from the input too, so that the list fills up over a run.
    const std::string Sender_Host = "10.0." + std::to_string(Data[2]) + "." + std::to_string(Size & 0xFF);
    Data += 3;
    Size -= 3;

    Packet Message(16);
    uint8* Buffer = Message.reserve_for_receive(static_cast<int32>(Size));
    if (Size > 0)
    {
        std::memcpy(Buffer, Data, Size);
    }
    Message.set_received(static_cast<int32>(Size));
    List.on_datagram(Message, Socket_Address(Sender_Host, 15502));
    if (List.count() > Server_List::Max_Entries)
    {
        std::abort();
    }
    // A sorted copy and an expiry pass now and then: each walks the whole list.
    if (bWalkTheList)
    {
        (void)List.sorted_copy(Mode, Order);
        List.expire_pass();
    }
    return 0;
}
