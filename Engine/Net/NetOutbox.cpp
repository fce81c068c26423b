/*
 * Packs items into messages per channel and sends them at the flush. Append fills the open
 * message, Close moves it behind the ready ones, and Send closes what is open and empties the
 * ready lists. NumReady, not the array's size, tells how many wait, since emptied writers stay in
 * Ready.
 */
#include "Net/NetOutbox.h"

#include "Core/Log.h"

#include <utility>

void FNetOutbox::Append(EMessageChannel Channel, uint16 Epoch, ENetItem Kind, std::span<const uint8> Bytes)
{
    FNetWriter& Message = Pending[static_cast<int32>(Channel)];
    if (Message.Num() == 0)
    {
        NetMessages::WriteHeader(Message, Epoch);
    }
    NetMessages::AppendItem(Message, Kind, Bytes);
    // The size is checked after the append, so an item is never split and a message may pass the
    // limit by its last item.
    if (Message.Num() >= NetMessages::SoftLimit)
    {
        Close(Channel);
    }
}

void FNetOutbox::Close(EMessageChannel Channel)
{
    const int32 ChannelIndex = static_cast<int32>(Channel);
    FNetWriter& Message = Pending[ChannelIndex];
    if (Message.Num() > 0)
    {
        // The message joins the ready ones; the writer goes on in an empty one that was sent before.
        TArray<FNetWriter>& ChannelReady = Ready[ChannelIndex];
        size_t& Count = NumReady[ChannelIndex];
        if (Count == ChannelReady.size())
        {
            ChannelReady.emplace_back();
        }
        // Slots from Count on hold writers that are new or were reset by Send, so the swap leaves
        // Message empty.
        std::swap(Message, ChannelReady[Count]);
        ++Count;
    }
}

void FNetOutbox::Send(INetEndpoint& Endpoint, FConnectionId Connection, const FString& RemoteAddress)
{
    for (int32 ChannelIndex = 0; ChannelIndex < MessageChannelCount; ++ChannelIndex)
    {
        const EMessageChannel Channel = static_cast<EMessageChannel>(ChannelIndex);
        Close(Channel);
        TArray<FNetWriter>& ChannelReady = Ready[ChannelIndex];
        for (size_t Index = 0; Index < NumReady[ChannelIndex]; ++Index)
        {
            FNetWriter& Message = ChannelReady[Index];
            if (!Endpoint.Send(Connection, Channel, Message.GetView()))
            {
                KAZ_LOG("FNetDriver::Flush the transport refused a message of %i bytes to %s", Message.Num(),
                        RemoteAddress);
            }
            Message.Reset();
        }
        NumReady[ChannelIndex] = 0;
    }
}
