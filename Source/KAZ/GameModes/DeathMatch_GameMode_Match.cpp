// ADeathMatch_GameMode: the running match on the server: warm-up, match clock, start, per-frame update,
// kill crediting and the end of the match.

#include "Core/Log.h"
#include "Framework/Pawn.h"
#include "GameModes/DeathMatch_GameMode.h"
#include "GameModes/DeathMatch_GameState.h"
#include "GameModes/DeathMatch_PlayerController.h"
#include "GameModes/DefaultPlayerState.h"
#include "World/World.h"

namespace
{
// The squared distance from the world origin is compared with the squared radius, which spares a
// square root. Z counts too, so the arena is a sphere, and a pawn exactly on its surface is still
// inside.
bool IsOutsideArena(const APawn& Pawn)
{
    const FVector Location = Pawn.GetActorLocation();
    const float DistanceSquared = Location.X * Location.X + Location.Y * Location.Y + Location.Z * Location.Z;
    return DistanceSquared > ADeathMatch_GameMode::ArenaRadiusSquared;
}
} // namespace

void ADeathMatch_GameMode::HandleMatchIsWaitingToStart()
{
    // Replaces the engine's handling: the warm-up is counted by the match clock.
    auto* DeathMatchGameState = GetGameState<ADeathMatch_GameState>();
    // The test for 0 leaves a clock that is already counting alone, so a repeated call cannot
    // start the warm-up over.
    if (bDelayedStart && DeathMatchGameState && DeathMatchGameState->RemainingTime == 0 && WarmupTime > 0)
    {
        DeathMatchGameState->RemainingTime = WarmupTime;
        KAZ_LOG("ADeathMatch_GameMode::HandleMatchIsWaitingToStart Set WarmupTime ok");
    }
}

// Each call takes one unit off the clock, and only the step from 1 to 0 acts on the match state.
// With RemainingTime at 2, the first call leaves 1 and returns, the second reaches 0 and goes on
// to the switch.
void ADeathMatch_GameMode::OnMatchTimer()
{
    auto* DeathMatchGameState = GetGameState<ADeathMatch_GameState>();
    // A clock at 0 is stopped. Without this test the decrement would give -1, which is not above
    // 0, and the transition below would run again on every call.
    if (!DeathMatchGameState || DeathMatchGameState->RemainingTime < 1)
    {
        return;
    }
    if (--DeathMatchGameState->RemainingTime > 0)
    {
        return;
    }
    // The clock stands at 0 here and stays idle until the next phase writes its own length:
    // HandleMatchHasStarted sets RoundTime, FinishMatch sets TimeBetweenMatches.
    switch (GetMatchState())
    {
    case MatchState::WaitingToStart:
        StartMatch();
        break;
    case MatchState::InProgress:
        FinishMatch();
        break;
    case MatchState::WaitingPostMatch:
    {
        const TArray<TWeakObjectPtr<AController>>& Controllers = GetWorld()->GetControllerList();
        for (int32 Index = 0; Index < Controllers.Num(); ++Index)
        {
            if (auto* PlayerController = Cast<ADeathMatch_PlayerController>(Controllers[Index]))
            {
                // The level change is announced to every deathmatch controller before RestartGame
                // is called.
                PlayerController->RPC_GameChangeLevel();
            }
        }
        RestartGame();
        break;
    }
    default:
        break;
    }
}

