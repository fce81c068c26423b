#include "Game/Match/SuicideCause.h"

#include "Framework/Controller.h"
#include "Framework/GameState.h"
#include "Framework/Pawn.h"
#include "GameModes/DeathMatch_GameMode.h"
#include "GameModes/DefaultPlayerState.h"
#include "World/World.h"

namespace
{
bool IsOutsideArena(const APawn& Pawn)
{
    const FVector Location = Pawn.GetActorLocation();
    const float DistanceSquared = Location.X * Location.X + Location.Y * Location.Y + Location.Z * Location.Z;
    return DistanceSquared > ADeathMatch_GameMode::ArenaRadiusSquared;
}

// A client has only the victim's record as the server last sent it: the announcement comes before the
// properties that the same update changed. A ship whose grace ran out still shows its out-of-bounds flag,
// with its time outside at the grace's end (a ship that suffocates outside shows less, unless it dies in
// the grace's last half second); one that suffocated shows no oxygen.
ESuicideCause FindSuicideCauseOnClient(const UWorld& World, int32 VictimId)
{
    constexpr float GraceEnd = ADeathMatch_GameMode::OutOfBoundGraceSeconds - 0.5f;
    const AGameState* GameState = World.GetGameState();
    if (!GameState)
    {
        return ESuicideCause::Unknown;
    }
    for (const APlayerState* Entry : GameState->PlayerArray)
    {
        const auto* Player = Cast<ADefaultPlayerState>(Entry);
        if (!Player || Player->PlayerId != VictimId)
        {
            continue;
        }
        if (Player->m_IsOutOfBound && Player->m_TimeOnOutOfBound >= GraceEnd)
        {
            return ESuicideCause::LeftArena;
        }
        return Player->m_Oxygen == 0.f ? ESuicideCause::OutOfOxygen : ESuicideCause::Unknown;
    }
    return ESuicideCause::Unknown;
}
} // namespace

ESuicideCause FindSuicideCause(const UWorld& World, int32 VictimId)
{
    if (!World.IsServer())
    {
        return FindSuicideCauseOnClient(World, VictimId);
    }
    const UWorld& ServerWorld = World;
    for (const TWeakObjectPtr<AController>& Entry : ServerWorld.GetControllerList())
    {
        const AController* Controller = Entry.Get();
        const auto* Player = Controller ? Cast<ADefaultPlayerState>(Controller->PlayerState.Get()) : nullptr;
        if (!Player || Player->PlayerId != VictimId)
        {
            continue;
        }
        // Still within its grace, a ship outside is flagged; past it the flag is cleared as it dies.
        const APawn* Pawn = Controller->GetPawn();
        if (Pawn && !Player->m_IsOutOfBound && IsOutsideArena(*Pawn))
        {
            return ESuicideCause::LeftArena;
        }
        if (Player->m_Oxygen == 0.f)
        {
            return ESuicideCause::OutOfOxygen;
        }
        return ESuicideCause::Unknown;
    }
    return ESuicideCause::Unknown;
}
