// Players joining and leaving for a long time while two stay: the host's heap stays flat, since every table
// it keeps per actor (its own, and per connection the two that stay) is sized by the actors alive, not by
// every actor the churn ever spawned.

#include "Core/MachineRecordLog.h"
#include "NetTestRig.h"
#include "Object/ScriptEventLog.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>

namespace
{
size_t HeapInUse()
{
    const struct mallinfo2 Info = mallinfo2();
    return Info.uordblks + Info.hblkhd;
}

// Hello and Join in one message of the first world, written by hand: a guest that is logged in at once.
TArray<uint8> HelloAndJoin()
{
    FNetWriter Options;
    Options.Write(FString("?Name=churn"));
    const TArray<uint8> Body = Options.TakeBytes();
    TArray<uint8> Message(2 + 2 * (2 + Body.size()));
    size_t At = 2;
    for (const ENetItem Kind : {ENetItem::Hello, ENetItem::Join})
    {
        Message[At++] = static_cast<uint8>(Kind);
        Message[At++] = static_cast<uint8>(Body.size());
        std::copy(Body.begin(), Body.end(), Message.begin() + static_cast<std::ptrdiff_t>(At));
        At += Body.size();
    }
    return Message;
}
} // namespace

TEST(JoinChurn, ThousandsOfJoinsAndLeavesKeepTheHostsHeapFlat)
{
    FNetTestRig Rig(5, {"?Name=stays1", "?Name=stays2"});
    Rig.StepUntilJoined();
    ASSERT_TRUE(Rig.Client(0).Driver->IsJoined() && Rig.Client(1).Driver->IsJoined());
    for (FMachine* Machine : {&Rig.Host(), Rig.Client(0).Machine, Rig.Client(1).Machine})
    {
        // The records of what ran would fill up during the run and hide what the network keeps.
        FMachineScope Scope(Machine->GetContext());
        FRemoteCallLog::SetCapacity(0);
        FScriptEventLog::SetCapacity(0);
    }
    const TArray<uint8> Join = HelloAndJoin();
    constexpr int32 Together = 8;
    const auto Churn = [&](int32 Rounds)
    {
        TArray<FTransportEvent> Events;
        for (int32 Round = 0; Round < Rounds; ++Round)
        {
            std::vector<std::unique_ptr<INetEndpoint>> Guests;
            std::vector<bool> Asked(Together, false);
            for (int32 Guest = 0; Guest < Together; ++Guest)
            {
                Guests.push_back(Rig.Network.Connect("churn", "host"));
            }
            // Connected, logged in and sent the world, then gone.
            const int32 LoginsBefore = Rig.Logins.Num();
            for (int32 Frame = 0; Frame < 20 && Rig.Logins.Num() < LoginsBefore + Together; ++Frame)
            {
                Rig.Step();
                const double Now = Rig.Runtime.GetElapsedSeconds();
                for (int32 Guest = 0; Guest < Together; ++Guest)
                {
                    INetEndpoint& Endpoint = *Guests[static_cast<size_t>(Guest)];
                    Events.clear();
                    Endpoint.Poll(Now, Events);
                    if (!Asked[static_cast<size_t>(Guest)] && !Endpoint.GetConnections().IsEmpty())
                    {
                        Asked[static_cast<size_t>(Guest)] =
                            Endpoint.Send(Endpoint.GetConnections()[0], EMessageChannel::Reliable, Join);
                    }
                    Endpoint.Flush(Now);
                }
            }
            ASSERT_EQ(Rig.Logins.Num(), LoginsBefore + Together);
            Rig.Step();
            Guests.clear();
            Rig.Step(2);
            Rig.Logins.Empty();
            Rig.Logouts.Empty();
        }
    };

    // Past the first thousands of ids, so that what is handed out again is handed out again.
    Churn(300);
    ASSERT_EQ(Rig.HostDriver().GetConnections().Num(), 2);
    const size_t Before = HeapInUse();
    Churn(600);
    const size_t After = HeapInUse();
    EXPECT_EQ(Rig.HostDriver().GetConnections().Num(), 2);
    EXPECT_TRUE(Rig.Client(0).Driver->IsJoined() && Rig.Client(1).Driver->IsJoined());
    // 4,800 players came and went in between; each left nothing behind.
    EXPECT_LT(After, Before + 256 * 1024) << "grew by " << (After - Before) / 1024 << " kB";
}
