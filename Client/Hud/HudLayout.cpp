/*
 * Turns a machine's world into the plain FHudFrame that the painter draws. Build fills the frame
 * in steps, from what a watcher sees too (clock, scoreboard, ship markers) to what needs a local
 * player, and returns early for a spectator, a finished match or a dead pilot, so flight readouts
 * come last. Which ships get a box is decided by the aim test in UPlayerModuleTools, while where
 * each box lies comes from the drawn camera. Fields that a step does not reach keep their defaults
 * from FHudFrame.
 */
#include "Client/Hud/HudLayout.h"

#include "Client/Render/ViewCamera.h"
#include "Content/Controllers/KAZ_Player_Controller.h"
#include "Content/Ships/KAZ_Original_Controller.h"
#include "Game/Match/KillFeed.h"
#include "GameModes/DeathMatch_GameMode.h"
#include "GameModes/DeathMatch_GameState.h"
#include "GameModes/DefaultPlayerState.h"
#include "Tools/PlayerModuleTools.h"

#include "Core/MathUtility.h"
#include "World/World.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float LowOxygenShare = 0.25f;

// Rounds up, so a countdown still reads 1 while any part of its last second remains: 0.2 gives 1,
// 6.8 gives 7. Time already overrun gives 0 instead of a negative number.
int32 CeilSeconds(float Seconds)
{
    return std::max(0, static_cast<int32>(std::ceil(Seconds)));
}

void SetClock(const ADeathMatch_GameState* GameState, FHudFrame& Frame)
{
    // Without a game state the clock text stays empty, which the painter takes as no clock to
    // draw.
    if (!GameState)
    {
        return;
    }
    Frame.Clock = HudLayout::FormatClock(GameState->RemainingTime);
    switch (GameState->GetMatchState())
    {
    case MatchState::InProgress:
        Frame.ClockLabel = "";
        break;
    case MatchState::WaitingPostMatch:
    case MatchState::LeavingMap:
        Frame.ClockLabel = "Next map in";
        break;
    // Every state not listed above counts as warm-up, so a newly added state would get this label
    // too.
    default:
        Frame.ClockLabel = "Warm-up";
        break;
    }
}

// The screen rectangle of a player's published ship box, through the drawn camera.
bool ProjectBounds(const FViewCamera& Camera, const AABBData& Bounds, FHudBox& Box)
{
    // False until the first corner has been placed. That corner replaces the box's default zeros,
    // which would otherwise stretch every box to the top left of the screen.
    bool bAny = false;
    for (const FVector& Corner : UPlayerModuleTools::GetMeshBoundingBox(Bounds))
    {
        float X = 0.f;
        float Y = 0.f;
        if (!Camera.ToPixel(Corner, X, Y))
        {
            // One corner that cannot be projected drops the whole box. Min and Max may then be
            // half built, so the caller must not use the box after false.
            return false;
        }
        Box.Min = bAny ? FVector2D(std::min(Box.Min.X, X), std::min(Box.Min.Y, Y)) : FVector2D(X, Y);
        Box.Max = bAny ? FVector2D(std::max(Box.Max.X, X), std::max(Box.Max.Y, Y)) : FVector2D(X, Y);
        bAny = true;
    }
    return bAny;
}

// Marks ships at their actor location and needs no local player, so a watcher gets markers as
// well.
void AddMarkers(const UWorld& World, const FViewCamera& Camera, FHudFrame& Frame)
{
    for (const TWeakObjectPtr<APawn>& Each : World.GetPawnList())
    {
        const APawn* Ship = Each.Get();
        const auto* Player = Ship ? Cast<ADefaultPlayerState>(Ship->GetPlayerState()) : nullptr;
        // The null test must come first: Player is null when the weak pointer has lapsed, and the
        // tests after it read Ship and Player.
        if (!Player || Ship->bHidden || Ship->IsActorBeingDestroyed() || Player->m_IsSpectate ||
            Player->m_IsDead)
        {
            continue;
        }
        FHudMarker Marker;
        const float Right = Camera.GetProjection().HalfWidth * 2.f;
        const float Bottom = Camera.GetProjection().HalfHeight * 2.f;
        // A place can project to a pixel beyond the window, so the range is checked as well. Right
        // and bottom are exclusive: with a half width of 960, X 1919.5 is kept and 1920 is not.
        if (Camera.ToPixel(Ship->GetActorLocation(), Marker.At.X, Marker.At.Y) && Marker.At.X >= 0.f &&
            Marker.At.Y >= 0.f && Marker.At.X < Right && Marker.At.Y < Bottom)
        {
            Marker.PlayerId = Player->PlayerId;
            Marker.Name = Player->PlayerName.ToUtf8();
            Frame.Markers.push_back(std::move(Marker));
        }
    }
    // Sorting by id keeps the drawing order of overlapping markers independent of the order of the
    // pawn list.
    std::sort(Frame.Markers.begin(), Frame.Markers.end(),
              [](const FHudMarker& A, const FHudMarker& B) { return A.PlayerId < B.PlayerId; });
}

