/*
 * Stores beam end points in two separate maps, keyed by emitter index first and source or target
 * index second, where setting a key again overwrites its point.
 */
#include "World/ParticleSystemComponent.h"

KAZ_IMPLEMENT_CLASS(UParticleSystemComponent)

UParticleSystemComponent::UParticleSystemComponent()
{
    // No body exists yet in the constructor, so both calls only set fields, which CreateBody would
    // read later.
    SetCollisionEnabled(ECollisionEnabled::NoCollision);
    SetGenerateOverlapEvents(false);
}

void UParticleSystemComponent::SetBeamSourcePoint(int32 EmitterIndex, const FVector& Point, int32 SourceIndex)
{
    BeamSourcePoints[{EmitterIndex, SourceIndex}] = Point;
}

void UParticleSystemComponent::SetBeamTargetPoint(int32 EmitterIndex, const FVector& Point, int32 TargetIndex)
{
    BeamTargetPoints[{EmitterIndex, TargetIndex}] = Point;
}

std::optional<FVector> UParticleSystemComponent::GetBeamSourcePoint(int32 EmitterIndex,
                                                                    int32 SourceIndex) const
{
    // Uses find because operator[] would insert a point for an unset key and make it look set.
    const auto Found = BeamSourcePoints.find({EmitterIndex, SourceIndex});
    return Found == BeamSourcePoints.end() ? std::nullopt : std::optional<FVector>(Found->second);
}

std::optional<FVector> UParticleSystemComponent::GetBeamTargetPoint(int32 EmitterIndex,
                                                                    int32 TargetIndex) const
{
    const auto Found = BeamTargetPoints.find({EmitterIndex, TargetIndex});
    return Found == BeamTargetPoints.end() ? std::nullopt : std::optional<FVector>(Found->second);
}
