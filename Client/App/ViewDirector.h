#pragma once
// FViewDirector: where the window's camera is. Flying, it is exactly the person's controller's camera
// (first person from the cockpit, the camera the HUD projects with). Watching, or spectating, it follows
// one player's ship from behind (next and previous player keys) or flies freely (the free camera key,
// then W/S ahead and back, A/D sideways, the mouse to look), or circles the whole arena from outside
// (the overview key: the belt, the stations and every ship in one picture).

#include "Client/Input/InputState.h"
#include "Framework/ScreenProjection.h"

#include <string>

class AKAZ_Player_Controller;
class APawn;
class UWorld;

class FViewDirector
{
public:
    static constexpr float FollowDistance = 2600.f;
    static constexpr float FollowHeight = 700.f;
    static constexpr float FreeSpeed = 9000.f;
    // The overview's distance from the arena's centre (the whole boundary sphere fits the picture
    // at 16:9), its height above the belt's plane in degrees,
    // and its turn around the centre in degrees per second of the match.
    static constexpr float OverviewDistance = 115000.f;
    static constexpr float OverviewElevation = 32.f;
    static constexpr float OverviewTurnRate = 4.f;

    // Takes the frame's keys for following and the free camera (watching only).
    void HandleInput(const FInputState& Input, double FrameSeconds, bool bWatching);

    // The camera for this frame at the window's size. Person: the person's controller on World's machine
    // (null when watching). Call with that machine's context current.
    FScreenProjection Choose(const UWorld& World, const AKAZ_Player_Controller* Person, int32 Width,
                             int32 Height);

    // The followed player's name, "(down)" after it while their ship waits for its respawn (empty when
    // flying or free).
    const std::string& GetFollowedName() const { return FollowedName; }
    // Where the followed ship was at the last choice; false when none was followed.
    bool GetFollowedLocation(FVector& OutLocation) const
    {
        OutLocation = FollowedLocation;
        return !FollowedName.empty();
    }
    bool IsFree() const { return bFree; }
    bool IsOverview() const { return bOverview; }
    void SetOverview(bool bOn) { bOverview = bOn; }

    // The overview camera at a world time: on its circle around the centre, looking at it.
    static FScreenProjection MakeOverview(double WorldSeconds, int32 Width, int32 Height);

    // The camera at a view point with the game's field of view.
    static FScreenProjection MakeProjection(const FVector& Location, const FQuat& Rotation, int32 Width,
                                            int32 Height);

private:
    const APawn* FindFollowed(const UWorld& World);

    int32 FollowIndex = 0;
    bool bFree = false;
    bool bOverview = false;
    bool bFreePlaced = false;
    FVector FreeLocation = FVector::ZeroVector;
    float FreeYaw = 0.f;
    float FreePitch = 0.f;
    std::string FollowedName;
    FVector FollowedLocation = FVector::ZeroVector;
};
