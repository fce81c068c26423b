// ADeathMatch_GameMode: spawn points. The map's starts tagged "PS..." (sixteen of them) serve each
// player's first spawn in an order that spreads the first players over the map; every other start
// serves the later spawns, chosen at random among the free ones.

#include "Core/DebugMessage.h"
#include "Framework/Pawn.h"
#include "GameModes/DeathMatch_GameMode.h"

#include "Core/CLibraryRand.h"
#include "GameModes/DeathMatch_PlayerController.h"
#include "GameModes/DefaultPlayerState.h"
#include "World/World.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace
{
// Close to the 4-bit bit reversal of the counter, with counters 10 and 12 giving 3 and 5.
constexpr std::array<int32, ADeathMatch_GameMode::NumFirstSpawnStarts> FirstSpawnOrder = {
    0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 3, 11, 5, 13, 7, 15};

FString GetTagText(const TWeakObjectPtr<APlayerStart>& Start)
{
    const APlayerStart* Actor = Start.Get();
    return Actor ? Actor->PlayerStartTag.ToString() : FString();
}

// By tag text, ascending, without regard to letter case.
void SortByTag(TArray<TWeakObjectPtr<APlayerStart>>& Starts)
{
    std::stable_sort(Starts.begin(), Starts.end(),
                     [](const TWeakObjectPtr<APlayerStart>& A, const TWeakObjectPtr<APlayerStart>& B)
                     { return GetTagText(A).ToLower() < GetTagText(B).ToLower(); });
}

// An element at trunc(rand() * 2^-15 * count), the float product keeping the index below count.
APlayerStart* PickRandom(const TArray<APlayerStart*>& Starts)
{
    const float Scaled =
        static_cast<float>(RandUpTo32767()) * (1.f / 32768.f) * static_cast<float>(Starts.Num());
    const int32 Index = std::clamp(static_cast<int32>(Scaled), 0, Starts.Num() - 1);
    return Starts[Index];
}
} // namespace

int32 ADeathMatch_GameMode::GetFirstSpawnIndex(int32 FirstSpawnCounter)
{
    if (FirstSpawnCounter < 0 || FirstSpawnCounter >= NumFirstSpawnStarts)
    {
        return 0;
    }
    return FirstSpawnOrder[FirstSpawnCounter];
}

void ADeathMatch_GameMode::BuildSpawnLists()
{
    for (const TWeakObjectPtr<APlayerStart>& Entry : PlayerStarts)
    {
        if (!Entry.Get())
        {
            continue;
        }
        if (GetTagText(Entry).Contains("PS", ESearchCase::IgnoreCase))
        {
            m_FirstSpawnStarts.Add(Entry);
        }
        else
        {
            m_RespawnStarts.Add(Entry);
        }
    }
    SortByTag(m_FirstSpawnStarts);
    if (m_FirstSpawnStarts.Num() != NumFirstSpawnStarts)
    {
        DebugMessage(-1, 20.f, EDebugColor::Red,
                     "ADeathMatch_GameMode::ChoosePlayerStart Number Of Spawn is not valid (!= 16)");
    }
    SortByTag(m_RespawnStarts);
}

APlayerStart* ADeathMatch_GameMode::ChoosePlayerStart(AController* Player)
{
    const APawn* ShapeToFit = DefaultPawnClass.GetDefaultObject();
    if (m_FirstSpawnStarts.Num() == 0 && m_RespawnStarts.Num() == 0)
    {
        BuildSpawnLists();
    }

    auto* PlayerState = Player ? Cast<ADefaultPlayerState>(Player->PlayerState) : nullptr;
    if (PlayerState && PlayerState->m_IsFirstSpawn && m_FirstSpawnStarts.Num() == NumFirstSpawnStarts)
    {
        // No occupancy test: the sixteen starts are meant to be apart.
        PlayerState->m_IsFirstSpawn = false;
        const int32 Index = GetFirstSpawnIndex(m_FirstSpawnCounter);
        if (m_FirstSpawnCounter < std::numeric_limits<int32>::max())
        {
            ++m_FirstSpawnCounter;
        }
        return m_FirstSpawnStarts[Index].Get();
    }

    TArray<APlayerStart*> FreeStarts;
    TArray<APlayerStart*> OccupiedStarts;
    const UWorld* World = GetWorld();
    for (const TWeakObjectPtr<APlayerStart>& Entry : m_RespawnStarts)
    {
        APlayerStart* Start = Entry.Get();
        if (!Start)
        {
            continue;
        }
        FVector Location = Start->GetActorLocation();
        const FRotator Rotation = Start->GetActorRotation();
        if (!World->EncroachingBlockingGeometry(ShapeToFit, Location, Rotation))
        {
            FreeStarts.Add(Start);
        }
        else if (World->FindTeleportSpot(ShapeToFit, Location, Rotation))
        {
            // Taken, but the pawn can be put down next to it.
            OccupiedStarts.Add(Start);
        }
    }
    if (FreeStarts.Num() > 0)
    {
        return PickRandom(FreeStarts);
    }
    if (OccupiedStarts.Num() > 0)
    {
        return PickRandom(OccupiedStarts);
    }
    return nullptr;
}

void ADeathMatch_GameMode::RespawnPlayer(AController* Player)
{
    APlayerStart* Start = ChoosePlayerStart(Player);
    if (!Start)
    {
        DebugMessage(-1, 100.f, EDebugColor::Red,
                     "ADeathMatch_GameMode::RespawnPlayer respawnPosition == nullptr");
        return;
    }
    // The server moves nothing: the owning machine moves its own ship to the start.
    if (auto* PlayerController = Cast<ADeathMatch_PlayerController>(Player))
    {
        if (auto* PlayerState = Cast<ADefaultPlayerState>(PlayerController->PlayerState))
        {
            PlayerState->bAwaitingRespawnPlace = true;
        }
        PlayerController->RPC_Respawn(Start->GetActorLocation(), Start->GetActorRotation());
    }
}
