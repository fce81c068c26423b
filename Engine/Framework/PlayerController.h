#pragma once
// APlayerController: the controller of one player. It replicates to its owner's machine only, where it
// is the machine's local player controller (ROLE_AutonomousProxy). On the server it belongs to the
// player Login gave it: the host's own (local) or a connection's.
//
// Its camera is its pawn's place: the view point is the pawn's location and rotation (its own without
// a pawn), set back behind the pawn where the machine's camera says so (FMachineCamera), with a
// horizontal field of view of 90 degrees on the machine's viewport (FMachineViewport: 1280 x 720
// pixels on a machine without a window, the window's size on the one a window shows).

#include "Core/Vector2D.h"
#include "Framework/Controller.h"
#include "Framework/ScreenProjection.h"
#include "Net/RemoteFunction.h"

class AHUD;
class APawn;
class UPlayer;

class APlayerController : public AController
{
    KAZ_DECLARE_CLASS(APlayerController, AController)

public:
    static constexpr float DefaultFOV = 90.f;

    APlayerController();

    // The pawn this machine has seen the controller take; kept on the local machine only.
    TWeakObjectPtr<APawn> AcknowledgedPawn;
    // Set by the game mode between Login and Logout: the player counts.
    bool bLoggedIn = false;

    // Server: the player Login made the controller for.
    UPlayer* GetPlayer() const;
    void SetPlayer(UPlayer* InPlayer);
    // Whether a player of this machine drives it: the local player's on the server, the machine's own
    // replica on a client.
    bool IsLocalController() const override;
    bool IsLocalPlayerController() const { return IsLocalController(); }

    void Possess(APawn* InPawn) override;
    void UnPossess() override;

    AHUD* GetHUD() const;

    // The camera.
    void GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const;
    // The same view point with the rotation as a quaternion (what projections use): the pawn's, or the
    // controller's own without one.
    virtual void GetPlayerViewPointQuat(FVector& OutLocation, FQuat& OutRotation) const;
    float GetFOVAngle() const { return DefaultFOV; }
    void GetViewportSize(int32& SizeX, int32& SizeY) const;
    // The pixel where a world location appears (from the top left corner, Y down); false, with
    // ScreenLocation untouched, when the location is behind the camera or on its plane.
    bool ProjectWorldLocationToScreen(const FVector& WorldLocation, FVector2D& ScreenLocation) const;
    // The camera as it stands now, to project many locations the same way.
    FScreenProjection GetScreenProjection() const;

    // Runs a typed line on this machine's console; on the server that reaches the game mode's commands.
    // Answers whether a command or variable took it.
    bool ConsoleCommand(const FString& Command);

    // Tells the owning machine to show its HUD of the class named (AHUD when no such HUD class is known).
    KAZ_REMOTE_CALL(ClientSetHUD)
    virtual void ClientSetHUD_Implementation(const FString& HUDClassName);

    // Tells the owning machine that the server is throwing its player out, and why; the server closes the
    // connection once this has gone out. The owning machine keeps the reason for its program to show.
    KAZ_REMOTE_CALL(ClientWasKicked)
    virtual void ClientWasKicked_Implementation(const FString& KickReason);
    // The reason the server gave this machine when it last kicked its player; empty when it never did.
    static const FString& GetKickReason();

    void Tick(float DeltaSeconds) override;

private:
    TWeakObjectPtr<UPlayer> Player;
    TWeakObjectPtr<AHUD> MyHUD;
};