void ADeathMatch_GameMode::HandleMatchHasStarted()
{
    KAZ_LOG("ADeathMatch_GameMode::HandleMatchHasStarted");
    Super::HandleMatchHasStarted();
    if (auto* DeathMatchGameState = GetGameState<ADeathMatch_GameState>())
    {
        // Assigned, not added, so warm-up time left over from an earlier start does not lengthen
        // the round.
        DeathMatchGameState->RemainingTime = RoundTime;
    }

    const TArray<TWeakObjectPtr<AController>>& Controllers = GetWorld()->GetControllerList();
    for (int32 Index = 0; Index < Controllers.Num(); ++Index)
    {
        auto* Controller = Cast<APlayerController>(Controllers[Index]);
        if (!Controller)
        {
            continue;
        }
        // The two casts are independent: a player controller of another class gets no
        // RPC_GameStart, yet its player state is still initialized below.
        if (auto* PlayerController = Cast<ADeathMatch_PlayerController>(Controller))
        {
            PlayerController->RPC_GameStart();
            KAZ_LOG("ADeathMatch_GameMode::HandleMatchHasStarted RPC_GameStart");
        }
        else
        {
            KAZ_LOG("ADeathMatch_GameMode::HandleMatchHasStarted PlayerController == nullptr");
        }
        if (auto* PlayerState = Cast<ADefaultPlayerState>(Controller->PlayerState))
        {
            PlayerState->Initialize();
            KAZ_LOG("ADeathMatch_GameMode::HandleMatchHasStarted PlayerState->Initialize()");
        }
        else
        {
            KAZ_LOG(
                "ADeathMatch_GameMode::HandleMatchHasStarted APlayerController->PlayerState() == nullptr");
        }
    }
}

void ADeathMatch_GameMode::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    Update(DeltaSeconds);
}

// Deaths are only collected during the walk over the controllers and credited after it. Two
// players who kill each other in the same frame therefore both get their kill, and reaching the
// kill limit cannot end the match while later players are still unprocessed.
void ADeathMatch_GameMode::Update(float DeltaSeconds)
{
    // This also stops the respawn countdown once the match is over, so players whom FinishMatch
    // marks as dead are not respawned from here.
    if (!IsMatchInProgress())
    {
        return;
    }
    FKillsThisUpdate Kills;
    // Indexed: a call made here may add to the list, never remove from it before the frame ends.
    const TArray<TWeakObjectPtr<AController>>& Controllers = GetWorld()->GetControllerList();
    for (int32 Index = 0; Index < Controllers.Num(); ++Index)
    {
        AController* Controller = Controllers[Index].Get();
        auto* PlayerState = Controller ? Cast<ADefaultPlayerState>(Controller->PlayerState) : nullptr;
        if (!PlayerState || PlayerState->m_IsSpectate)
        {
            continue;
        }
        // May be null for a controller of another class. Bounds, oxygen and death still apply to
        // it; the helpers test the pointer before each notification.
        auto* PlayerController = Cast<ADeathMatch_PlayerController>(Controller);

        // Must come before the health tests, because it can set m_Health to 0 and that death is
        // then handled further down in the same pass.
        UpdateBounds(*Controller, *PlayerState, PlayerController, DeltaSeconds);
        if (PlayerState->m_IsDead)
        {
            // The respawn countdown starts with the update after the death.
            PlayerState->m_TimerRespawn -= DeltaSeconds;
            if (PlayerState->m_TimerRespawn <= 0.f)
            {
                PlayerState->m_IsDead = false;
                KAZ_LOG("ADeathMatch_GameMode::Update Player = %s, Player Respawn", PlayerState->PlayerName);
                RespawnPlayer(Controller);
            }
            // A dead player can still have a health of 0; going on would count the same death
            // again in every update.
            continue;
        }

        // The exact comparison with 0 works because the drain below and UpdateBounds both write a
        // plain 0 when they kill.
        if (PlayerState->m_Health != 0.f)
        {
            if (PlayerState->m_Oxygen == 0.f)
            {
                PlayerState->m_TimerNoOxygen += DeltaSeconds;
                // A tenth of the maximum is lost per second, so full health lasts about ten
                // seconds. With m_MaxHealth 200 and a frame of 0.05 s the loss is 200 * 0.1 * 0.05
                // = 1.
                PlayerState->m_Health -= PlayerState->m_MaxHealth * 0.1f * DeltaSeconds;
                // Only a subtraction that overshoots is the void's kill; landing on 0 keeps the shooter.
                if (PlayerState->m_Health < 0.f)
                {
                    PlayerState->m_Health = 0.f;
                    PlayerState->m_LastShootingEnemyId = -1;
                }
            }
            else
            {
                PlayerState->m_TimerNoOxygen = 0.f;
            }
        }

        if (PlayerState->m_Health == 0.f)
        {
            UpdateDeath(*PlayerState, PlayerController, Kills);
        }
    }

    if (CreditKills(Kills))
    {
        FinishMatch();
    }
}

