#pragma once
// The world's first player controller and the pawn it has acknowledged: whose ship the culling sweep
// measures from. On the listen host that is the host's own player; a client's world holds its own.

class APawn;
class APlayerController;
class UWorld;

struct FFirstPlayerView
{
    // Null when the world has no player controller.
    APlayerController* Controller = nullptr;
    // Null when there is no controller or it has acknowledged no pawn yet.
    APawn* AcknowledgedPawn = nullptr;
};

FFirstPlayerView GetFirstPlayerView(const UWorld& World);
