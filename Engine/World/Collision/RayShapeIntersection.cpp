/*
 * Finds the first point where a ray enters a sphere, box or capsule. Intersect moves the ray into
 * the shape's own frame, where the shape is centred and axis-aligned, and hands it to the solver
 * for the shape type. A solver returns a distance and a local normal, or nothing on a miss;
 * Intersect then applies the length limit and rotates the normal back to world space. Rotation and
 * translation keep lengths, so the local distance is also the world distance. The solvers rely on
 * a unit direction, and answer a start inside the shape with distance 0 and the reversed direction
 * as normal.
 */
#include "World/Collision/RayShapeIntersection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace
{
struct FVector3d
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;

    FVector3d() = default;
    FVector3d(double InX, double InY, double InZ) : X(InX), Y(InY), Z(InZ) {}
    explicit FVector3d(const FVector& V) : X(V.X), Y(V.Y), Z(V.Z) {}

    FVector3d operator+(const FVector3d& V) const { return {X + V.X, Y + V.Y, Z + V.Z}; }
    FVector3d operator-(const FVector3d& V) const { return {X - V.X, Y - V.Y, Z - V.Z}; }
    FVector3d operator*(double Scale) const { return {X * Scale, Y * Scale, Z * Scale}; }
    double Dot(const FVector3d& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
    FVector3d Cross(const FVector3d& V) const
    {
        return {Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X};
    }
    double operator[](int Axis) const { return Axis == 0 ? X : (Axis == 1 ? Y : Z); }
    FVector ToFloat() const { return {static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z)}; }
};

// V rotated by the inverse of the unit quaternion (QX, QY, QZ, QW).
FVector3d Unrotate(const FQuat& Q, const FVector3d& V)
{
    // Negating the vector part gives the conjugate, which is the inverse only for a unit
    // quaternion. The rest is the same two-cross-product formula as in Rotate.
    const FVector3d Axis(-Q.X, -Q.Y, -Q.Z);
    const FVector3d T = Axis.Cross(V) * 2.0;
    return V + T * Q.W + Axis.Cross(T);
}

FVector3d Rotate(const FQuat& Q, const FVector3d& V)
{
    const FVector3d Axis(Q.X, Q.Y, Q.Z);
    const FVector3d T = Axis.Cross(V) * 2.0;
    return V + T * Q.W + Axis.Cross(T);
}

struct FLocalHit
{
    double Distance;
    FVector3d Normal;
};

// The ray's first entry into a sphere of Radius centred at Centre (ray origin outside it), if any.
std::optional<FLocalHit> EnterSphere(const FVector3d& Origin, const FVector3d& Direction,
                                     const FVector3d& Centre, double Radius)
{
    const FVector3d Offset = Origin - Centre;
    const double Along = Offset.Dot(Direction);
    // The quadratic for the distance with its leading coefficient taken as 1, which holds only for
    // a unit Direction. From (-10, 0, 0) along +X to a sphere of radius 2 at zero, Along is -10,
    // the discriminant 100 - 96 = 4 and the distance 10 - 2 = 8.
    const double Discriminant = Along * Along - (Offset.Dot(Offset) - Radius * Radius);
    if (Discriminant < 0.0)
    {
        return std::nullopt;
    }
    const double Distance = -Along - std::sqrt(Discriminant);
    // The smaller root is the entry; when it is negative, the sphere is not entered ahead of the
    // origin.
    if (Distance < 0.0)
    {
        return std::nullopt;
    }
    return FLocalHit{Distance, (Offset + Direction * Distance) * (1.0 / Radius)};
}

std::optional<FLocalHit> IntersectSphere(const FVector3d& Origin, const FVector3d& Direction, double Radius)
{
    // The test is strict, so a start exactly on the surface goes on to EnterSphere: heading
    // inwards it hits at 0 with the true surface normal, heading outwards it misses.
    if (Origin.Dot(Origin) < Radius * Radius)
    {
        return FLocalHit{0.0, Direction * -1.0};
    }
    return EnterSphere(Origin, Direction, {}, Radius);
}

// Slabs: the ray is inside the box between the latest entry and the earliest exit over the three axes.
std::optional<FLocalHit> IntersectBox(const FVector3d& Origin, const FVector3d& Direction,
                                      const FVector& Half)
{
    const FVector3d HalfExtent(Half);
    double Enter = -std::numeric_limits<double>::infinity();
    double Exit = std::numeric_limits<double>::infinity();
    int EnterAxis = -1;
    double EnterSign = 0.0;
    for (int Axis = 0; Axis < 3; ++Axis)
    {
        const double O = Origin[Axis];
        const double D = Direction[Axis];
        const double H = HalfExtent[Axis];
        if (D == 0.0)
        {
            // A ray parallel to this slab would divide by zero below. It misses when it starts
            // outside the slab or on its face; otherwise this axis sets no limit.
            if (std::fabs(O) >= H)
            {
                return std::nullopt;
            }
            continue;
        }
        // With O = -5, D = 1 and H = 2, Near is 3 and Far is 7, and the normal points to the
        // negative side. A negative D yields the two in reverse order, hence the swap and the
        // positive sign.
        double Near = (-H - O) / D;
        double Far = (H - O) / D;
        // The face met first: the one the ray heads towards from outside.
        double Sign = -1.0;
        if (Near > Far)
        {
            std::swap(Near, Far);
            Sign = 1.0;
        }
        // On a tie, at an edge or corner, the lower axis keeps the normal.
        if (Near > Enter)
        {
            Enter = Near;
            EnterAxis = Axis;
            EnterSign = Sign;
        }
        Exit = std::min(Exit, Far);
    }
    // Either the ray leaves one slab before it enters another, or the box lies behind the start.
    if (Enter > Exit || Exit <= 0.0)
    {
        return std::nullopt;
    }
    // Exit is positive here, so a negative Enter means that the ray starts inside. An Enter of
    // exactly 0 is a start on a face and keeps that face's normal.
    if (Enter < 0.0 || EnterAxis < 0)
    {
        return FLocalHit{0.0, Direction * -1.0};
    }
    FVector3d Normal;
    (EnterAxis == 0 ? Normal.X : (EnterAxis == 1 ? Normal.Y : Normal.Z)) = EnterSign;
    return FLocalHit{Enter, Normal};
}

