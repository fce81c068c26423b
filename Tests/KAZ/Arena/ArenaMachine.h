#pragma once
// One machine with an arena world for the arena suites: actors are placed as the map would place them
// (on a client, as simulated proxies: the server's copy acts), then play begins and frames are stepped
// with the machine's context current, so its seeded stream and debug lines are its own.

#include "Core/DebugMessage.h"
#include "Framework/Player.h"
#include "Framework/PlayerController.h"
#include "Runtime/Machine.h"
#include "Support/WorldTestActors.h"
#include "World/ActorIterator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

class FArenaMachine
{
public:
    explicit FArenaMachine(ENetMode NetMode = NM_ListenServer)
        : Machine(NetMode == NM_Client ? "client" : "host", NetMode)
    {
        Machine.BuildWorld(nullptr, false);
    }

    UWorld& World() { return *Machine.GetWorld(); }
    FMachineContext& Context() { return Machine.GetContext(); }

    // A map-placed actor of class T (or of Class, a subclass of T).
    template <typename T>
    T* Place(const FVector& Location = FVector::ZeroVector, const FRotator& Rotation = FRotator::ZeroRotator,
             UClass* Class = T::StaticClass())
    {
        FMachineScope Scope(Context());
        FActorSpawnParameters Parameters;
        Parameters.bNoCollisionFail = true;
        T* Actor = Cast<T>(World().SpawnActor(Class, &Location, &Rotation, Parameters));
        EXPECT_NE(Actor, nullptr);
        if (Actor && Machine.GetNetMode() == NM_Client)
        {
            Actor->Role = ROLE_SimulatedProxy;
            Actor->RemoteRole = ROLE_Authority;
        }
        return Actor;
    }

    // The machine's own player controller (on a client, its replica of it), without a pawn yet.
    APlayerController* AddPlayerController()
    {
        FMachineScope Scope(Context());
        APlayerController* Controller = World().SpawnActor<APlayerController>();
        if (Machine.GetNetMode() == NM_Client)
        {
            Controller->Role = ROLE_AutonomousProxy;
        }
        else
        {
            Controller->SetPlayer(LocalPlayer.get());
        }
        return Controller;
    }

    // The machine's own player, flying a ship at Location.
    APawn* AddPlayer(const FVector& Location)
    {
        APlayerController* Controller = AddPlayerController();
        FMachineScope Scope(Context());
        ATestPawn* Pawn = SpawnTestPawn(World(), Location, std::nullopt);
        Controller->Possess(Pawn);
        return Pawn;
    }

    void BeginPlay()
    {
        FMachineScope Scope(Context());
        World().BeginPlay();
    }

    void StepFrame(float DeltaSeconds = 1.f / 60.f) { Machine.StepFrame(DeltaSeconds, ++Frame); }
    void StepFrames(int32 Count, float DeltaSeconds = 1.f / 60.f)
    {
        for (int32 Index = 0; Index < Count; ++Index)
        {
            StepFrame(DeltaSeconds);
        }
    }

    // Expects the debug lines shown since the last ClearShown to be exactly these texts in these colours,
    // each a new line (key -1) shown for 15 seconds. The release configuration shows none.
    void ExpectShown(const std::vector<std::pair<FString, EDebugColor>>& Expected)
    {
        FMachineScope Scope(Context());
        const std::deque<FDebugLine>& Lines = FDebugMessages::GetLines();
        if (!KAZ_DEVELOPMENT)
        {
            EXPECT_TRUE(Lines.empty());
            return;
        }
        ASSERT_EQ(Lines.size(), Expected.size());
        for (size_t Index = 0; Index < Expected.size(); ++Index)
        {
            EXPECT_EQ(Lines[Index].Text, Expected[Index].first);
            EXPECT_EQ(Lines[Index].Color, Expected[Index].second) << Expected[Index].first;
            EXPECT_EQ(Lines[Index].Seconds, 15.f) << Expected[Index].first;
            EXPECT_EQ(Lines[Index].Key, -1) << Expected[Index].first;
        }
    }
    void ClearShown()
    {
        FMachineScope Scope(Context());
        FDebugMessages::Clear();
    }

    // The live actors of class T, in spawn order.
    template <typename T> std::vector<T*> ActorsOf()
    {
        std::vector<T*> Found;
        for (TActorIterator<T> It(&World()); It; ++It)
        {
            Found.push_back(*It);
        }
        return Found;
    }

private:
    std::unique_ptr<UPlayer> LocalPlayer = UPlayer::MakeLocal();
    FMachine Machine;
    int64 Frame = 0;
};

// Seeds the C library's rand as the runtime does, and names the seed in failures.
#define ARENA_SEED_RAND(Seed)                                                                                \
    std::srand(Seed);                                                                                        \
    SCOPED_TRACE(::testing::Message() << "rand seed " << (Seed))
