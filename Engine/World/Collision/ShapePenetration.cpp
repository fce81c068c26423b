/*
 * Decides whether two placed shapes overlap by more than a tolerance, for pairs made of boxes and
 * spheres. PenetratesDeeperThan picks the test by the two shape types and gives no answer for
 * other pairs. The tests read world positions from the Bullet transforms and work in double. Since
 * they need a yes or no and not the depth itself, the box test can stop at the first axis that
 * settles it. A depth equal to the tolerance is not deeper.
 */
#include "World/Collision/ShapePenetration.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
struct FVec
{
    double X = 0;
    double Y = 0;
    double Z = 0;
};

FVec Of(const btVector3& V)
{
    return {V.x(), V.y(), V.z()};
}
FVec operator-(const FVec& L, const FVec& R)
{
    return {L.X - R.X, L.Y - R.Y, L.Z - R.Z};
}
double Dot(const FVec& L, const FVec& R)
{
    return L.X * R.X + L.Y * R.Y + L.Z * R.Z;
}
FVec Cross(const FVec& L, const FVec& R)
{
    return {L.Y * R.Z - L.Z * R.Y, L.Z * R.X - L.X * R.Z, L.X * R.Y - L.Y * R.X};
}

// A box's centre, its unit axes (the rotation's columns) and its half sizes along them.
struct FBox
{
    FVec Centre;
    std::array<FVec, 3> Axes;
    std::array<double, 3> Half;
};

// Takes the sizes as they are and the axes straight from the basis, so Place must hold a pure
// rotation: a scaled basis would make the axes longer or shorter than a unit and distort the
// projections.
FBox MakeBox(const FCollisionShape& Shape, const btTransform& Place)
{
    const btMatrix3x3& Basis = Place.getBasis();
    FBox Box;
    Box.Centre = Of(Place.getOrigin());
    for (int Axis = 0; Axis < 3; ++Axis)
    {
        Box.Axes[static_cast<size_t>(Axis)] = Of(Basis.getColumn(Axis));
    }
    Box.Half = {Shape.HalfExtent.X, Shape.HalfExtent.Y, Shape.HalfExtent.Z};
    return Box;
}

// Half the box's extent along a unit direction.
double Reach(const FBox& Box, const FVec& Direction)
{
    // The absolute values pick the corner farthest along the direction. Half sizes (1, 1, 1) on
    // the world axes reach 0.6 + 0.8 = 1.4 along (0.6, 0.8, 0).
    return Box.Half[0] * std::abs(Dot(Box.Axes[0], Direction)) +
           Box.Half[1] * std::abs(Dot(Box.Axes[1], Direction)) +
           Box.Half[2] * std::abs(Dot(Box.Axes[2], Direction));
}
} // namespace

std::optional<bool> FShapePenetration::PenetratesDeeperThan(const FCollisionShape& A,
                                                            const btTransform& PlaceA,
                                                            const FCollisionShape& B,
                                                            const btTransform& PlaceB, double Tolerance)
{
    if (A.IsBox() && B.IsBox())
    {
        return BoxBox(A, PlaceA, B, PlaceB, Tolerance);
    }
    if (A.IsSphere() && B.IsBox())
    {
        return SphereBox(A, PlaceA, B, PlaceB, Tolerance);
    }
    if (A.IsBox() && B.IsSphere())
    {
        // Swapped to put the sphere first; the depth is the same from either side, so the answer
        // does not change.
        return SphereBox(B, PlaceB, A, PlaceA, Tolerance);
    }
    if (A.IsSphere() && B.IsSphere())
    {
        return SphereSphere(A, PlaceA, B, PlaceB, Tolerance);
    }
    // Differs from false: the pair was not tested, so nothing is known about its overlap.
    return std::nullopt;
}

