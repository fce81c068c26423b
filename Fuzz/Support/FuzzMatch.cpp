#include "FuzzMatch.h"

#include "Content/Maps/ArenaMap.h"
#include "Net/NetDriver.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// The client's only connection, and the server's first (the only one that joins).
constexpr FConnectionId ClientSideConnection = 1;
constexpr FConnectionId ServerSideConnection = 1;
constexpr int32 MaxJoinFrames = 600;
// Inputs between two frames of the whole match.
constexpr int32 InputsPerMatchFrame = 32;
} // namespace

FFuzzMatchParts::FFuzzMatchParts() : Runtime(FRuntimeSettings{.Seed = 1}), Network(1, FNetConditions{})
{
    FMachine& HostMachine = Runtime.AddMachine("host", NM_ListenServer);
    Host = std::make_unique<FGameInstance>(Runtime, HostMachine);
    auto HostSide = std::make_unique<FInjectingEndpoint>(Network.Listen("host"));
    HostEndpoint = HostSide.get();
    // KAZ_FUZZ_RECORD=DIR writes the real traffic of the match's start into DIR, client- and server-bound.
    if (const char* Folder = std::getenv("KAZ_FUZZ_RECORD"))
    {
        HostSide->RecordTo(std::string(Folder) + "/to-server-");
    }
    FString Error;
    if (!Host->Host(FString(FArenaMap::Name), std::move(HostSide), Error))
    {
        std::fprintf(stderr, "fuzz match: the host cannot open the arena: %s\n", Error.ToUtf8().c_str());
        std::abort();
    }
    FMachine& ClientMachine = Runtime.AddMachine("client1", NM_Client);
    Client = std::make_unique<FGameInstance>(Runtime, ClientMachine);
    auto ClientSide = std::make_unique<FInjectingEndpoint>(Network.Connect("client1", "host"));
    ClientEndpoint = ClientSide.get();
    if (const char* Folder = std::getenv("KAZ_FUZZ_RECORD"))
    {
        ClientSide->RecordTo(std::string(Folder) + "/to-client-");
    }
    Client->Join(std::move(ClientSide), "?Name=Fuzz");
    for (int32 Frame = 0; Frame < MaxJoinFrames && !Client->IsJoined(); ++Frame)
    {
        Runtime.StepFrame();
    }
    if (!Client->IsJoined())
    {
        std::fprintf(stderr, "fuzz match: the client did not join\n");
        std::abort();
    }
    // The client's world filled: its replicas of the arena and the players are there to be named. A
    // recording goes on into the match, for the traffic of play.
    Runtime.StepFrames(std::getenv("KAZ_FUZZ_RECORD") ? 900 : 30);
}

FFuzzMatchParts::~FFuzzMatchParts()
{
    Client.reset();
    Host.reset();
}

FFuzzMatch::FFuzzMatch() : Parts(std::make_unique<FFuzzMatchParts>()) {}

FFuzzMatch::~FFuzzMatch() = default;

void FFuzzMatch::DeliverToClient(EMessageChannel Channel, std::span<const uint8> Bytes)
{
    Parts->ClientEndpoint->Inject(ClientSideConnection, Channel, Bytes);
    StepOne(*Parts->Client);
}

void FFuzzMatch::DeliverToServer(EMessageChannel Channel, std::span<const uint8> Bytes)
{
    Parts->HostEndpoint->Inject(ServerSideConnection, Channel, Bytes);
    StepOne(*Parts->Host);
}

void FFuzzMatch::StepOne(FGameInstance& Instance)
{
    if (++Inputs % InputsPerMatchFrame == 0)
    {
        Parts->Runtime.StepFrame();
        return;
    }
    Instance.GetMachine().StepFrame(Parts->Runtime.GetSettings().StepSeconds, Parts->Runtime.GetFrame());
}

bool FFuzzMatch::IsWhole() const
{
    const FNetDriver* HostDriver = Parts->Host->GetNetDriver();
    return Parts->Client->IsJoined() && HostDriver && HostDriver->FindConnection(ServerSideConnection);
}

void FFuzzMatch::Rebuild()
{
    Parts.reset();
    Parts = std::make_unique<FFuzzMatchParts>();
}
