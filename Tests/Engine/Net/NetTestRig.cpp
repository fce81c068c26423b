/*
 * Runs a host and its clients in one process and gives tests small actors to watch. The
 * constructor makes a machine and a net driver per participant, builds the same map on each, and
 * hooks the driver into the machine's frame, so that stepping the runtime receives, replicates and
 * flushes. A login reaching the host ends in SpawnPlayer, which makes the linked actors of one
 * player. Travel goes through BuildMap again, on the host directly and on a client through its
 * OnTravel hook. The hooks hold raw pointers to drivers and clients, so they are cleared before a
 * driver goes.
 */
#include "NetTestRig.h"

#include "Net/LifetimeProperty.h"
#include "World/SceneComponent.h"

// The quoted names follow the parameters of the matching _Implementation in order. The two pawn
// calls use the validated form and have a _Validate function with the same parameters beside the
// body.
KAZ_IMPLEMENT_CLASS(ANetTestThing)
KAZ_IMPLEMENT_REMOTE_CALL(ANetTestThing, RPC_Multi, Multicast, Reliable, "Sequence")
KAZ_IMPLEMENT_REMOTE_CALL(ANetTestThing, RPC_MultiUnreliable, Multicast, Unreliable, "Sequence")
KAZ_IMPLEMENT_CLASS(ANetTestMapActor)
KAZ_IMPLEMENT_CLASS(ANetTestPlayerState)
KAZ_IMPLEMENT_CLASS(ANetTestController)
KAZ_IMPLEMENT_REMOTE_CALL(ANetTestController, RPC_ToOwner, Client, Reliable, "Sequence", "Text")
KAZ_IMPLEMENT_REMOTE_CALL(ANetTestController, RPC_ServerSay, Server, Reliable, "Sequence")
KAZ_IMPLEMENT_CLASS(ANetTestPawn)
KAZ_IMPLEMENT_CLASS(ANetTestRock)
KAZ_IMPLEMENT_REMOTE_CALL_VALIDATED(ANetTestPawn, RPC_Move, Server, Unreliable, "Position", "Rotation",
                                    "Time")
KAZ_IMPLEMENT_REMOTE_CALL_VALIDATED(ANetTestPawn, RPC_Fire, Server, Reliable, "Weapon", "Target")

ANetTestThing::ANetTestThing()
{
    bReplicates = true;
    RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
}

// A property crosses the network by being listed here; LocalOnly and the two Seen lists are left
// out and stay on their machine. A new replicated field needs its line as well as its declaration.
void ANetTestThing::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(ANetTestThing, IntValue);
    DOREPLIFETIME(ANetTestThing, UIntValue);
    DOREPLIFETIME(ANetTestThing, FloatValue);
    DOREPLIFETIME(ANetTestThing, BoolValue);
    DOREPLIFETIME(ANetTestThing, StringValue);
    DOREPLIFETIME(ANetTestThing, NameValue);
    DOREPLIFETIME(ANetTestThing, VectorValue);
    DOREPLIFETIME(ANetTestThing, RotatorValue);
    DOREPLIFETIME(ANetTestThing, QuatValue);
    DOREPLIFETIME(ANetTestThing, TransformValue);
    DOREPLIFETIME(ANetTestThing, BoxValue);
    DOREPLIFETIME(ANetTestThing, Reference);
    DOREPLIFETIME(ANetTestThing, WeakReference);
    DOREPLIFETIME(ANetTestThing, Mode);
}

// Storing IntValue with the sequence lets a test tell whether a property change had arrived by the
// time the call ran.
void ANetTestThing::RPC_Multi_Implementation(int32 Sequence)
{
    Seen.Add({Sequence, IntValue});
}

void ANetTestThing::RPC_MultiUnreliable_Implementation(int32 Sequence)
{
    SeenUnreliable.Add(Sequence);
}

ANetTestMapActor::ANetTestMapActor()
{
    bReplicates = true;
}

void ANetTestMapActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(ANetTestMapActor, Level);
}

// BuildMap gives the world to the driver before begin-play, so the role kept here is the one in
// force after that step. The counter shows a begin-play that ran twice or not at all.
void ANetTestMapActor::BeginPlay()
{
    Super::BeginPlay();
    ++BeginPlays;
    RoleAtBeginPlay = Role;
}

ANetTestPlayerState::ANetTestPlayerState()
{
    bReplicates = true;
}

void ANetTestPlayerState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(ANetTestPlayerState, PlayerName);
    DOREPLIFETIME(ANetTestPlayerState, PlayerId);
}

ANetTestController::ANetTestController()
{
    bReplicates = true;
    bOnlyRelevantToOwner = true;
    RemoteRole = ROLE_AutonomousProxy;
}

void ANetTestController::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(ANetTestController, PlayerState);
    DOREPLIFETIME(ANetTestController, Pawn);
}

