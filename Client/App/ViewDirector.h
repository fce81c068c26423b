#pragma once
// FViewDirector: where the window's camera is. Flying, it is exactly the person's controller's camera
// (first person from the cockpit, the camera the HUD projects with). Watching, or spectating, it follows
// one player's ship from behind (next and previous player keys) or flies freely (the free camera key,
// then W/S ahead and back, A/D sideways, the mouse to look).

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

    // Takes the frame's keys for following and the free camera (watching only).
    void HandleInput(const FInputState& Input, double FrameSeconds, bool bWatching);

    // The camera for this frame at the window's size. Person: the person's controller on World's machine
    // (null when watching). Call with that machine's context current.
    FScreenProjection Choose(const UWorld& World, const AKAZ_Player_Controller* Person, int32 Width,
                             int32 Height);

    // The followed player's name (empty when flying or free).
    const std::string& GetFollowedName() const { return FollowedName; }
    bool IsFree() const { return bFree; }

    // The camera at a view point with the game's field of view.
    static FScreenProjection MakeProjection(const FVector& Location, const FQuat& Rotation, int32 Width,
                                            int32 Height);

private:
    const APawn* FindFollowed(const UWorld& World);

    int32 FollowIndex = 0;
    bool bFree = false;
    bool bFreePlaced = false;
    FVector FreeLocation = FVector::ZeroVector;
    float FreeYaw = 0.f;
    float FreePitch = 0.f;
    std::string FollowedName;
};
