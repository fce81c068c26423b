// The network driver over real UDP (ENet) between machines of one process on loopback: joining, a
// refusal's text, replication, remote calls of each kind, a peer that falls silent, a host that goes,
// and datagrams no peer of ours sends.

#include "Net/EnetEndpoint.h"
#include "Net/LifetimeProperty.h"
#include "Net/NetDriver.h"
#include "Net/RemoteCallLog.h"
#include "Runtime/Machine.h"
#include "Support/PrivateNetwork.h"
#include "World/SceneComponent.h"
#include "World/World.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace
{
// BuildMap spawns one of these under the same name on the host and on each welcomed client, so a
// client already has its copy when the host's state arrives. The first test also spawns 200 more
// on the host alone, which clients can get only by replication.
class ALanTestMapActor : public AActor
{
    KAZ_DECLARE_CLASS(ALanTestMapActor, AActor)

public:
    ALanTestMapActor() { bReplicates = true; }
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override
    {
        Super::GetLifetimeReplicatedProps(OutLifetimeProps);
        DOREPLIFETIME(ALanTestMapActor, Level);
    }
    int32 Level = 0;
};

// One player's pawn. Its PlayerName holds the player's whole option string, such as "?Name=one",
// and FindPawn looks it up by that.
class ALanTestPawn : public AActor
{
    KAZ_DECLARE_CLASS(ALanTestPawn, AActor)

public:
    ALanTestPawn()
    {
        bReplicates = true;
        bReplicateMovement = true;
        // Only the owning client gets this role for the pawn; on the other client the same pawn
        // must show up as ROLE_SimulatedProxy, which the first test checks.
        RemoteRole = ROLE_AutonomousProxy;
        RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
    }
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override
    {
        Super::GetLifetimeReplicatedProps(OutLifetimeProps);
        DOREPLIFETIME(ALanTestPawn, PlayerName);
        DOREPLIFETIME(ALanTestPawn, Health);
    }
    FString PlayerName;
    int32 Health = 100;

    // The effect shows in Health, so a test can tell which calls ran: 100 falls to 93 after
    // RPC_Fire(7) and would fall to 43 after RPC_Fire(50). Validation turns down negative values;
    // -1 would otherwise raise Health by one.
    KAZ_REMOTE_CALL(RPC_Fire)
    virtual void RPC_Fire_Implementation(int32 Weapon) { Health -= Weapon; }
    bool RPC_Fire_Validate(int32 Weapon) { return Weapon >= 0; }
    // The body is empty because the tests look only at how often the call was logged on each
    // machine.
    KAZ_REMOTE_CALL(RPC_Announce)
    virtual void RPC_Announce_Implementation(const FString&) {}
};

// The actor a login returns for its connection. It owns the player's pawn and replicates a pointer
// to it, so a client can get from its controller to its own pawn.
class ALanTestController : public AActor
{
    KAZ_DECLARE_CLASS(ALanTestController, AActor)

public:
    ALanTestController()
    {
        bReplicates = true;
        // Keeps a controller off the other player's machine. Without it each client would find two
        // controllers, and the checks for exactly one would fail.
        bOnlyRelevantToOwner = true;
        RemoteRole = ROLE_AutonomousProxy;
    }
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override
    {
        Super::GetLifetimeReplicatedProps(OutLifetimeProps);
        DOREPLIFETIME(ALanTestController, Pawn);
    }
    ALanTestPawn* Pawn = nullptr;

    KAZ_REMOTE_CALL(RPC_Told)
    virtual void RPC_Told_Implementation(int32) {}
};

// These registrations set where each call runs: RPC_Fire on the server once its validation accepts
// it, RPC_Announce on every machine, RPC_Told on the client that owns the controller.
KAZ_IMPLEMENT_CLASS(ALanTestMapActor)
KAZ_IMPLEMENT_CLASS(ALanTestPawn)
KAZ_IMPLEMENT_REMOTE_CALL_VALIDATED(ALanTestPawn, RPC_Fire, Server, Reliable, "Weapon")
KAZ_IMPLEMENT_REMOTE_CALL(ALanTestPawn, RPC_Announce, Multicast, Reliable, "Text")
KAZ_IMPLEMENT_CLASS(ALanTestController)
KAZ_IMPLEMENT_REMOTE_CALL(ALanTestController, RPC_Told, Client, Reliable, "Sequence")

using FClock = std::chrono::steady_clock;

// One machine with its driver, stepped by hand so that a test can let one fall silent.
struct FUdpMachine
{
    // Declared before the driver, so that if both are still set at destruction the driver goes
    // first, while the machine and its world still exist.
    std::unique_ptr<FMachine> Machine;
    std::unique_ptr<FNetDriver> Driver;
    TArray<FString> Refusals;
    // Filled by the hooks AddClient sets, one entry for each disconnect. The host has no such
    // hook, so its Refusals and Disconnects stay empty.
    TArray<EDisconnectReason> Disconnects;
    // When false, StepAll passes the machine over. Its driver and socket stay open, so it neither
    // reads, sends nor says goodbye, which to its peers looks like a process that stopped.
    bool bStepped = true;

    // Returns the live actors of the type in the order of the world's actor list. Tests rely on
    // that order: index 0 is the map's own actor and Last() the latest spawned. The result is
    // empty while the machine has no world, as on a client that was never welcomed.
    template <typename T> TArray<T*> FindAll() const
    {
        TArray<T*> Found;
        if (UWorld* World = Machine->GetWorld())
        {
            for (const std::unique_ptr<AActor>& Actor : World->GetActorList())
            {
                if (!Actor->IsPendingKill() && Actor->IsA<T>())
                {
                    Found.Add(static_cast<T*>(Actor.get()));
                }
            }
        }
        return Found;
    }
    // Compares the whole option string, so "one" finds nothing where "?Name=one" does. On a client
    // the result stays null until both the pawn and its PlayerName have arrived, which makes it
    // usable as a wait condition.
    ALanTestPawn* FindPawn(const FString& Name) const
    {
        for (ALanTestPawn* Pawn : FindAll<ALanTestPawn>())
        {
            if (Pawn->PlayerName == Name)
            {
                return Pawn;
            }
        }
        return nullptr;
    }
    // All machines share this process, so the log is read inside the machine's own scope; that
    // gives each machine a separate count.
    int32 Calls(FName Function) const
    {
        FMachineScope Scope(Machine->GetContext());
        return FRemoteCallLog::Count(Function);
    }
    // Runs the function as this machine. Spawning, remote calls and driver teardown go through
    // here so that they act in the right machine's context.
    template <typename F> void On(F&& Function)
    {
        FMachineScope Scope(Machine->GetContext());
        Function();
    }
};

// A host listening on a port the system picks, and clients joining it on 127.0.0.1.
class FUdpRig
{
public:
    // The order matters: the driver takes over the endpoint, WireFrame copies the driver's raw
    // pointer, and BuildMap hands the driver its world. If listening fails, the constructor
    // returns early with Host.Driver null, so a test must check IsReady before it adds clients.
    explicit FUdpRig(double TimeoutSeconds = 10.0)
    {
        Settings.TimeoutSeconds = TimeoutSeconds;
        FString Error;
        // Port 0 lets the system pick a free one, so test programs running side by side don't
        // collide. The real number has to be read before the endpoint is moved into the driver.
        std::unique_ptr<FEnetEndpoint> Endpoint = FEnetEndpoint::Listen(0, Settings, &Error);
        EXPECT_NE(Endpoint, nullptr) << Error;
        if (!Endpoint)
        {
            return;
        }
        Port = Endpoint->GetLocalPort();
        Host.Machine = std::make_unique<FMachine>("host", NM_ListenServer);
        Host.Driver = FNetDriver::CreateServer(std::move(Endpoint));
        Host.Driver->SetMapUrl("/Game/Maps/LanTest");
        // An empty string lets the join through; any other text refuses it and is sent to the
        // client. A client asks to be refused by putting "?Refuse" in its options.
        Host.Driver->Hooks.PreLogin = [](FNetConnection&, const FString& Options)
        { return Options.Contains("?Refuse") ? FString("Match is full !") : FString(); };
        Host.Driver->Hooks.Login = [this](FNetConnection&, const FString& Options, FString&) -> AActor*
        { return SpawnPlayer(Options); };
        // Records the options of the connection that left, so a test can tell which player was
        // logged out and not just that someone was.
        Host.Driver->Hooks.Logout = [this](FNetConnection& Connection)
        { Logouts.Add(Connection.GetOptions()); };
        WireFrame(Host);
        BuildMap(Host);
    }

    ~FUdpRig()
    {
        // Clients first: their endpoints say goodbye while the host still listens.
        for (std::unique_ptr<FUdpMachine>& Client : Clients)
        {
            // Reset inside the client's scope, not left to member destruction, which would run
            // outside any machine's scope.
            Client->On([&] { Client->Driver.reset(); });
        }
        // Host.Machine is null when listening failed, and On would dereference it. A driver that a
        // test has already reset is no problem, since resetting an empty pointer does nothing.
        if (Host.Machine)
        {
            Host.On([&] { Host.Driver.reset(); });
        }
    }

    bool IsReady() const { return Host.Driver != nullptr; }

    // Only starts the join; it completes while the test steps the rig. The returned reference
    // stays valid when more clients are added, because the vector moves the owning pointers and
    // not the machines. The hooks capture Self for the same reason.
    FUdpMachine& AddClient(const FString& Options)
    {
        auto Client = std::make_unique<FUdpMachine>();
        FUdpMachine* Self = Client.get();
        Client->Machine = std::make_unique<FMachine>(
            FString::Printf("client%i", static_cast<int32>(Clients.size()) + 1), NM_Client);
        FString Error;
        std::unique_ptr<FEnetEndpoint> Endpoint = FEnetEndpoint::Connect("127.0.0.1", Port, Settings, &Error);
        EXPECT_NE(Endpoint, nullptr) << Error;
        Client->Driver = FNetDriver::CreateClient(std::move(Endpoint), Options);
        // The client has no world until the host welcomes it, so one that is refused never builds
        // the map.
        Client->Driver->Hooks.OnWelcome = [this, Self](const FString&) { BuildMap(*Self); };
        Client->Driver->Hooks.OnRefused = [Self](const FString& Text) { Self->Refusals.Add(Text); };
        Client->Driver->Hooks.OnDisconnected = [Self](EDisconnectReason Reason)
        { Self->Disconnects.Add(Reason); };
        // Must come after CreateClient, because the frame hooks copy the driver's pointer.
        WireFrame(*Client);
        Clients.push_back(std::move(Client));
        return *Self;
    }

    // Steps every machine still stepped, about 100 frames a second, until Done holds or the deadline
    // passes (real sockets need real time).
    bool StepUntil(const std::function<bool()>& Done, double Seconds = 5.0)
    {
        // The deadline is in real time, while the machines are told Now, which grows by 0.01 a
        // step. Done is asked after each step, so the machines have stepped at least once before
        // the first check.
        const auto Deadline = FClock::now() + std::chrono::duration<double>(Seconds);
        while (FClock::now() < Deadline)
        {
            StepAll();
            if (Done())
            {
                return true;
            }
            // The pause equals the 0.01 seconds StepAll adds to Now, so the machines' clock runs
            // close to real time, a little behind it by the time the steps themselves take.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Steps for a while whatever happens (to see that something does not).
    void StepFor(double Seconds)
    {
        // A condition that never holds makes StepUntil run to its deadline; its false result is
        // expected here and ignored.
        StepUntil([] { return false; }, Seconds);
    }

    FUdpMachine Host;
    std::vector<std::unique_ptr<FUdpMachine>> Clients;
    TArray<FString> Logouts;
    uint16 Port = 0;

private:
    // Used for the host at once and for a client on its welcome. Both sides must name the actor
    // "MapThing", since the name is what pairs the client's copy with the host's.
    void BuildMap(FUdpMachine& Target)
    {
        UWorld& World = Target.Machine->BuildWorld(
            [](UWorld& NewWorld)
            {
                FActorSpawnParameters Parameters;
                Parameters.Name = "MapThing";
                NewWorld.SpawnActor<ALanTestMapActor>(Parameters);
            },
            false);
        Target.On(
            [&]
            {
                // The driver gets the world before play begins, so it already has it when actors
                // start.
                Target.Driver->SetWorld(&World);
                World.BeginPlay();
            });
    }

    // The hooks keep a raw pointer to the driver, which dangles once a test resets the driver.
    // StepAll therefore must not step a machine without one. They read Now through the rig, so
    // every machine receives and flushes by the same clock.
    void WireFrame(FUdpMachine& Target)
    {
        FNetDriver* Net = Target.Driver.get();
        FMachine::FFrameHooks& Hooks = Target.Machine->Hooks;
        Hooks.DeliverMessages = [Net, this](FMachine&) { Net->ReceiveMessages(Now); };
        Hooks.Replicate = [Net](FMachine&) { Net->Replicate(); };
        Hooks.Flush = [Net, this](FMachine&) { Net->Flush(Now); };
    }

    // The controller is spawned first because the pawn needs it as Owner. That ownership is what
    // lets a client call RPC_Fire on its own pawn and keeps it from doing so on another's.
    AActor* SpawnPlayer(const FString& Options)
    {
        UWorld& World = *Host.Machine->GetWorld();
        auto* Controller = World.SpawnActor<ALanTestController>();
        FActorSpawnParameters Owned;
        Owned.Owner = Controller;
        auto* Pawn = World.SpawnActor<ALanTestPawn>(Owned);
        Pawn->PlayerName = Options;
        Controller->Pawn = Pawn;
        return Controller;
    }

    // Steps the machines in turn on one thread, the host first. What a client sends during its
    // step is therefore read by the host in the next round at the earliest.
    void StepAll()
    {
        constexpr double Step = 0.01;
        Now += Step;
        ++Frame;
        for (FUdpMachine* Target : AllMachines())
        {
            // The driver check covers a host whose driver a test has reset: its hooks still point
            // at the destroyed driver and must not run.
            if (Target->bStepped && Target->Driver)
            {
                Target->Machine->StepFrame(Step, Frame);
            }
        }
    }

    // Built anew for each step, so a client added between steps is included from the next one on.
    TArray<FUdpMachine*> AllMachines()
    {
        TArray<FUdpMachine*> All{&Host};
        for (std::unique_ptr<FUdpMachine>& Client : Clients)
        {
            All.Add(Client.get());
        }
        return All;
    }

    FEnetSettings Settings;
    // Seconds on the clock shared by all machines, advanced only by StepAll.
    double Now = 0.0;
    int64 Frame = 0;
};

// Sends one datagram to the host's port from a plain socket of its own, as a stranger would.
void SendDatagram(uint16 Port, const TArray<uint8>& Bytes)
{
    // A failed ASSERT returns from this function only; the calling test goes on and is reported as
    // failed.
    const int Socket = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(Socket, 0);
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_port = htons(Port);
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A length of zero still sends a datagram, one without payload, so the empty case does reach
    // the host's port.
    sendto(Socket, Bytes.data(), Bytes.size(), 0, reinterpret_cast<const sockaddr*>(&Address),
           sizeof(Address));
    close(Socket);
}
} // namespace

TEST(LanUdpDriver, ClientsJoinAndReplicateOverUdp)
{
    KAZ_REQUIRE_PRIVATE_NETWORK();
    FUdpRig Rig;
    ASSERT_TRUE(Rig.IsReady());
    FUdpMachine& One = Rig.AddClient("?Name=one");
    FUdpMachine& Two = Rig.AddClient("?Name=two");
    // Seeing the other's pawn by name means that both logins are done and that PlayerName has
    // replicated both ways.
    ASSERT_TRUE(Rig.StepUntil([&] { return One.FindPawn("?Name=two") && Two.FindPawn("?Name=one"); }));

    // Each has the map's actor matched by name, its own controller and pawn autonomous, the other's
    // pawn simulated.
    for (FUdpMachine* Client : {&One, &Two})
    {
        SCOPED_TRACE(Client->Machine->GetName());
        EXPECT_TRUE(Client->Driver->IsJoined());
        // Exactly one: had the host's actor not been paired with the client's own "MapThing", a
        // second copy would stand beside it.
        ASSERT_EQ(Client->FindAll<ALanTestMapActor>().Num(), 1);
        EXPECT_EQ(Client->FindAll<ALanTestMapActor>()[0]->Role, ROLE_SimulatedProxy);
        ASSERT_EQ(Client->FindAll<ALanTestController>().Num(), 1);
        ALanTestController* Own = Client->FindAll<ALanTestController>()[0];
        EXPECT_EQ(Own->Role, ROLE_AutonomousProxy);
        ASSERT_NE(Own->Pawn, nullptr);
        EXPECT_EQ(Own->Pawn->Role, ROLE_AutonomousProxy);
        const FString Other = Client == &One ? "?Name=two" : "?Name=one";
        EXPECT_EQ(Client->FindPawn(Other)->Role, ROLE_SimulatedProxy);
    }

    // Changes cross: a property, movement, and a map actor's property; a message larger than one
    // datagram (many actors spawned at once) arrives whole.
    ALanTestPawn* HostPawnOfOne = Rig.Host.FindPawn("?Name=one");
    ASSERT_NE(HostPawnOfOne, nullptr);
    Rig.Host.On(
        [&]
        {
            HostPawnOfOne->Health = 42;
            HostPawnOfOne->SetActorLocation(FVector(100.f, -200.f, 300.f));
            Rig.Host.FindAll<ALanTestMapActor>()[0]->Level = 3;
            // With the map's own actor this makes 201. Levels run from 0 to 199, so the last actor
            // holding 199 on the client shows that the final spawn came through with its property.
            for (int32 Index = 0; Index < 200; ++Index)
            {
                Rig.Host.Machine->GetWorld()->SpawnActor<ALanTestMapActor>()->Level = Index;
            }
        });
    ASSERT_TRUE(Rig.StepUntil(
        [&]
        {
            return Two.FindPawn("?Name=one")->Health == 42 && Two.FindAll<ALanTestMapActor>().Num() == 201 &&
                   Two.FindAll<ALanTestMapActor>().Last()->Level == 199;
        }));
    // Location and Level were changed between the same two host steps as Health, so they are
    // checked without another wait.
    EXPECT_EQ(Two.FindPawn("?Name=one")->GetActorLocation(), FVector(100.f, -200.f, 300.f));
    EXPECT_EQ(Two.FindAll<ALanTestMapActor>()[0]->Level, 3);
    EXPECT_EQ(Rig.Host.Driver->GetDropCounters().Total(), 0u);
    EXPECT_EQ(Two.Driver->GetDropCounters().Total(), 0u);
}

TEST(LanUdpDriver, RemoteCallsCrossAndCallsForAnotherPlayersPawnChangeNothing)
{
    KAZ_REQUIRE_PRIVATE_NETWORK();
    FUdpRig Rig;
    ASSERT_TRUE(Rig.IsReady());
    FUdpMachine& One = Rig.AddClient("?Name=one");
    FUdpMachine& Two = Rig.AddClient("?Name=two");
    ASSERT_TRUE(Rig.StepUntil([&] { return One.FindPawn("?Name=two") && Two.FindPawn("?Name=one"); }));

    // To the server from the owner (once accepted, once refused by validation), from a stranger for
    // another player's pawn, to the owning client, and multicast.
    One.On([&] { One.FindPawn("?Name=one")->RPC_Fire(7); });
    One.On([&] { One.FindPawn("?Name=one")->RPC_Fire(-1); });
    // Runs on the second client's simulated copy of the first player's pawn. If it got through,
    // Health would end at 43.
    Two.On([&] { Two.FindPawn("?Name=one")->RPC_Fire(50); });
    Rig.Host.On(
        [&]
        {
            for (ALanTestController* Controller : Rig.Host.FindAll<ALanTestController>())
            {
                Controller->RPC_Told(1);
            }
            Rig.Host.FindPawn("?Name=two")->RPC_Announce(FString("hello"));
        });
    ASSERT_TRUE(Rig.StepUntil(
        [&]
        {
            return One.FindPawn("?Name=one")->Health == 93 && One.Calls("RPC_Told") == 1 &&
                   Two.Calls("RPC_Told") == 1 && One.Calls("RPC_Announce") == 1 &&
                   Two.Calls("RPC_Announce") == 1;
        }));
    // Whatever the stranger's call would have done has had time to happen.
    Rig.StepFor(0.3);
    EXPECT_EQ(Rig.Host.FindPawn("?Name=one")->Health, 93);
    // The log counts calls that ran, so neither the one validation refused nor the stranger's is
    // in it.
    EXPECT_EQ(Rig.Host.Calls("RPC_Fire"), 1);
    EXPECT_EQ(Rig.Host.Driver->GetDropCounters().Get(ENetDrop::ValidationFailed), 1u);
    // The stranger's client never sent it: the call was for an actor it does not own.
    EXPECT_EQ(Rig.Host.Driver->GetDropCounters().Get(ENetDrop::NotOwner), 0u);
    // A multicast called on the host runs there too, besides running on each client.
    EXPECT_EQ(Rig.Host.Calls("RPC_Announce"), 1);
}

TEST(LanUdpDriver, RefusedJoinReceivesTheTextAndIsClosed)
{
    KAZ_REQUIRE_PRIVATE_NETWORK();
    FUdpRig Rig;
    ASSERT_TRUE(Rig.IsReady());
    FUdpMachine& Late = Rig.AddClient("?Name=late?Refuse");
    // Waits for the disconnect and not for the text, so the checks below see the finished refusal:
    // exactly one text, then the closed connection.
    ASSERT_TRUE(Rig.StepUntil([&] { return !Late.Disconnects.IsEmpty(); }));
    EXPECT_EQ(Late.Refusals, TArray<FString>{"Match is full !"});
    EXPECT_TRUE(Late.Driver->WasRefused());
    EXPECT_FALSE(Late.Driver->IsJoined());
    EXPECT_EQ(Late.FindAll<ALanTestPawn>().Num(), 0);
    // The connection must be gone from both layers, the driver's list and the endpoint's beneath
    // it.
    EXPECT_TRUE(Rig.Host.Driver->GetConnections().IsEmpty());
    EXPECT_TRUE(Rig.Host.Driver->GetEndpoint().GetConnections().IsEmpty());
}

TEST(LanUdpDriver, SilentClientIsLoggedOutAfterTheTimeoutAndItsPawnGoesEverywhere)
{
    KAZ_REQUIRE_PRIVATE_NETWORK();
    constexpr double Timeout = 0.5;
    // The rig hands the same settings to the host and to its clients, so the half second applies
    // in both directions.
    FUdpRig Rig(Timeout);
    ASSERT_TRUE(Rig.IsReady());
    FUdpMachine& One = Rig.AddClient("?Name=one");
    FUdpMachine& Two = Rig.AddClient("?Name=two");
    ASSERT_TRUE(Rig.StepUntil([&] { return One.FindPawn("?Name=two") && Two.FindPawn("?Name=one"); }));

    // The first client's process stops answering (as under SIGKILL): nothing of it reaches the host.
    One.bStepped = false;
    const auto Silent = FClock::now();
    ASSERT_TRUE(Rig.StepUntil([&] { return !Rig.Logouts.IsEmpty(); }, 5.0));
    const double Waited = std::chrono::duration<double>(FClock::now() - Silent).count();
    // The last datagram may have arrived shortly before Silent was taken, so the measured wait can
    // fall a little short of the timeout. The bound is 0.5 * 0.9 = 0.45 seconds.
    EXPECT_GE(Waited, Timeout * 0.9) << "dropped before the timeout";
    EXPECT_EQ(Rig.Logouts, TArray<FString>{"?Name=one"});
    // The logout happens on the host first; the pawn's removal still has to replicate to the other
    // client, hence a second wait.
    ASSERT_TRUE(Rig.StepUntil([&] { return Two.FindPawn("?Name=one") == nullptr; }));
    EXPECT_EQ(Rig.Host.FindPawn("?Name=one"), nullptr);
    EXPECT_NE(Two.FindPawn("?Name=two"), nullptr);
    EXPECT_TRUE(Two.Driver->IsJoined());
    EXPECT_TRUE(Two.Disconnects.IsEmpty());
}

TEST(LanUdpDriver, ClientsLearnThatTheHostHasGone)
{
    KAZ_REQUIRE_PRIVATE_NETWORK();
    struct FCase
    {
        const char* Name;
        // Whether the host closes on purpose (its program ends) or falls silent (killed, unplugged).
        bool bCloses;
        EDisconnectReason Expected;
    };
    for (const FCase& Case : {FCase{"closes", true, EDisconnectReason::Closed},
                              FCase{"falls silent", false, EDisconnectReason::TimedOut}})
    {
        SCOPED_TRACE(Case.Name);
        // Each case gets a new rig, since the one before has lost its host. The short timeout lets
        // the silent case finish well within StepUntil's five seconds.
        FUdpRig Rig(0.5);
        ASSERT_TRUE(Rig.IsReady());
        FUdpMachine& One = Rig.AddClient("?Name=one");
        ASSERT_TRUE(Rig.StepUntil([&] { return One.Driver->IsJoined() && One.FindPawn("?Name=one"); }));
        if (Case.bCloses)
        {
            // Destroying the driver closes its endpoint, which tells the client at once. From then
            // on StepAll skips the host because it has no driver.
            Rig.Host.On([&] { Rig.Host.Driver.reset(); });
        }
        else
        {
            // The driver stays alive, so no goodbye is sent and the client has to notice the
            // silence by its own timeout.
            Rig.Host.bStepped = false;
        }
        ASSERT_TRUE(Rig.StepUntil([&] { return !One.Disconnects.IsEmpty(); }));
        // Compares the whole array, so a second report of the same loss would fail as well.
        EXPECT_EQ(One.Disconnects, TArray<EDisconnectReason>{Case.Expected});
        EXPECT_FALSE(One.Driver->IsJoined());
    }
}

TEST(LanUdpDriver, StrangersDatagramsChangeNothing)
{
    KAZ_REQUIRE_PRIVATE_NETWORK();
    FUdpRig Rig;
    ASSERT_TRUE(Rig.IsReady());
    FUdpMachine& One = Rig.AddClient("?Name=one");
    ASSERT_TRUE(Rig.StepUntil([&] { return One.FindPawn("?Name=one") != nullptr; }));

    // Empty, short, a header's worth, large, and bytes shaped like an ENet command: none carries the
    // checksum, so none is read further.
    const TArray<TArray<uint8>> Datagrams = {
        {},
        {0x00},
        {0xFF, 0xFF, 0x00, 0x00},
        TArray<uint8>(1400, 0xAB),
        {0x80, 0x00, 0x12, 0x34, 0x82, 0xFF, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02},
    };
    // Twenty rounds of five make 100 datagrams. Stepping after each round has the host read them
    // as they come, between the joined client's own traffic.
    for (int32 Round = 0; Round < 20; ++Round)
    {
        for (const TArray<uint8>& Datagram : Datagrams)
        {
            SendDatagram(Rig.Port, Datagram);
        }
        Rig.StepFor(0.01);
    }
    Rig.StepFor(0.2);
    EXPECT_TRUE(One.Driver->IsJoined());
    EXPECT_EQ(Rig.Host.Driver->GetConnections().Num(), 1);
    // The driver counts the messages it drops. Zero here means the datagrams were stopped below it
    // and never reached it as messages.
    EXPECT_EQ(Rig.Host.Driver->GetDropCounters().Total(), 0u);
    EXPECT_EQ(Rig.Host.FindAll<ALanTestPawn>().Num(), 1);

    // The joined client still plays.
    Rig.Host.On([&] { Rig.Host.FindPawn("?Name=one")->Health = 5; });
    EXPECT_TRUE(Rig.StepUntil([&] { return One.FindPawn("?Name=one")->Health == 5; }));
}