// Linear search by id; gives null for a missing game state or an unknown id, so callers must test
// the result. The player state stays owned by the world.
const ADefaultPlayerState* FindPlayer(const ADeathMatch_GameState* GameState, int32 PlayerId)
{
    if (!GameState)
    {
        return nullptr;
    }
    for (const APlayerState* Each : GameState->PlayerArray)
    {
        if (const auto* Player = Cast<ADefaultPlayerState>(Each); Player && Player->PlayerId == PlayerId)
        {
            return Player;
        }
    }
    return nullptr;
}

// Needs Inputs.Local to be set, which Build checks before calling. Leaving early keeps bFlying
// false, and the painter then draws neither crosshair nor readouts.
void AddFlight(const FHudInputs& Inputs, const ADeathMatch_GameState* GameState, FHudFrame& Frame)
{
    auto* Controller = const_cast<AKAZ_Player_Controller*>(Inputs.Local);
    AKAZ_Original_Controller* Ship = Controller->GetShip();
    const ADefaultPlayerState* Player = Controller->GetDefaultPlayerState();
    if (!Ship || !Player || !Inputs.Camera)
    {
        return;
    }
    Frame.bFlying = true;
    Frame.WeaponName = GetWeaponName(Ship->GetWeaponType());
    Frame.ShotsLeft = Ship->GetShotsLeft();
    Frame.Speed = Ship->GetSpeed();
    Frame.BoostSeconds = Ship->GetBoostSecondsLeft();
    // A tank size of zero reads as empty and avoids a division by zero. The low test below is
    // strict: 30 of 120 is 0.25 and not yet low, 29 of 120 is.
    Frame.Oxygen =
        Player->m_MaxOxygen > 0.f ? std::clamp(Player->m_Oxygen / Player->m_MaxOxygen, 0.f, 1.f) : 0.f;
    Frame.bOxygenLow = Frame.Oxygen < LowOxygenShare;
    Frame.bOutOfBounds = Player->m_IsOutOfBound;
    // Filled in even while the ship is inside the arena; bOutOfBounds tells the painter whether to
    // show it.
    Frame.OutOfBoundsSeconds =
        CeilSeconds(ADeathMatch_GameMode::OutOfBoundGraceSeconds - Player->m_TimeOnOutOfBound);
    if (Frame.bOutOfBounds)
    {
        // The world's origin is taken as the arena's centre.
        Frame.WayBack = HudLayout::WayBackOnScreen(Inputs.Camera->GetProjection(), FVector::ZeroVector);
    }

    // The aim test gets its viewport from the controller, not from the drawn camera. It chooses
    // the ships; ProjectBounds then places their boxes through Inputs.Camera.
    int32 Width = 0;
    int32 Height = 0;
    Controller->GetViewportSize(Width, Height);
    ProjectionData Projection;
    Projection.m_ViewportSize = FVector2D(static_cast<float>(Width), static_cast<float>(Height));
    Projection.m_Resolution = Projection.m_ViewportSize;
    for (const PlayerInfoForHUD& Info :
         UPlayerModuleTools::GetPlayerInfosForHUD(Ship, Controller, Projection))
    {
        FHudBox Box;
        Box.PlayerId = Info.PlayerId;
        Box.Name = Info.PlayerName.ToUtf8();
        // The clamp keeps a negative squared distance from turning into NaN.
        Box.Distance = std::sqrt(std::max(Info.DistanceSquared, 0.f));
        const ADefaultPlayerState* Aimed = FindPlayer(GameState, Info.PlayerId);
        // A listed ship gets no box when its player state is gone or a corner of its bounds cannot
        // be projected.
        if (Aimed && ProjectBounds(*Inputs.Camera, Aimed->m_MeshBounds, Box))
        {
            Frame.Boxes.push_back(Box);
        }
    }
    Frame.bPlasmaCarried = Ship->GetWeaponType() == 1;
    if (Frame.bPlasmaCarried && GameState)
    {
        TArray<ADefaultPlayerState*> Candidates;
        for (APlayerState* Each : GameState->PlayerArray)
        {
            if (auto* Candidate = Cast<ADefaultPlayerState>(Each))
            {
                Candidates.Add(Candidate);
            }
        }
        // The target is picked from all player states, not from the boxes, so its id can be set
        // while no box carries the mark.
        Frame.PlasmaTargetId =
            UPlayerModuleTools::GetPlasmaTargetId(Player->PlayerId, Candidates, Ship, Controller, Projection);
        for (FHudBox& Box : Frame.Boxes)
        {
            Box.bPlasmaTarget = Box.PlayerId == Frame.PlasmaTargetId;
        }
    }
}
} // namespace

