#include "Content/Ships/KAZ_Original_Controller.h"

#include "Content/Weapons/WeaponStats.h"
#include "GameModes/DefaultPlayerState.h"
#include "Tools/PlayerModuleTools.h"

#include "Core/MathUtility.h"
#include "Framework/GameState.h"
#include "Framework/PlayerController.h"
#include "World/BoxComponent.h"
#include "World/World.h"

KAZ_IMPLEMENT_CLASS(AKAZ_Original_Controller)
KAZ_REGISTER_ASSET_PATH(AKAZ_Original_Controller,
                        "/Game/Props/Blueprints/KAZ_Original_Controller.KAZ_Original_Controller_C")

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

FVector AKAZ_Original_Controller::GetVelocity() const
{
    return GetActorForwardVector() * m_Speed;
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
    for (const FVector& Axis : {Rotation.GetForwardVector() * Extent.X, Rotation.GetRightVector() * Extent.Y,
                                Rotation.GetUpVector() * Extent.Z})
    {
        Bounds += FVector(FMath::Abs(Axis.X), FMath::Abs(Axis.Y), FMath::Abs(Axis.Z));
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
