#pragma once
// The meshes of the arena, generated in code so that no asset file is needed. Every mesh fits the unit
// box [-1, 1] on each axis, X ahead, so that a placement's scale is the half size of what it shows.

#include "Client/Render/MeshData.h"

namespace MeshBuilder
{
// A sphere from a subdivided icosahedron, smooth normals.
FMeshData Sphere(int32 Subdivisions);
// A lumpy rock: a coarse sphere whose corners are pushed in and out by a fixed pattern, flat shaded.
// With no subdivision it is the same rock's twelve outer corners only (for rocks a few pixels wide).
FMeshData Rock(int32 Subdivisions = 1);
// The ship: a pointed hull with swept wings and a tail fin, flat shaded, nose at +X.
FMeshData ShipHull();
// A cone with its tip at the origin opening along +X to a unit circle at X = 1 (the light cones).
FMeshData Cone(int32 Sides);
FMeshData Box();
// An octahedron (the pods' collectibles).
FMeshData Octahedron();
// Circles of latitude and longitude on the unit sphere, as lines (the arena's boundary).
FMeshData WireSphere(int32 Latitudes, int32 Longitudes, int32 Segments);
// Points on the unit sphere spread evenly by a fixed sequence (the stars), as a point list.
FMeshData StarField(int32 Count);
} // namespace MeshBuilder