// The empty body changes no state, so a test has the remote-call log, read through Records, to
// look at instead of a field.
void ANetTestController::RPC_ToOwner_Implementation(int32, const FString&) {}
void ANetTestController::RPC_ServerSay_Implementation(int32) {}

ANetTestPawn::ANetTestPawn()
{
    bReplicates = true;
    RemoteRole = ROLE_AutonomousProxy;
    RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
}

void ANetTestPawn::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(ANetTestPawn, PlayerState);
}

void ANetTestPawn::RPC_Move_Implementation(const FVector& Position, const FRotator& Rotation, float)
{
    SetActorLocationAndRotation(Position, Rotation);
}

bool ANetTestPawn::RPC_Move_Validate(const FVector&, const FRotator&, float)
{
    return true;
}

void ANetTestPawn::RPC_Fire_Implementation(int32, AActor*) {}

bool ANetTestPawn::RPC_Fire_Validate(int32 Weapon, AActor*)
{
    // Zero is a valid weapon: 0 passes and -1 is refused.
    return Weapon >= 0;
}

ANetTestRock::ANetTestRock()
{
    bReplicates = true;
    NetDormancy = DORM_DormantAll;
}

void ANetTestRock::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(ANetTestRock, Size);
}

// Size is overwritten on each call, so a test on the server has to change SizeSource. With
// SizeSource at 1, a Size set to 5 is back at 1 before it is sent.
void ANetTestRock::PreReplication()
{
    ++PreReplications;
    Size = SizeSource;
}

void ANetTestRock::PostNetReceive()
{
    // The test sees the count before the increment, so the flag is taken on the first call and
    // later calls leave it alone.
    if (PostNetReceives++ == 0)
    {
        bBegunAtFirstPostNetReceive = HasActorBegunPlay();
    }
    SizeAtPostNetReceive = Size;
}

// ---------------------------------------------------------------------------------------------------

FNetTestRig::FNetTestRig(uint32 Seed, const TArray<FString>& ClientOptions, const FNetConditions& Conditions)
    : Runtime(FRuntimeSettings{.Seed = Seed}), Network(Seed, Conditions)
{
    // Set before BuildMap runs, which compares against this pointer to decide who gets the local
    // player.
    HostMachine = &Runtime.AddMachine("host", NM_ListenServer);
    HostNet = FNetDriver::CreateServer(Network.Listen("host"));
    HostNet->SetMapUrl("/Game/Maps/Test");
    // An empty answer lets the player in; any text refuses the login and is the reason given.
    // Options such as "?Name=a?Refuse" are turned away.
    HostNet->Hooks.PreLogin = [](FNetConnection&, const FString& Options)
    { return Options.Contains("?Refuse") ? FString("Match is full !") : FString(); };
    // The world is looked up at each login, not captured, because Travel replaces it.
    HostNet->Hooks.Login = [this](FNetConnection&, const FString& Options, FString&) -> AActor*
    {
        Logins.Add(Options);
        return SpawnPlayer(*HostMachine->GetWorld(), Options);
    };
    HostNet->Hooks.Logout = [this](FNetConnection& Connection) { Logouts.Add(Connection.GetOptions()); };
    BuildMap(*HostMachine, *HostNet);
    WireFrame(*HostMachine, *HostNet);

    for (int32 Index = 0; Index < ClientOptions.Num(); ++Index)
    {
        FClient Client;
        Client.Name = FString::Printf("client%i", Index + 1);
        Client.Machine = &Runtime.AddMachine(Client.Name, NM_Client);
        Client.Driver = FNetDriver::CreateClient(Network.Connect(Client.Name, "host"), ClientOptions[Index]);
        Clients.push_back(std::move(Client));
    }
    // The hooks keep the address of the client, so they are set on the element stored in the
    // deque, not on the local that was moved into it.
    for (FClient& Client : Clients)
    {
        SetUpClient(Client);
    }
}

FNetTestRig::FClient& FNetTestRig::AddClient(const FString& Options)
{
    FClient Client;
    // Removed clients keep their entry, so the size still gives an unused number: with two entries
    // the next name is "client3".
    Client.Name = FString::Printf("client%i", static_cast<int32>(Clients.size()) + 1);
    Client.Machine = &Runtime.AddMachine(Client.Name, NM_Client);
    Client.Driver = FNetDriver::CreateClient(Network.Connect(Client.Name, "host"), Options);
    Clients.push_back(std::move(Client));
    SetUpClient(Clients.back());
    return Clients.back();
}

