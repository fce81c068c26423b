#include "Content/Ships/KAZ_Original_Controller.h"

#include "Content/Weapons/WeaponStats.h"
#include "GameModes/DefaultPlayerState.h"
#include "Tools/PlayerModuleTools.h"

#include "Core/MathUtility.h"
#include "Framework/GameState.h"
#include "Framework/PlayerController.h"
#include "Net/LifetimeProperty.h"
#include "World/BoxComponent.h"
#include "World/World.h"

#include <cmath>

KAZ_IMPLEMENT_CLASS(AKAZ_Original_Controller)
KAZ_REGISTER_ASSET_PATH(AKAZ_Original_Controller,
                        "/Game/Props/Blueprints/KAZ_Original_Controller.KAZ_Original_Controller_C")

namespace
{
// The forward, right and up axes of a rotation of modest size (any a component keeps), for the box
// bounds that every machine publishes for every ship each frame. FQuat::RotateVector of a unit axis
// multiplies some components by zero and adds those zeros in; these are the same operations on the
// same values without them, so the axes come out the same but for the sign of a zero component, which
// the bounds lose. Any other rotation (huge, infinite, NaN) takes the general way, where those zeros
// may turn into NaN.
bool IsModest(const FQuat& Q)
{
    constexpr float Limit = 1.e6f;
    return std::fabs(Q.X) < Limit && std::fabs(Q.Y) < Limit && std::fabs(Q.Z) < Limit &&
           std::fabs(Q.W) < Limit;
}

FVector ForwardAxis(const FQuat& Q)
{
    // T = 2 (q x (1, 0, 0)) = (0, 2 z, -2 y).
    const float TY = Q.Z * 2.f;
    const float TZ = -Q.Y * 2.f;
    return FVector(1.f + (Q.Y * TZ - Q.Z * TY), TY * Q.W - Q.X * TZ, TZ * Q.W + Q.X * TY);
}

FVector RightAxis(const FQuat& Q)
{
    // T = 2 (q x (0, 1, 0)) = (-2 z, 0, 2 x).
    const float TX = -Q.Z * 2.f;
    const float TZ = Q.X * 2.f;
    return FVector(TX * Q.W + Q.Y * TZ, 1.f + (Q.Z * TX - Q.X * TZ), TZ * Q.W - Q.Y * TX);
}

FVector UpAxis(const FQuat& Q)
{
    // T = 2 (q x (0, 0, 1)) = (2 y, -2 x, 0).
    const float TX = Q.Y * 2.f;
    const float TY = -Q.X * 2.f;
    return FVector(TX * Q.W - Q.Z * TY, TY * Q.W + Q.Z * TX, 1.f + (Q.X * TY - Q.Y * TX));
}
} // namespace

AKAZ_Original_Controller::AKAZ_Original_Controller()
{
    // The relays of the base need a replicated ship.
    SetReplicates(true);
    Box = CreateDefaultSubobject<UBoxComponent>("Box");
    Box->SetBoxExtent(FVector(BoxExtentX, BoxExtentY, BoxExtentZ));
    Box->SetCollisionObjectType(ECC_Pawn);
    Box->SetGenerateOverlapEvents(true);
    RootComponent = Box;
}

void AKAZ_Original_Controller::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(AKAZ_Original_Controller, m_PickedWeapon);
    DOREPLIFETIME(AKAZ_Original_Controller, m_WeaponPickups);
    DOREPLIFETIME(AKAZ_Original_Controller, m_BoostPickups);
}

ADefaultPlayerState* AKAZ_Original_Controller::GetDefaultPlayerState() const
{
    return Cast<ADefaultPlayerState>(GetPlayerState());
}

void AKAZ_Original_Controller::ResetFlight()
{
    m_Speed = 0.f;
    m_WeaponType = EWeaponType::Laser;
    m_ShotsLeft = 0;
    m_CooldownLeft = 0.f;
    m_BoostSecondsLeft = 0.f;
    m_Controls = FShipControls();
}

void AKAZ_Original_Controller::GiveWeapon(int32 WeaponType)
{
    if (IsValidWeaponType(WeaponType))
    {
        m_PickedWeapon = WeaponType;
        ++m_WeaponPickups;
    }
}

void AKAZ_Original_Controller::GiveBoost()
{
    ++m_BoostPickups;
}

void AKAZ_Original_Controller::Tick(float DeltaSeconds)
{
    const bool bFlownHere = IsLocallyControlled();
    if (bFlownHere)
    {
        TakeNewPickups();
        Fly(DeltaSeconds);
        FireIfAsked(DeltaSeconds);
    }
    // The base samples the ship flown here, or places a ship flown elsewhere.
    Super::Tick(DeltaSeconds);
    PublishPlace();
    if (const ADefaultPlayerState* Player = GetDefaultPlayerState(); Player && !bFlownHere)
    {
        // The flying machine's controller hides its own ship; the others follow the player's state.
        SetActorHiddenInGame(Player->m_IsDead);
    }
    const UWorld* World = GetWorld();
    if (World && World->IsServer())
    {
        BurnOxygen(DeltaSeconds);
    }
}

void AKAZ_Original_Controller::TakeNewPickups()
{
    if (m_TakenWeaponPickups != m_WeaponPickups)
    {
        m_TakenWeaponPickups = m_WeaponPickups;
        m_WeaponType = m_PickedWeapon;
        m_ShotsLeft = GetWeaponStats(m_WeaponType).PodShots;
    }
    if (m_TakenBoostPickups != m_BoostPickups)
    {
        m_TakenBoostPickups = m_BoostPickups;
        m_BoostSecondsLeft = BoostSeconds;
    }
}

