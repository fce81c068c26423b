/*
 * Decides where the window's camera stands each frame. HandleInput turns key presses into state
 * (the index of the ship to follow, the free and overview flags, the free camera's pose), and
 * Choose reads that state to build one projection. The order of the tests in Choose is the
 * priority: a playing person's own camera, then the overview, then a followed ship, then the free
 * camera. Following a ship also rewrites the free camera's pose, so both modes share it.
 */
#include "Client/App/ViewDirector.h"

#include "Content/Controllers/KAZ_Player_Controller.h"
#include "GameModes/DefaultPlayerState.h"

#include "Core/MathUtility.h"
#include "Framework/Pawn.h"
#include "World/World.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// The ships of the world that fly, by player id (the order next and previous walk).
std::vector<const APawn*> FlyingShips(const UWorld& World)
{
    std::vector<const APawn*> Ships;
    for (const TWeakObjectPtr<APawn>& Each : World.GetPawnList())
    {
        const APawn* Pawn = Each.Get();
        const auto* Player = Pawn ? Cast<ADefaultPlayerState>(Pawn->GetPlayerState()) : nullptr;
        if (Pawn && !Pawn->IsActorBeingDestroyed() && Player && !Player->m_IsSpectate)
        {
            Ships.push_back(Pawn);
        }
    }
    // The comparison reads the player state unchecked because the loop above kept only pawns that
    // have one. The order matters: FollowIndex is a position in this list, not a player id.
    std::sort(Ships.begin(), Ships.end(),
              [](const APawn* A, const APawn* B)
              { return A->GetPlayerState()->PlayerId < B->GetPlayerState()->PlayerId; });
    return Ships;
}
} // namespace

FScreenProjection FViewDirector::MakeProjection(const FVector& Location, const FQuat& Rotation, int32 Width,
                                                int32 Height)
{
    FScreenProjection Projection;
    Projection.ViewLocation = Location;
    Projection.SetViewRotation(Rotation);
    Projection.HalfWidth = static_cast<float>(Width) * 0.5f;
    Projection.HalfHeight = static_cast<float>(Height) * 0.5f;
    // Pixels per unit of tangent, taken from half the width, so the field of view is horizontal:
    // if it were 90 degrees, a window 1920 wide would get 960.
    Projection.Scale =
        Projection.HalfWidth / std::tan(FMath::DegreesToRadians(APlayerController::DefaultFOV * 0.5f));
    return Projection;
}

FScreenProjection FViewDirector::MakeOverview(double WorldSeconds, int32 Width, int32 Height)
{
    // Reduced in double before narrowing to float, so a long match keeps its precision. After 100
    // seconds the turn is 400 degrees, which becomes 40.
    const float Yaw = static_cast<float>(std::fmod(WorldSeconds * OverviewTurnRate, 360.0));
    // Looking at the centre from the circle: pitched down by the elevation, facing back along the yaw.
    const FQuat Rotation(FRotator(-OverviewElevation, Yaw, 0.f));
    return MakeProjection(-Rotation.GetForwardVector() * OverviewDistance, Rotation, Width, Height);
}

void FViewDirector::HandleInput(const FInputState& Input, double FrameSeconds, bool bWatching)
{
    if (Input.WasPressed(EGameKey::NextPlayer))
    {
        ++FollowIndex;
        bFree = false;
        bOverview = false;
    }
    if (Input.WasPressed(EGameKey::PreviousPlayer))
    {
        --FollowIndex;
        bFree = false;
        bOverview = false;
    }
    if (bWatching && Input.WasPressed(EGameKey::FreeCamera))
    {
        bFree = !bFree;
        bOverview = false;
    }
    if (bWatching && Input.WasPressed(EGameKey::Overview))
    {
        bOverview = !bOverview;
    }
    // Under the overview the free camera stands still, so closing the overview finds it where it
    // was.
    if (!bFree || bOverview)
    {
        return;
    }
    const float Seconds = static_cast<float>(FrameSeconds);
    // 100 units of mouse movement turn 15 degrees. Yaw wraps around, while pitch stops one degree
    // short of straight up or down.
    FreeYaw = FMath::NormalizeAxis(FreeYaw + Input.MouseX * 0.15f);
    FreePitch = std::clamp(FreePitch - Input.MouseY * 0.15f, -89.f, 89.f);
    const FQuat Rotation(FRotator(FreePitch, FreeYaw, 0.f));
    FVector Move = FVector::ZeroVector;
    Move += Rotation.GetForwardVector() *
            ((Input.IsHeld(EGameKey::SpeedUp) ? 1.f : 0.f) - (Input.IsHeld(EGameKey::SlowDown) ? 1.f : 0.f));
    Move += Rotation.GetRightVector() * ((Input.IsHeld(EGameKey::TurnRight) ? 1.f : 0.f) -
                                         (Input.IsHeld(EGameKey::TurnLeft) ? 1.f : 0.f));
    FreeLocation += Move * (FreeSpeed * Seconds);
}

const APawn* FViewDirector::FindFollowed(const UWorld& World)
{
    const std::vector<const APawn*> Ships = FlyingShips(World);
    if (Ships.empty())
    {
        return nullptr;
    }
    const int32 Count = static_cast<int32>(Ships.size());
    // HandleInput lets the index run past either end because the number of ships is known only
    // here. The added Count handles negatives: with 3 ships, -1 becomes 2 and 3 becomes 0.
    FollowIndex = ((FollowIndex % Count) + Count) % Count;
    return Ships[FollowIndex];
}

FScreenProjection FViewDirector::Choose(const UWorld& World, const AKAZ_Player_Controller* Person,
                                        int32 Width, int32 Height)
{
    // Cleared first so that every path but following reports no name, which is also how
    // GetFollowedLocation knows to return false.
    FollowedName.clear();
    if (Person)
    {
        const auto* Player = Person->GetDefaultPlayerState();
        if (!Player || !Player->m_IsSpectate)
        {
            // The person's own camera, exactly as the HUD's projections see it.
            return Person->GetScreenProjection();
        }
    }
    if (bOverview)
    {
        return MakeOverview(World.GetTimeSecondsPrecise(), Width, Height);
    }
    const APawn* Followed = bFree ? nullptr : FindFollowed(World);
    if (Followed)
    {
        const FQuat Rotation = Followed->GetActorQuat();
        const FVector Location = Followed->GetActorLocation() - Rotation.GetForwardVector() * FollowDistance +
                                 Rotation.GetUpVector() * FollowHeight;
        FollowedName = Followed->GetPlayerState()->PlayerName.ToUtf8();
        FollowedLocation = Followed->GetActorLocation();
        // A dead pilot's ship waits hidden where it fell until the respawn.
        if (Followed->bHidden)
        {
            FollowedName += " (down)";
        }
        // Placed where the following camera was, so the free camera starts from there.
        FreeLocation = Location;
        // Roll is dropped here: the following camera banks with the ship, the free camera stays
        // level.
        const FRotator Angles = Rotation.Rotator();
        FreeYaw = Angles.Yaw;
        FreePitch = Angles.Pitch;
        bFreePlaced = true;
        return MakeProjection(Location, Rotation, Width, Height);
    }
    // Reached in free mode or when no ship flies. The default pose is used only if no ship was
    // ever followed.
    if (!bFreePlaced)
    {
        FreeLocation = FVector(-30000.f, 0.f, 8000.f);
        FreePitch = -10.f;
        bFreePlaced = true;
    }
    return MakeProjection(FreeLocation, FQuat(FRotator(FreePitch, FreeYaw, 0.f)), Width, Height);
}
