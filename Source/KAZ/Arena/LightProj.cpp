/*
 * Swings the root mesh by blending between two stored rotations over a timed leg. BeginPlay
 * records the placed rotation and starts the first leg; Tick advances the leg, has
 * ChooseNextRotation set new ends when it runs out, and applies the blend.
 */
#include "Arena/LightProj.h"

#include "Core/SeededRandom.h"
#include "World/StaticMeshComponent.h"

KAZ_IMPLEMENT_CLASS(ALightProj)

ALightProj::ALightProj()
{
    PrimaryActorTick.bCanEverTick = true;
    Mesh_Root = CreateDefaultSubobject<UStaticMeshComponent>("Mesh_Root");
    RootComponent = Mesh_Root;
    Mesh_Projo = CreateDefaultSubobject<UStaticMeshComponent>("Mesh_Projo");
    Mesh_Projo->AttachTo(Mesh_Root);
    Mesh_Collision = CreateDefaultSubobject<UStaticMeshComponent>("Mesh_Collision");
    Mesh_Collision->AttachTo(Mesh_Root);
}

void ALightProj::BeginPlay()
{
    Super::BeginPlay();
    // The sway is the same for every projector, whatever the map set.
    Angle_Axes = 60.f;
    // Must be nonzero before the first Tick, which divides by it.
    Duree_Avant_Changement_Secondes = 5.f;
    // Each target is offset from this fixed rotation, so the sway does not drift away over many
    // legs.
    m_InitialRotation = Mesh_Root->GetComponentRotation();
    m_LegElapsed = 0.f;
    SeededRandomInit(0);
    ChooseNextRotation();
}

void ALightProj::ChooseNextRotation()
{
    // Starting from the present rotation avoids a jump between legs.
    m_FromRotation = Mesh_Root->GetComponentRotation();
    m_ToRotation = m_InitialRotation;
    const float PitchDraw = SeededRandom();
    const float YawDraw = SeededRandom();
    const float RollDraw = SeededRandom();
    // A draw of 0.75 with Angle_Axes 60 adds 15 degrees; a draw of 0 subtracts 30.
    m_ToRotation.Pitch += (PitchDraw - 0.5f) * Angle_Axes;
    m_ToRotation.Yaw += (YawDraw - 0.5f) * Angle_Axes;
    m_ToRotation.Roll += (RollDraw - 0.5f) * Angle_Axes;
}

void ALightProj::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    m_LegElapsed += DeltaSeconds;
    if (m_LegElapsed >= Duree_Avant_Changement_Secondes)
    {
        // What is left of the frame past the leg's end is dropped.
        m_LegElapsed = 0.f;
        ChooseNextRotation();
    }
    // The reset above keeps this below 1; 2.5 seconds into a 5 second leg it is 0.5.
    const float Alpha = m_LegElapsed / Duree_Avant_Changement_Secondes;
    Mesh_Root->K2_SetWorldRotation(m_FromRotation * (1.f - Alpha) + m_ToRotation * Alpha, false);
}