bool FShapePenetration::BoxBox(const FCollisionShape& A, const btTransform& PlaceA, const FCollisionShape& B,
                               const btTransform& PlaceB, double Tolerance)
{
    // The penetration depth of two boxes is their least overlap along the separating-axis candidates:
    // each box's face normals and the cross products of their edges.
    const FBox One = MakeBox(A, PlaceA);
    const FBox Other = MakeBox(B, PlaceB);
    const FVec Between = Other.Centre - One.Centre;
    const auto OverlapAlong = [&](const FVec& Axis)
    {
        const double Length = std::sqrt(Dot(Axis, Axis));
        // For two unit edges this length is the sine of the angle between them, so near zero they
        // are parallel and the division below would magnify rounding noise. Infinity exceeds any
        // finite tolerance, so such an axis cannot decide the result.
        if (Length < 1.e-9)
        {
            // Parallel edges: the face normals already cover this direction.
            return std::numeric_limits<double>::infinity();
        }
        const FVec Unit{Axis.X / Length, Axis.Y / Length, Axis.Z / Length};
        // Two reaches of 1 with centres 1.5 apart along the axis overlap by 0.5. A negative value
        // is a gap.
        return Reach(One, Unit) + Reach(Other, Unit) - std::abs(Dot(Between, Unit));
    };
    for (const FBox* Box : {&One, &Other})
    {
        for (const FVec& Axis : Box->Axes)
        {
            // The depth is the least overlap, so one axis at or below the tolerance is enough to
            // answer. Written as a negation, the test also returns false for NaN.
            if (!(OverlapAlong(Axis) > Tolerance))
            {
                return false;
            }
        }
    }
    // Nine edge pairs, needed because boxes that meet edge to edge can be apart even when all six
    // face normals show overlap.
    for (const FVec& First : One.Axes)
    {
        for (const FVec& Second : Other.Axes)
        {
            if (!(OverlapAlong(Cross(First, Second)) > Tolerance))
            {
                return false;
            }
        }
    }
    return true;
}

bool FShapePenetration::SphereBox(const FCollisionShape& Sphere, const btTransform& SpherePlace,
                                  const FCollisionShape& Box, const btTransform& BoxPlace, double Tolerance)
{
    const FBox Placed = MakeBox(Box, BoxPlace);
    const FVec Offset = Of(SpherePlace.getOrigin()) - Placed.Centre;
    // The sphere's centre in the box's frame, and the box's nearest point to it.
    double DistanceSquared = 0;
    double Inside = std::numeric_limits<double>::infinity();
    for (size_t Axis = 0; Axis < 3; ++Axis)
    {
        const double Along = Dot(Offset, Placed.Axes[Axis]);
        // Positive when the centre lies beyond the faces of this axis, otherwise minus the
        // distance to the nearer face.
        const double Outside = std::abs(Along) - Placed.Half[Axis];
        if (Outside > 0)
        {
            DistanceSquared += Outside * Outside;
        }
        // Ends as the shortest way out through a face, and is used only when the centre is outside
        // on no axis. With half sizes 2 and the centre at (1.5, 0, 0) in the box's frame it is
        // 0.5, so a sphere of radius 1 has depth 1.5.
        Inside = std::min(Inside, -Outside);
    }
    const double Radius = Sphere.Radius;
    // Outside the box the depth is the radius less the distance; inside, the radius plus the way out.
    const double Depth = DistanceSquared > 0 ? Radius - std::sqrt(DistanceSquared) : Radius + Inside;
    return Depth > Tolerance;
}

bool FShapePenetration::SphereSphere(const FCollisionShape& A, const btTransform& PlaceA,
                                     const FCollisionShape& B, const btTransform& PlaceB, double Tolerance)
{
    const FVec Between = Of(PlaceB.getOrigin()) - Of(PlaceA.getOrigin());
    // Coincident centres need no special case, as no direction is computed: the depth is then the
    // sum of the radii.
    return static_cast<double>(A.Radius) + B.Radius - std::sqrt(Dot(Between, Between)) > Tolerance;
}