void AKAZ_Original_Controller::Fly(float DeltaSeconds)
{
    m_BoostSecondsLeft = FMath::Max(0.f, m_BoostSecondsLeft - DeltaSeconds);
    const float Turn = TurnRateDegrees * DeltaSeconds;
    FRotator Rotation = GetActorRotation();
    Rotation.Yaw = FMath::NormalizeAxis(Rotation.Yaw + FMath::Clamp(m_Controls.Yaw, -1.f, 1.f) * Turn);
    Rotation.Pitch = FMath::Clamp(Rotation.Pitch + FMath::Clamp(m_Controls.Pitch, -1.f, 1.f) * Turn,
                                  -MaxPitchDegrees, MaxPitchDegrees);
    Rotation.Roll = 0.f;

    const float TopSpeed = IsBoosted() ? BoostedMaxSpeed : MaxSpeed;
    const float Wanted = FMath::Clamp(m_Controls.Throttle, 0.f, 1.f) * TopSpeed;
    const float Step = Acceleration * DeltaSeconds;
    m_Speed = FMath::Clamp(Wanted, m_Speed - Step, m_Speed + Step);
    m_Speed = FMath::Clamp(m_Speed, 0.f, TopSpeed);

    SetActorLocationAndRotation(GetActorLocation() + Rotation.Vector() * (m_Speed * DeltaSeconds), Rotation);
}

float AKAZ_Original_Controller::GetFireIntervalSeconds(int32 weaponType) const
{
    return GetWeaponStats(weaponType).Cooldown;
}

void AKAZ_Original_Controller::FireIfAsked(float DeltaSeconds)
{
    m_CooldownLeft = FMath::Max(0.f, m_CooldownLeft - DeltaSeconds);
    if (!m_Controls.bFire || m_CooldownLeft > 0.f)
    {
        return;
    }
    const FWeaponStats& Stats = GetWeaponStats(m_WeaponType);
    m_CooldownLeft = Stats.Cooldown;
    const int32 TargetId = m_WeaponType == EWeaponType::Plasma ? ChooseTarget() : -1;
    NotifyFire(GetActorLocation() + GetActorForwardVector() * MuzzleDistance, GetActorRotation(),
               m_WeaponType, TargetId);
    if (Stats.PodShots > 0 && --m_ShotsLeft <= 0)
    {
        m_WeaponType = EWeaponType::Laser;
        m_ShotsLeft = 0;
    }
}

int32 AKAZ_Original_Controller::ChooseTarget() const
{
    const UWorld* World = GetWorld();
    const ADefaultPlayerState* Self = GetDefaultPlayerState();
    APlayerController* LocalController = Cast<APlayerController>(GetController());
    const AGameState* GameState = World ? World->GetGameState<AGameState>() : nullptr;
    if (!Self || !LocalController || !GameState)
    {
        return -1;
    }
    TArray<ADefaultPlayerState*> Candidates;
    for (APlayerState* Player : GameState->PlayerArray)
    {
        if (ADefaultPlayerState* Candidate = Cast<ADefaultPlayerState>(Player))
        {
            Candidates.Add(Candidate);
        }
    }
    int32 Width = 0;
    int32 Height = 0;
    LocalController->GetViewportSize(Width, Height);
    ProjectionData Projection;
    Projection.m_ViewportSize = FVector2D(static_cast<float>(Width), static_cast<float>(Height));
    Projection.m_Resolution = Projection.m_ViewportSize;
    return UPlayerModuleTools::GetPlasmaTargetId(
        Self->PlayerId, Candidates, const_cast<AKAZ_Original_Controller*>(this), LocalController, Projection);
}

void AKAZ_Original_Controller::PublishPlace()
{
    ADefaultPlayerState* Player = GetDefaultPlayerState();
    if (!Player)
    {
        return;
    }
    const FVector Location = GetActorLocation();
    Player->m_Position = Location;
    // The box turned with the ship, as the axis-aligned box around it.
    const FQuat Rotation = GetActorQuat();
    const FVector Extent(BoxExtentX, BoxExtentY, BoxExtentZ);
    FVector Bounds = FVector::ZeroVector;
    if (IsModest(Rotation))
    {
        // Every term is finite: fabs differs from FMath::Abs only in making -0 into +0, which the sum
        // does as well.
        const FVector Forward = ForwardAxis(Rotation) * Extent.X;
        const FVector Right = RightAxis(Rotation) * Extent.Y;
        const FVector Up = UpAxis(Rotation) * Extent.Z;
        Bounds = FVector(std::fabs(Forward.X) + std::fabs(Right.X) + std::fabs(Up.X),
                         std::fabs(Forward.Y) + std::fabs(Right.Y) + std::fabs(Up.Y),
                         std::fabs(Forward.Z) + std::fabs(Right.Z) + std::fabs(Up.Z));
    }
    else
    {
        for (const FVector& Axis : {Rotation.GetForwardVector() * Extent.X,
                                    Rotation.GetRightVector() * Extent.Y, Rotation.GetUpVector() * Extent.Z})
        {
            Bounds += FVector(FMath::Abs(Axis.X), FMath::Abs(Axis.Y), FMath::Abs(Axis.Z));
        }
    }
    Player->m_MeshBounds.m_Origin = Location;
    Player->m_MeshBounds.m_BoxExtent = Bounds;
}

void AKAZ_Original_Controller::BurnOxygen(float DeltaSeconds)
{
    ADefaultPlayerState* Player = GetDefaultPlayerState();
    if (!Player || Player->m_IsSpectate || Player->m_IsDead || !Player->m_CanMove)
    {
        return;
    }
    Player->m_Oxygen = FMath::Max(0.f, Player->m_Oxygen - OxygenPerSecond * DeltaSeconds);
}
