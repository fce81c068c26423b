#pragma once
// FShapePenetration: whether two placed boxes or spheres interpenetrate deeper than a tolerance, exactly
// (separating axes for two boxes, the nearest point of the box for a sphere). The overlap pass asks this
// of every pair whose bounds meet; Bullet's general contact test, which it replaces for these shapes,
// runs an iterative penetration search for each.

#include "World/Collision/CollisionShape.h"

#include <LinearMath/btTransform.h>

#include <optional>

class FShapePenetration
{
public:
    // Nothing for shapes other than boxes and spheres (the caller asks Bullet then).
    static std::optional<bool> PenetratesDeeperThan(const FCollisionShape& A, const btTransform& PlaceA,
                                                    const FCollisionShape& B, const btTransform& PlaceB,
                                                    double Tolerance);

private:
    static bool BoxBox(const FCollisionShape& A, const btTransform& PlaceA, const FCollisionShape& B,
                       const btTransform& PlaceB, double Tolerance);
    static bool SphereBox(const FCollisionShape& Sphere, const btTransform& SpherePlace,
                          const FCollisionShape& Box, const btTransform& BoxPlace, double Tolerance);
    static bool SphereSphere(const FCollisionShape& A, const btTransform& PlaceA, const FCollisionShape& B,
                             const btTransform& PlaceB, double Tolerance);
};
