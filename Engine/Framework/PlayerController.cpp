/*
 * Ties a player to a pawn, a HUD and a camera. Possess and UnPossess set the pawn's remote role,
 * so that its owner's machine drives it only while it is held, and IsLocalController decides where
 * AcknowledgedPawn is kept. The camera methods build on one another: the view point comes from the
 * pawn and the machine's camera offsets, the projection from that view point and the machine's
 * viewport, and screen positions from the projection. The HUD and the kick reason arrive through
 * remote calls.
 */
#include "Framework/PlayerController.h"

#include "Core/ConsoleManager.h"
#include "Core/Log.h"
#include "Core/MachineContext.h"
#include "Core/MathUtility.h"
#include "Framework/HUD.h"
#include "Framework/MachineCamera.h"
#include "Framework/MachineViewport.h"
#include "Framework/Pawn.h"
#include "Framework/Player.h"
#include "World/World.h"

#include <cmath>

KAZ_IMPLEMENT_CLASS(APlayerController)
KAZ_IMPLEMENT_REMOTE_CALL(APlayerController, ClientSetHUD, Client, Reliable, "NewHUDClass")
KAZ_IMPLEMENT_REMOTE_CALL(APlayerController, ClientWasKicked, Client, Reliable, "KickReason")

namespace
{
// The reason this machine's player was kicked for; it outlives the world, which goes with the connection.
struct FMachineKickReason
{
    FString Reason;
};
} // namespace

APlayerController::APlayerController()
{
    bReplicates = true;
    bOnlyRelevantToOwner = true;
    // The role the owner's replica plays, and the one IsLocalController looks for on a client.
    RemoteRole = ROLE_AutonomousProxy;
    // The tick keeps AcknowledgedPawn: a client learns of its pawn by replication.
    PrimaryActorTick.bCanEverTick = true;
}

UPlayer* APlayerController::GetPlayer() const
{
    return Player.Get();
}

void APlayerController::SetPlayer(UPlayer* InPlayer)
{
    Player = InPlayer;
    if (InPlayer)
    {
        InPlayer->PlayerController = this;
    }
}

bool APlayerController::IsLocalController() const
{
    const UWorld* World = GetWorld();
    if (!World)
    {
        return false;
    }
    // A client decides by role alone. In the other net modes the player decides, so a controller
    // held for a remote player, or one with no player, is not local.
    if (World->GetNetMode() == NM_Client)
    {
        return Role == ROLE_AutonomousProxy;
    }
    const UPlayer* Owner = Player.Get();
    return Owner && Owner->IsLocal();
}

void APlayerController::Possess(APawn* InPawn)
{
    Super::Possess(InPawn);
    if (InPawn)
    {
        // The owner's machine drives it.
        InPawn->RemoteRole = ROLE_AutonomousProxy;
        if (IsLocalController())
        {
            AcknowledgedPawn = InPawn;
        }
    }
}

void APlayerController::UnPossess()
{
    // Done ahead of Super::UnPossess, while GetPawn still answers with the pawn to hand back to
    // simulation.
    if (APawn* Held = GetPawn())
    {
        Held->RemoteRole = ROLE_SimulatedProxy;
    }
    Super::UnPossess();
    AcknowledgedPawn.Reset();
}

void APlayerController::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (IsLocalController())
    {
        // Copies an empty pawn too, so the acknowledgement does not outlast possession.
        AcknowledgedPawn = GetPawn();
    }
}

AHUD* APlayerController::GetHUD() const
{
    return MyHUD.Get();
}

void APlayerController::ClientWasKicked_Implementation(const FString& KickReason)
{
    KAZ_LOG("APlayerController::ClientWasKicked %s", KickReason);
    FMachineContext::Current().GetLocal<FMachineKickReason>().Reason = KickReason;
}

const FString& APlayerController::GetKickReason()
{
    return FMachineContext::Current().GetLocal<FMachineKickReason>().Reason;
}

void APlayerController::ClientSetHUD_Implementation(const FString& HUDClassName)
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    if (AHUD* Old = MyHUD.Get())
    {
        // The old HUD goes before the new one is spawned, so a repeated call replaces it and does
        // not stack a second.
        Old->Destroy();
    }
    UClass* Class = UClass::FindByName(HUDClassName);
    // The name arrives as text, so it may match no class, an abstract one or one that is no HUD;
    // spawning as AHUD needs all three ruled out.
    if (!Class || Class->IsAbstract() || !Class->IsChildOf(AHUD::StaticClass()))
    {
        Class = AHUD::StaticClass();
    }
    FActorSpawnParameters Parameters;
    Parameters.Owner = this;
    Parameters.bNoCollisionFail = true;
    Parameters.bNoFail = true;
    if (auto* HUD = World->SpawnActor<AHUD>(Class, nullptr, nullptr, Parameters))
    {
        HUD->PlayerOwner = this;
        MyHUD = HUD;
    }
}

void APlayerController::GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
    FQuat Rotation;
    // The quaternion form is virtual: an override of it changes this answer and the projections
    // alike.
    GetPlayerViewPointQuat(OutLocation, Rotation);
    OutRotation = Rotation.Rotator();
}

void APlayerController::GetPlayerViewPointQuat(FVector& OutLocation, FQuat& OutRotation) const
{
    const AActor* Viewer = GetPawn();
    if (!Viewer)
    {
        OutLocation = GetActorLocation();
        OutRotation = GetActorQuat();
        return;
    }
    OutLocation = Viewer->GetActorLocation();
    OutRotation = Viewer->GetActorQuat();
    const FMachineCamera& Camera = FMachineCamera::Get();
    // Both offsets follow the pawn's own axes, so a pawn that rolls or pitches carries the camera
    // round with it. With Behind 10 and Above 3 the camera sits 10 units back and 3 units up as
    // the pawn sees it; the rotation stays the pawn's.
    if (Camera.Behind != 0.f || Camera.Above != 0.f)
    {
        OutLocation = OutLocation - OutRotation.GetForwardVector() * Camera.Behind +
                      OutRotation.GetUpVector() * Camera.Above;
    }
}

void APlayerController::GetViewportSize(int32& SizeX, int32& SizeY) const
{
    const FMachineViewport& Viewport = FMachineViewport::Get();
    SizeX = Viewport.Width;
    SizeY = Viewport.Height;
}

FScreenProjection APlayerController::GetScreenProjection() const
{
    FScreenProjection Projection;
    FQuat ViewRotation;
    GetPlayerViewPointQuat(Projection.ViewLocation, ViewRotation);
    Projection.SetViewRotation(ViewRotation);
    int32 SizeX = 0;
    int32 SizeY = 0;
    GetViewportSize(SizeX, SizeY);
    // At 1280 x 720 the halves are 640 and 360. Half of the 90 degree field is 45, whose tangent
    // is 1, so Scale is 640: a sideways offset of 50 units at depth 100 spans 320 pixels.
    Projection.HalfWidth = static_cast<float>(SizeX) * 0.5f;
    Projection.HalfHeight = static_cast<float>(SizeY) * 0.5f;
    // The horizontal field of view spans the width; pixels are square.
    Projection.Scale = Projection.HalfWidth / std::tan(FMath::DegreesToRadians(GetFOVAngle() * 0.5f));
    return Projection;
}

bool APlayerController::ProjectWorldLocationToScreen(const FVector& WorldLocation,
                                                     FVector2D& ScreenLocation) const
{
    return GetScreenProjection().Project(WorldLocation, ScreenLocation);
}

bool APlayerController::ConsoleCommand(const FString& Command)
{
    return IConsoleManager::Get().Exec(Command);
}
