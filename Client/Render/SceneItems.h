#pragma once
// FSceneItems: what one frame shows of a world, as instances of the generated meshes, sorted by mesh
// and by how each is lit. Collected from the world by FSceneCollector (no GPU needed), drawn by
// FSceneRenderer.

#include "Client/Render/Matrix4.h"
#include "Client/Render/PlayerColors.h"

#include <array>
#include <vector>

enum class EMeshKind : uint8
{
    Ship,
    Rock,
    Sphere,
    Box,
    Cone,
    Octahedron,
    Count,
};

// Lit: shaded by the sun. Glowing: its own colour, unshaded (shots, collectibles' halos). Translucent:
// glowing and blended over what is behind (light cones, the shield's flashes).
enum class EShading : uint8
{
    Lit,
    Glowing,
    Translucent,
    Count,
};

struct FMeshInstance
{
    FMatrix4 Placement;
    FColor4 Color;
};

struct FSceneItems
{
    std::array<std::array<std::vector<FMeshInstance>, static_cast<size_t>(EMeshKind::Count)>,
               static_cast<size_t>(EShading::Count)>
        Batches;
    // How strongly the arena's boundary sphere shows (0 to 1).
    float BoundaryStrength = 0.15f;

    std::vector<FMeshInstance>& Get(EShading Shading, EMeshKind Kind)
    {
        return Batches[static_cast<size_t>(Shading)][static_cast<size_t>(Kind)];
    }
    const std::vector<FMeshInstance>& Get(EShading Shading, EMeshKind Kind) const
    {
        return Batches[static_cast<size_t>(Shading)][static_cast<size_t>(Kind)];
    }
    void Add(EShading Shading, EMeshKind Kind, const FMatrix4& Placement, const FColor4& Color)
    {
        Get(Shading, Kind).push_back({Placement, Color});
    }
    size_t Count() const;
    void Clear();
};
