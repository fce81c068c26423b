#include "Game/Match/SuicideCause.h"

#include "Framework/Controller.h"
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
} // namespace

ESuicideCause FindSuicideCause(const UWorld& ServerWorld, int32 VictimId)
{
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