// The first update outside only raises the flag and the warning; time is added from the next one
// on. The limit must be exceeded, not just met: were the grace 5 s and each frame 0.5 s, the tenth
// counted frame would reach 5.0 and change nothing, and the eleventh would kill.
void ADeathMatch_GameMode::UpdateBounds(AController& Controller, ADefaultPlayerState& PlayerState,
                                        ADeathMatch_PlayerController* PlayerController, float DeltaSeconds)
{
    const APawn* Pawn = Controller.GetPawn();
    if (PlayerState.m_IsDead || !Pawn)
    {
        return;
    }
    const bool bOutside = IsOutsideArena(*Pawn);
    // RespawnPlayer sets this flag and leaves the move to the owning machine, so the server may
    // still see the ship where it died. Until it is first seen inside, being outside is ignored;
    // otherwise a fresh respawn could be warned for its old position.
    if (PlayerState.bAwaitingRespawnPlace)
    {
        if (bOutside)
        {
            return;
        }
        PlayerState.bAwaitingRespawnPlace = false;
    }
    if (bOutside && !PlayerState.m_IsOutOfBound)
    {
        PlayerState.m_IsOutOfBound = true;
        KAZ_LOG("ADeathMatch_GameMode::Update Player = %s, OutOfBound", PlayerState.PlayerName);
        if (PlayerController)
        {
            PlayerController->RPC_OutOfBound();
        }
    }
    else if (bOutside)
    {
        PlayerState.m_TimeOnOutOfBound += DeltaSeconds;
        if (PlayerState.m_TimeOnOutOfBound > OutOfBoundGraceSeconds)
        {
            // The grace is over: the warning ends and the ship dies in this same update.
            PlayerState.m_IsOutOfBound = false;
            // With the flag already lowered, UpdateDeath finds no stay outside to end and does not
            // send RPC_InBound a second time.
            PlayerState.m_TimeOnOutOfBound = 0.f;
            PlayerState.m_Health = 0.f;
            PlayerState.m_LastShootingEnemyId = -1;
            if (PlayerController)
            {
                PlayerController->RPC_InBound();
            }
        }
    }
    else if (PlayerState.m_IsOutOfBound)
    {
        // Coming back clears the time as well, so separate short trips outside do not add up.
        PlayerState.m_IsOutOfBound = false;
        PlayerState.m_TimeOnOutOfBound = 0.f;
        KAZ_LOG("ADeathMatch_GameMode::Update Player = %s, InBound", PlayerState.PlayerName);
        if (PlayerController)
        {
            PlayerController->RPC_InBound();
        }
    }
}

// Setting m_IsDead here sends later updates into the respawn branch, so one death is counted once.
// The killer's score is not touched; the id only goes into Kills for CreditKills.
void ADeathMatch_GameMode::UpdateDeath(ADefaultPlayerState& PlayerState,
                                       ADeathMatch_PlayerController* PlayerController,
                                       FKillsThisUpdate& Kills)
{
    // A death ends any stay outside: the grace starts again from nothing after the respawn.
    const bool bWasOutOfBound = PlayerState.m_IsOutOfBound;
    // The old value was saved first because a player shot while outside still has the warning
    // showing and needs RPC_InBound to end it.
    PlayerState.m_IsOutOfBound = false;
    PlayerState.m_TimeOnOutOfBound = 0.f;
    if (bWasOutOfBound && PlayerController)
    {
        PlayerController->RPC_InBound();
    }

    ++PlayerState.m_Death;
    PlayerState.m_IsDead = true;
    PlayerState.m_TimerRespawn = RespawnDelaySeconds;
    PlayerState.Score += static_cast<float>(DeathScore);
    KAZ_LOG("ADeathMatch_GameMode::Update Player = %s, Player Dead, Death = %i", PlayerState.PlayerName,
            PlayerState.m_Death);

    auto* DeathMatchGameState = GetGameState<ADeathMatch_GameState>();
    const int32 KillerId = PlayerState.m_LastShootingEnemyId;
    // An id of -1 means nobody shot: no kill is noted, and the weapon type -1 in the message is
    // what the game state turns into its last event argument.
    if (KillerId == -1)
    {
        if (DeathMatchGameState)
        {
            DeathMatchGameState->RPC_KillMessage(-1, FString(), PlayerState.PlayerId, PlayerState.PlayerName,
                                                 -1);
        }
    }
    else
    {
        Kills.Add(KillerId);
        if (DeathMatchGameState)
        {
            DeathMatchGameState->RPC_KillMessage(KillerId, GetPlayerNameById(KillerId), PlayerState.PlayerId,
                                                 PlayerState.PlayerName,
                                                 PlayerState.m_LastShootingEnemyWeaponType);
        }
    }

    if (PlayerController)
    {
        // Notified last, so whatever runs on the server from here already finds the death count,
        // flag and timer set.
        PlayerController->EventServerDie();
        PlayerController->RPC_Die();
    }
}

