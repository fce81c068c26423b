#pragma once
// FMeshData: a mesh made in code, as the GPU takes it: vertices with their normals and the indices of
// triangles (or of line segments for the wire meshes). Unit sized: a placement scales it.

#include "Core/Types.h"

#include <vector>

struct FMeshVertex
{
    float Position[3];
    float Normal[3];
};

struct FMeshData
{
    std::vector<FMeshVertex> Vertices;
    std::vector<uint32> Indices;
    // Line segments instead of triangles.
    bool bLines = false;
};
