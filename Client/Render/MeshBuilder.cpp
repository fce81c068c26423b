/*
 * Generates vertices and indices by formula or from small tables. The solid shapes start as a soup
 * of shared corners and triangles, which Flat turns into hard-edged faces and Smooth into a round
 * surface; the wire sphere and the stars fill the mesh directly. Corner order matters throughout
 * the solids, because Flat takes the direction of a face's normal from it. The patterns use fixed
 * formulas instead of random numbers, so the same arguments give the same mesh.
 */
#include "Client/Render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace
{
using FPoint = std::array<float, 3>;

// A zero vector comes back unchanged, which avoids a division by zero for a triangle without area.
FPoint Normalised(const FPoint& P)
{
    const float Length = std::sqrt(P[0] * P[0] + P[1] * P[1] + P[2] * P[2]);
    return Length > 0.f ? FPoint{P[0] / Length, P[1] / Length, P[2] / Length} : P;
}

FPoint Minus(const FPoint& A, const FPoint& B)
{
    return {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
}

FPoint Cross(const FPoint& A, const FPoint& B)
{
    return {A[1] * B[2] - A[2] * B[1], A[2] * B[0] - A[0] * B[2], A[0] * B[1] - A[1] * B[0]};
}

// Triangles refer to Points by index, so moving one point moves every triangle that meets there.
struct FTriangleSoup
{
    std::vector<FPoint> Points;
    std::vector<std::array<uint32, 3>> Triangles;
};

// Each pass splits a triangle into four and pushes the new corners out to the unit sphere: 20
// triangles and 12 points become 80 and 42 after one pass, 320 and 162 after two. With no
// subdivision the plain icosahedron is returned.
FTriangleSoup Icosphere(int32 Subdivisions)
{
    const float T = (1.f + std::sqrt(5.f)) / 2.f;
    FTriangleSoup Soup;
    for (const FPoint& P : {FPoint{-1, T, 0}, FPoint{1, T, 0}, FPoint{-1, -T, 0}, FPoint{1, -T, 0},
                            FPoint{0, -1, T}, FPoint{0, 1, T}, FPoint{0, -1, -T}, FPoint{0, 1, -T},
                            FPoint{T, 0, -1}, FPoint{T, 0, 1}, FPoint{-T, 0, -1}, FPoint{-T, 0, 1}})
    {
        Soup.Points.push_back(Normalised(P));
    }
    Soup.Triangles = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                      {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                      {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int32 Pass = 0; Pass < Subdivisions; ++Pass)
    {
        // Midpoints already made in this pass, by edge. Two triangles share each edge, and without
        // this map each would add its own copy of the point.
        std::map<std::pair<uint32, uint32>, uint32> Middles;
        auto Middle = [&](uint32 A, uint32 B)
        {
            // Neighbours walk a shared edge in opposite directions, so the smaller index goes
            // first: (5, 2) and (2, 5) both look up (2, 5).
            const auto Key = std::minmax(A, B);
            if (const auto Found = Middles.find(Key); Found != Middles.end())
            {
                return Found->second;
            }
            const FPoint& PA = Soup.Points[A];
            const FPoint& PB = Soup.Points[B];
            // The sum points the same way as the midpoint, so normalising needs no halving. The
            // new point is computed before push_back can move the storage that PA and PB refer to.
            Soup.Points.push_back(Normalised({PA[0] + PB[0], PA[1] + PB[1], PA[2] + PB[2]}));
            const uint32 Index = static_cast<uint32>(Soup.Points.size() - 1);
            Middles.emplace(Key, Index);
            return Index;
        };
        std::vector<std::array<uint32, 3>> Finer;
        for (const auto& [A, B, C] : Soup.Triangles)
        {
            const uint32 AB = Middle(A, B);
            const uint32 BC = Middle(B, C);
            const uint32 CA = Middle(C, A);
            // Three corner triangles and the middle one, all in the parent's winding so that the
            // normals keep facing the same way.
            Finer.push_back({A, AB, CA});
            Finer.push_back({B, BC, AB});
            Finer.push_back({C, CA, BC});
            Finer.push_back({AB, BC, CA});
        }
        Soup.Triangles = std::move(Finer);
    }
    return Soup;
}

// Every triangle its own three vertices with the face's normal: the hard edges of rocks and hulls.
FMeshData Flat(const FTriangleSoup& Soup)
{
    FMeshData Mesh;
    for (const auto& Triangle : Soup.Triangles)
    {
        const FPoint& A = Soup.Points[Triangle[0]];
        const FPoint& B = Soup.Points[Triangle[1]];
        const FPoint& C = Soup.Points[Triangle[2]];
        // The normal follows the right-hand rule over A, B, C; swapping two corners in a table
        // would turn the face's lighting round.
        const FPoint Normal = Normalised(Cross(Minus(B, A), Minus(C, A)));
        for (const FPoint* P : {&A, &B, &C})
        {
            Mesh.Indices.push_back(static_cast<uint32>(Mesh.Vertices.size()));
            Mesh.Vertices.push_back({{(*P)[0], (*P)[1], (*P)[2]}, {Normal[0], Normal[1], Normal[2]}});
        }
    }
    return Mesh;
}

// Uses the direction from the origin as the normal, which fits only a sphere centred there.
// Corners stay shared, so light blends across the triangles.
FMeshData Smooth(const FTriangleSoup& Soup)
{
    FMeshData Mesh;
    for (const FPoint& P : Soup.Points)
    {
        const FPoint N = Normalised(P);
        Mesh.Vertices.push_back({{P[0], P[1], P[2]}, {N[0], N[1], N[2]}});
    }
    for (const auto& Triangle : Soup.Triangles)
    {
        Mesh.Indices.insert(Mesh.Indices.end(), Triangle.begin(), Triangle.end());
    }
    return Mesh;
}
} // namespace

namespace MeshBuilder
{
FMeshData Sphere(int32 Subdivisions)
{
    return Smooth(Icosphere(Subdivisions));
}

// Corners are moved while still shared, so neighbouring faces stay joined, and Flat splits them
// afterwards. Subdividing only appends points, so the first twelve keep their index and their bump
// at any level; that is what makes the coarse rock match the finer one.
FMeshData Rock(int32 Subdivisions)
{
    FTriangleSoup Soup = Icosphere(Subdivisions);
    for (size_t Index = 0; Index < Soup.Points.size(); ++Index)
    {
        // A fixed bumpiness per corner: between 0.72 and 1.0 of the radius.
        const float Bump = 0.72f + 0.28f * (0.5f + 0.5f * std::sin(static_cast<float>(Index) * 12.9898f));
        for (float& Coordinate : Soup.Points[Index])
        {
            Coordinate *= Bump;
        }
    }
    return Flat(Soup);
}

// The corners are listed by hand and the triangles refer to them by the numbers beside them, so
// inserting a point in the middle means renumbering the faces.
FMeshData ShipHull()
{
    FTriangleSoup Soup;
    Soup.Points = {
        {1.f, 0.f, 0.f},      // 0 nose
        {-0.6f, 0.f, 0.45f},  // 1 cockpit top
        {-0.8f, 0.35f, 0.f},  // 2 right body
        {-0.8f, -0.35f, 0.f}, // 3 left body
        {-0.7f, 0.f, -0.35f}, // 4 keel
        {-1.f, 1.f, -0.1f},   // 5 right wing tip
        {-1.f, -1.f, -0.1f},  // 6 left wing tip
        {-1.f, 0.f, 1.f},     // 7 fin top
        {-1.f, 0.f, 0.05f},   // 8 tail
    };
    Soup.Triangles = {
        {0, 2, 1}, {0, 1, 3}, {0, 4, 2}, {0, 3, 4}, // hull
        {1, 2, 8}, {1, 8, 3}, {4, 8, 2}, {4, 3, 8}, // back
        {0, 5, 2}, {0, 3, 6},                       // wings: one sheet each, lit on both sides
        {1, 8, 7},                                  // fin
    };
    return Flat(Soup);
}

// Builds the side only and leaves the wide end open. Point 0 is the tip and the rim starts at 1.
FMeshData Cone(int32 Sides)
{
    FTriangleSoup Soup;
    Soup.Points.push_back({0.f, 0.f, 0.f});
    for (int32 Side = 0; Side < Sides; ++Side)
    {
        const float Angle = 6.2831853f * static_cast<float>(Side) / static_cast<float>(Sides);
        Soup.Points.push_back({1.f, std::cos(Angle), std::sin(Angle)});
    }
    for (int32 Side = 0; Side < Sides; ++Side)
    {
        const uint32 A = 1 + Side;
        // Wraps the last side back to the first rim point: with 8 sides, side 7 joins points 8 and
        // 1.
        const uint32 B = 1 + (Side + 1) % Sides;
        Soup.Triangles.push_back({0, B, A});
    }
    return Flat(Soup);
}

FMeshData Box()
{
    FTriangleSoup Soup;
    for (int32 Corner = 0; Corner < 8; ++Corner)
    {
        // The corner number's bits choose the signs of X, Y and Z: corner 5 has bits 1 and 4 set,
        // giving (1, -1, 1).
        Soup.Points.push_back({Corner & 1 ? 1.f : -1.f, Corner & 2 ? 1.f : -1.f, Corner & 4 ? 1.f : -1.f});
    }
    Soup.Triangles = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                      {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    return Flat(Soup);
}

FMeshData Octahedron()
{
    FTriangleSoup Soup;
    Soup.Points = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    Soup.Triangles = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    return Flat(Soup);
}

FMeshData WireSphere(int32 Latitudes, int32 Longitudes, int32 Segments)
{
    FMeshData Mesh;
    Mesh.bLines = true;
    // Adds one closed loop, with PointAt turning an angle into a point on the unit sphere. The
    // position serves as the normal too.
    auto AddCircle = [&](auto PointAt)
    {
        // Read before any vertex is added, since this circle's indices count from here.
        const uint32 First = static_cast<uint32>(Mesh.Vertices.size());
        for (int32 Segment = 0; Segment < Segments; ++Segment)
        {
            const FPoint P = PointAt(6.2831853f * static_cast<float>(Segment) / static_cast<float>(Segments));
            Mesh.Vertices.push_back({{P[0], P[1], P[2]}, {P[0], P[1], P[2]}});
            Mesh.Indices.push_back(First + Segment);
            // The last segment returns to the circle's first vertex and closes the loop.
            Mesh.Indices.push_back(First + (Segment + 1) % Segments);
        }
    };
    // Skips both poles, where the circle would shrink to a point: 6 latitudes give five circles,
    // 30 degrees apart.
    for (int32 Latitude = 1; Latitude < Latitudes; ++Latitude)
    {
        const float Polar = 3.14159265f * static_cast<float>(Latitude) / static_cast<float>(Latitudes);
        const float Z = std::cos(Polar);
        const float Radius = std::sin(Polar);
        AddCircle([&](float A) { return FPoint{Radius * std::cos(A), Radius * std::sin(A), Z}; });
    }
    for (int32 Longitude = 0; Longitude < Longitudes; ++Longitude)
    {
        // Half a turn is enough, because each circle passes through both poles and covers the
        // opposite meridian as well.
        const float Azimuth = 3.14159265f * static_cast<float>(Longitude) / static_cast<float>(Longitudes);
        const float CosAzimuth = std::cos(Azimuth);
        const float SinAzimuth = std::sin(Azimuth);
        AddCircle(
            [&](float A) {
                return FPoint{std::cos(A) * CosAzimuth, std::cos(A) * SinAzimuth, std::sin(A)};
            });
    }
    return Mesh;
}

// Steps down the sphere in slices of equal height, which have equal area, while turning by the
// golden angle. bLines stays false, so the stars show as points only when FGpuMesh::Draw is asked
// for them.
FMeshData StarField(int32 Count)
{
    FMeshData Mesh;
    const float Golden = 2.39996323f;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        // The half step puts each star in the middle of its slice and off the poles: four stars
        // get Z = 0.75, 0.25, -0.25 and -0.75.
        const float Z = 1.f - 2.f * (static_cast<float>(Index) + 0.5f) / static_cast<float>(Count);
        const float Radius = std::sqrt(1.f - Z * Z);
        // A small wobble off the even spiral, so the sky has no visible pattern.
        const float Angle = Golden * static_cast<float>(Index) + std::sin(static_cast<float>(Index) * 7.31f);
        // The normal carries the star's brightness.
        const float Brightness = 0.35f + 0.65f * (0.5f + 0.5f * std::sin(static_cast<float>(Index) * 3.7f));
        Mesh.Vertices.push_back(
            {{Radius * std::cos(Angle), Radius * std::sin(Angle), Z}, {Brightness, Brightness, Brightness}});
        Mesh.Indices.push_back(static_cast<uint32>(Index));
    }
    return Mesh;
}
} // namespace MeshBuilder