// Killers are looked up by id in the current player list. One who is no longer listed matches
// nobody, and the kill is dropped without effect on the other entries.
bool ADeathMatch_GameMode::CreditKills(const FKillsThisUpdate& Kills)
{
    const AGameState* State = GameState.Get();
    if (!State)
    {
        return false;
    }
    bool bKillLimitReached = false;
    for (const FKillsThisUpdate::FEntry& Entry : Kills)
    {
        for (APlayerState* Candidate : State->PlayerArray)
        {
            auto* Killer = Cast<ADefaultPlayerState>(Candidate);
            if (!Killer || Killer->PlayerId != Entry.KillerId)
            {
                continue;
            }
            Killer->m_Kill += Entry.Kills;
            // Widening one factor to 64 bits makes the multiplication run in 64 bits before the
            // result becomes a float.
            Killer->Score += static_cast<float>(static_cast<int64>(Entry.Kills) * KillScore);
            KAZ_LOG("ADeathMatch_GameMode::Update Player = %s, Player Add Kill, Kill = %i",
                    Killer->PlayerName, Killer->m_Kill);
            // A NumberMaxOfKills of 0 switches the kill limit off.
            if (NumberMaxOfKills != 0 && Killer->m_Kill == NumberMaxOfKills)
            {
                // Only noted, not returned at once, so the remaining killers of this update still
                // get their credit.
                bKillLimitReached = true;
            }
            break;
        }
    }
    return bKillLimitReached;
}

// Reached from both the clock and the kill limit. The guard makes a call outside a running match
// do nothing, so the pause after the match is not set anew.
void ADeathMatch_GameMode::FinishMatch()
{
    if (!IsMatchInProgress())
    {
        KAZ_LOG("ADeathMatch_GameMode::FinishMatch !IsMatchInProgress()");
        return;
    }
    EndMatch();

    const TArray<TWeakObjectPtr<AController>>& Controllers = GetWorld()->GetControllerList();
    for (int32 Index = 0; Index < Controllers.Num(); ++Index)
    {
        AController* Controller = Controllers[Index].Get();
        if (auto* PlayerController = Cast<ADeathMatch_PlayerController>(Controller))
        {
            PlayerController->RPC_GameTerminate();
        }
        if (auto* PlayerState = Controller ? Cast<ADefaultPlayerState>(Controller->PlayerState) : nullptr)
        {
            // This freezes the player and is no counted death: m_Death and Score stay as they are.
            PlayerState->m_IsDead = true;
            PlayerState->m_IsOutOfBound = false;
            PlayerState->m_CanMove = false;
            PlayerState->m_CanFire = false;
        }
    }

    if (auto* DeathMatchGameState = GetGameState<ADeathMatch_GameState>())
    {
        DeathMatchGameState->RemainingTime = TimeBetweenMatches;
    }
    KAZ_LOG("ADeathMatch_GameMode::FinishMatch ok");
}

// Returns an empty string for an id that is not in the list, such as that of a killer who left
// before the victim died.
FString ADeathMatch_GameMode::GetPlayerNameById(int32 PlayerId) const
{
    if (const AGameState* State = GameState.Get())
    {
        for (const APlayerState* PlayerState : State->PlayerArray)
        {
            if (PlayerState && PlayerState->PlayerId == PlayerId)
            {
                return PlayerState->PlayerName;
            }
        }
    }
    return FString();
}