void FNetTestRig::SetUpClient(FClient& Client)
{
    FClient* Self = &Client;
    Client.Driver->Hooks.OnWelcome = [Self](const FString&) { ++Self->Welcomes; };
    Client.Driver->Hooks.OnRefused = [Self](const FString& Text) { Self->Refusals.Add(Text); };
    // A client follows the server by building its own new world and handing it to the same driver;
    // the first map, built below, does not count as a travel.
    Client.Driver->Hooks.OnTravel = [this, Self](const FString&)
    {
        ++Self->Travels;
        BuildMap(*Self->Machine, *Self->Driver);
    };
    BuildMap(*Client.Machine, *Client.Driver);
    WireFrame(*Client.Machine, *Client.Driver);
}

// Members are destroyed in reverse order, so the drivers go before Runtime and its machines.
// Without this the machines would be left with hooks that point at deleted drivers.
FNetTestRig::~FNetTestRig()
{
    for (FClient& Client : Clients)
    {
        if (Client.Machine)
        {
            Client.Machine->Hooks = {};
        }
    }
    HostMachine->Hooks = {};
}

void FNetTestRig::BuildMap(FMachine& Machine, FNetDriver& Driver)
{
    UWorld& World = Machine.BuildWorld(
        [](UWorld& NewWorld)
        {
            FActorSpawnParameters Parameters;
            // Host and clients each spawn their own copy under this one name.
            Parameters.Name = "MapThing";
            NewWorld.SpawnActor<ANetTestMapActor>(Parameters);
        },
        false);
    FMachineScope Scope(Machine.GetContext());
    // The driver gets the world before begin-play, so whatever actors do there happens with the
    // driver already attached.
    Driver.SetWorld(&World);
    World.BeginPlay();
    if (&Machine == HostMachine)
    {
        // Each travel brings a new controller, so a test must read HostController again afterwards
        // instead of keeping the old pointer.
        HostController = SpawnPlayer(World, "host");
    }
}

// Receiving and flushing take the runtime's virtual clock, so timing follows the frames stepped
// and not real time. The driver must outlive the hooks or have them cleared first.
void FNetTestRig::WireFrame(FMachine& Machine, FNetDriver& Driver)
{
    FNetDriver* Net = &Driver;
    Machine.Hooks.DeliverMessages = [this, Net](FMachine&)
    { Net->ReceiveMessages(Runtime.GetElapsedSeconds()); };
    Machine.Hooks.Replicate = [Net](FMachine&) { Net->Replicate(); };
    Machine.Hooks.Flush = [this, Net](FMachine&) { Net->Flush(Runtime.GetElapsedSeconds()); };
}

// The controller comes first because the other two name it as their owner. A remote player's Name
// is the whole option string, such as "?Name=stays1". Ids keep counting over travels: the host's
// first player is 1, and the first login after it gets 2.
ANetTestController* FNetTestRig::SpawnPlayer(UWorld& World, const FString& Name)
{
    auto* Controller = World.SpawnActor<ANetTestController>();
    FActorSpawnParameters Owned;
    Owned.Owner = Controller;
    auto* State = World.SpawnActor<ANetTestPlayerState>(Owned);
    auto* Pawn = World.SpawnActor<ANetTestPawn>(Owned);
    State->PlayerName = Name;
    State->PlayerId = NextPlayerId++;
    Controller->PlayerState = State;
    Controller->Pawn = Pawn;
    Pawn->PlayerState = State;
    return Controller;
}

// Running out of frames is not reported, so a caller that depends on the join has to check
// IsJoined itself.
void FNetTestRig::StepUntilJoined(int32 Frames)
{
    for (int32 Frame = 0; Frame < Frames; ++Frame)
    {
        bool bAll = true;
        for (const FClient& Client : Clients)
        {
            // A removed client has no driver and a refused one will not join, so both count as
            // done; otherwise the loop would wait for them until the frames ran out.
            bAll = bAll && (!Client.Driver || Client.Driver->IsJoined() || Client.Driver->WasRefused());
        }
        if (bAll)
        {
            // One more frame delivers what the join's replication pass sent.
            Step(30);
            return;
        }
        Step();
    }
}

// The entry and its machine stay, with a null Driver, so the indices of the other clients hold and
// NumClients does not drop.
void FNetTestRig::RemoveClient(int32 Index)
{
    FClient& Client = Clients[static_cast<size_t>(Index)];
    // The hooks point at the driver, so they go before it does.
    Client.Machine->Hooks = {};
    FMachineScope Scope(Client.Machine->GetContext());
    Client.Driver.reset();
}

void FNetTestRig::Travel()
{
    FMachineScope Scope(HostMachine->GetContext());
    // The driver is told of the travel while the old world still stands; BuildMap then replaces
    // that world and attaches the new one.
    HostNet->ServerTravel("/Game/Maps/Test?Restart");
    BuildMap(*HostMachine, *HostNet);
}

// The log belongs to a machine, and the scope selects whose records are read.
TArray<FRemoteCallRecord> FNetTestRig::Records(FMachine& Machine, FName Function)
{
    FMachineScope Scope(Machine.GetContext());
    return FRemoteCallLog::GetRecords(Function);
}
