#pragma once
// ALightProj: a searchlight whose head sways between random orientations around the one it was placed
// in. Each leg lasts Duree_Avant_Changement_Secondes and ends at the placed orientation plus up to half
// of Angle_Axes either way on each axis, drawn from the seeded stream (reseeded with 0 at begin-play).
// The angles are blended as plain numbers, with no wrapping. Every machine sways its own copy.

#include "World/Actor.h"

class UStaticMeshComponent;

class ALightProj : public AActor
{
    KAZ_DECLARE_CLASS(ALightProj, AActor)

public:
    ALightProj();

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

    // The turning head; the sway rotates it, and the other two follow.
    UStaticMeshComponent* Mesh_Root = nullptr;
    UStaticMeshComponent* Mesh_Projo = nullptr;
    UStaticMeshComponent* Mesh_Collision = nullptr;

    // Full width of the random offset on each axis, in degrees; begin-play sets it to 60.
    float Angle_Axes = 0.f;
    // Length of one sway leg, in seconds; begin-play sets it to 5.
    float Duree_Avant_Changement_Secondes = 0.f;

    const FRotator& GetInitialRotation() const { return m_InitialRotation; }
    const FRotator& GetFromRotation() const { return m_FromRotation; }
    const FRotator& GetToRotation() const { return m_ToRotation; }
    float GetLegElapsed() const { return m_LegElapsed; }

private:
    // Starts a leg from where the head is now towards a new random orientation around the placed one.
    void ChooseNextRotation();

    FRotator m_InitialRotation;
    FRotator m_FromRotation;
    FRotator m_ToRotation;
    float m_LegElapsed = 0.f;
};