// A capsule is the set of points within Radius of the segment (0, 0, -HalfSegment) - (0, 0, HalfSegment):
// the ray enters it first either through the side of the cylinder or through one of the end spheres.
std::optional<FLocalHit> IntersectCapsule(const FVector3d& Origin, const FVector3d& Direction, double Radius,
                                          double HalfSegment)
{
    // The nearest point of the segment to the origin. The clamp needs HalfSegment to be
    // non-negative, which a half height of at least the radius ensures.
    const FVector3d OnAxis(0.0, 0.0, std::clamp(Origin.Z, -HalfSegment, HalfSegment));
    const FVector3d FromAxis = Origin - OnAxis;
    if (FromAxis.Dot(FromAxis) < Radius * Radius)
    {
        return FLocalHit{0.0, Direction * -1.0};
    }
    std::optional<FLocalHit> Best;
    const auto Keep = [&Best](const std::optional<FLocalHit>& Hit)
    {
        if (Hit && (!Best || Hit->Distance < Best->Distance))
        {
            Best = Hit;
        }
    };
    // The squared length of the direction across the axis. At zero the ray runs along the axis and
    // can enter only through an end sphere.
    const double A = Direction.X * Direction.X + Direction.Y * Direction.Y;
    if (A > 0.0)
    {
        const double B = Origin.X * Direction.X + Origin.Y * Direction.Y;
        const double C = Origin.X * Origin.X + Origin.Y * Origin.Y - Radius * Radius;
        // Distance to the endless cylinder around Z. For radius 1, origin (-5, 0, 0) and direction
        // +X, A = 1, B = -5 and C = 24, so the discriminant is 1 and the distance 4.
        const double Discriminant = B * B - A * C;
        if (Discriminant >= 0.0)
        {
            const double Distance = (-B - std::sqrt(Discriminant)) / A;
            const FVector3d Point = Origin + Direction * Distance;
            // Past the ends of the segment the cylinder is not part of the capsule; there an end
            // sphere decides.
            if (Distance >= 0.0 && std::fabs(Point.Z) <= HalfSegment)
            {
                Keep(FLocalHit{Distance, FVector3d(Point.X, Point.Y, 0.0) * (1.0 / Radius)});
            }
        }
    }
    // The end spheres also reach into the cylinder, but an entry there comes after the side hit,
    // so keeping the smallest distance gives the capsule's true surface.
    Keep(EnterSphere(Origin, Direction, {0.0, 0.0, HalfSegment}, Radius));
    Keep(EnterSphere(Origin, Direction, {0.0, 0.0, -HalfSegment}, Radius));
    return Best;
}
} // namespace

bool FRayShapeIntersection::Intersect(const FVector& Start, const FVector& Direction, double Length,
                                      const FCollisionShape& ScaledShape, const FQuat& Rotation,
                                      const FVector& Location, FRayShapeHit& OutHit)
{
    // This also stops a zero-radius sphere before its normal would be divided by the radius.
    if (ScaledShape.IsNearlyZero())
    {
        return false;
    }
    // Both points become double before the subtraction, so the difference is not rounded to float.
    const FVector3d LocalOrigin = Unrotate(Rotation, FVector3d(Start) - FVector3d(Location));
    FVector3d LocalDirection = Unrotate(Rotation, FVector3d(Direction));
    // Removes the small length error left by rounding in the inputs. Direction must not be zero,
    // as its length is a divisor here.
    LocalDirection = LocalDirection * (1.0 / std::sqrt(LocalDirection.Dot(LocalDirection)));

    std::optional<FLocalHit> Hit;
    switch (ScaledShape.ShapeType)
    {
    case ECollisionShape::Sphere:
        Hit = IntersectSphere(LocalOrigin, LocalDirection, ScaledShape.Radius);
        break;
    case ECollisionShape::Box:
        Hit = IntersectBox(LocalOrigin, LocalDirection, ScaledShape.HalfExtent);
        break;
    case ECollisionShape::Capsule:
        // HalfHeight includes the caps, so half height 30 with radius 10 leaves a half segment of
        // 20.
        Hit = IntersectCapsule(LocalOrigin, LocalDirection, ScaledShape.Radius,
                               static_cast<double>(ScaledShape.HalfHeight) - ScaledShape.Radius);
        break;
    case ECollisionShape::Line:
        break;
    }
    // A hit at exactly Length counts. On a miss OutHit is left untouched.
    if (!Hit || Hit->Distance > Length)
    {
        return false;
    }
    OutHit.Distance = Hit->Distance;
    // The scale is already in the shape's sizes, so the normal needs the rotation alone.
    OutHit.Normal = Rotate(Rotation, Hit->Normal).ToFloat();
    return true;
}
