#pragma once
// UParticleSystemComponent: a particle effect. Nothing is drawn here; the beam end points the game sets
// are kept per emitter and per source or target index, for tests and pictures. It has no collision.

#include "World/PrimitiveComponent.h"

#include <map>
#include <optional>
#include <utility>

class UParticleSystemComponent : public UPrimitiveComponent
{
    KAZ_DECLARE_CLASS(UParticleSystemComponent, UPrimitiveComponent)

public:
    UParticleSystemComponent();

    void SetBeamSourcePoint(int32 EmitterIndex, const FVector& Point, int32 SourceIndex);
    void SetBeamTargetPoint(int32 EmitterIndex, const FVector& Point, int32 TargetIndex);

    // The point last set, if any.
    std::optional<FVector> GetBeamSourcePoint(int32 EmitterIndex, int32 SourceIndex) const;
    std::optional<FVector> GetBeamTargetPoint(int32 EmitterIndex, int32 TargetIndex) const;

private:
    using FBeamKey = std::pair<int32, int32>;
    std::map<FBeamKey, FVector> BeamSourcePoints;
    std::map<FBeamKey, FVector> BeamTargetPoints;
};