namespace HudLayout
{
// Minutes are not folded into hours: 299 gives 04:59 and 3725 gives 62:05. Even the largest int32
// needs 11 characters, so the buffer is big enough.
std::string FormatClock(int32 Seconds)
{
    Seconds = std::max(Seconds, 0);
    char Text[16];
    std::snprintf(Text, sizeof(Text), "%02d:%02d", Seconds / 60, Seconds % 60);
    return Text;
}

// Uses the sideways offset without a perspective divide, so the direction is not mirrored for a
// place behind the camera. An offset of 30 right and 40 up has length 50 and gives (0.6, -0.8); Y
// is negated because screen Y grows downwards.
FVector2D WayBackOnScreen(const FScreenProjection& Camera, const FVector& Place)
{
    const FVector Offset = Place - Camera.ViewLocation;
    const float Across = (Offset | Camera.Right);
    const float Down = -(Offset | Camera.Up);
    const float Length = std::sqrt(Across * Across + Down * Down);
    // Close to the view axis the direction would be unstable. The limit grows with distance: at
    // 10000 units, a sideways offset below 10 counts as on the axis. The floor of 1 also covers a
    // place at the camera itself, which yields zero.
    if (Length < 1e-3f * std::max(Offset.Size(), 1.f))
    {
        return FVector2D(0.f, (Offset | Camera.Forward) >= 0.f ? 0.f : 1.f);
    }
    return FVector2D(Across / Length, Down / Length);
}

// Lines A, B, A come out as B, then A with a count of 2. Each text and colour pair is in Merged at
// most once, so finding the first match is enough.
std::vector<FShownDebugLine> MergeRepeatedDebugLines(const std::vector<FShownDebugLine>& Lines)
{
    std::vector<FShownDebugLine> Merged;
    for (const FShownDebugLine& Line : Lines)
    {
        const auto Same = std::find_if(Merged.begin(), Merged.end(),
                                       [&Line](const FShownDebugLine& Shown)
                                       { return Shown.Color == Line.Color && Shown.Text == Line.Text; });
        FShownDebugLine Joined = Line;
        if (Same != Merged.end())
        {
            // Adding the counts, rather than one, keeps lines that arrive with a count above 1
            // correct. It must happen before the erase, which invalidates Same.
            Joined.Repeats += Same->Repeats;
            Merged.erase(Same);
        }
        Merged.push_back(std::move(Joined));
    }
    return Merged;
}

FScoreboard Standing(const UWorld& World)
{
    TArray<FScoreboardEntry> Entries;
    if (const AGameState* GameState = World.GetGameState<AGameState>())
    {
        for (const APlayerState* Each : GameState->PlayerArray)
        {
            if (const auto* Player = Cast<ADefaultPlayerState>(Each))
            {
                Entries.Add({Player->PlayerId, Player->PlayerName, Player->m_Kill, Player->m_Death,
                             Player->Score, Player->m_IsSpectate});
            }
        }
    }
    // The board receives its entries in id order, whatever order the game state lists them in.
    // Without a game state it is built from no entries.
    std::sort(Entries.begin(), Entries.end(),
              [](const FScoreboardEntry& A, const FScoreboardEntry& B) { return A.PlayerId < B.PlayerId; });
    return FScoreboard(Entries);
}

// The order of the early returns matters: spectating wins over match over, and match over wins
// over death.
FHudFrame Build(const FHudInputs& Inputs)
{
    FHudFrame Frame;
    if (Inputs.Camera)
    {
        Frame.ScreenCentre =
            FVector2D(Inputs.Camera->GetProjection().HalfWidth, Inputs.Camera->GetProjection().HalfHeight);
    }
    Frame.CrosshairRadius = UPlayerModuleTools::CrosshairRadius;
    if (!Inputs.World)
    {
        return Frame;
    }
    const auto* GameState = Inputs.World->GetGameState<ADeathMatch_GameState>();
    SetClock(GameState, Frame);
    // GameState is null if the world has none of this type; the match then counts as not over, and
    // the flag guards the read of RemainingTime below.
    Frame.bMatchOver = GameState && GameState->HasMatchEnded();
    if (Frame.bMatchOver)
    {
        Frame.NextMapSeconds = GameState->RemainingTime;
    }
    Frame.bScoreboard = Inputs.bScoreboardHeld || Frame.bMatchOver;
    if (Frame.bScoreboard)
    {
        Frame.Scoreboard = Standing(*Inputs.World);
    }
    if (Inputs.bMarkShips && Inputs.Camera)
    {
        AddMarkers(*Inputs.World, *Inputs.Camera, Frame);
    }
    if (!Inputs.Local)
    {
        return Frame;
    }
    const ADefaultPlayerState* Player = Inputs.Local->GetDefaultPlayerState();
    if (Player && Player->m_IsSpectate)
    {
        Frame.bSpectating = true;
        return Frame;
    }
    // Once the match is over the board and its countdown say it all: no flight, and no respawn that
    // will not come for a ship that died at the end.
    if (Frame.bMatchOver)
    {
        return Frame;
    }
    // Either sign of death is enough, so a ship that is down stops the flight readouts even before
    // the player state says dead.
    if (Player && (Player->m_IsDead || Inputs.Local->IsShipDown()))
    {
        Frame.bDead = true;
        Frame.RespawnSeconds = CeilSeconds(Player->m_TimerRespawn);
        return Frame;
    }
    AddFlight(Inputs, GameState, Frame);
    return Frame;
}
} // namespace HudLayout
