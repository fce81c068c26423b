#pragma once
// A collision scene with a one-line way to add bodies, for the collision suites.

#include "World/Collision/CollisionScene.h"

#include <gtest/gtest.h>

class FCollisionSceneTest : public ::testing::Test
{
protected:
    FCollisionScene Scene;
    // Distinct user pointers to tell bodies apart in results.
    int Tags[8] = {};

    void* Tag(int Index) { return &Tags[Index]; }

    FCollisionBodyId Add(const FCollisionShape& Shape, const FVector& Location,
                         ECollisionChannel Type = ECC_WorldStatic, void* UserData = nullptr,
                         const FRotator& Rotation = FRotator(0.f, 0.f, 0.f),
                         const FVector& Scale = FVector::OneVector, bool bGenerateOverlaps = false)
    {
        FCollisionBodySettings Settings;
        Settings.Shape = Shape;
        Settings.Transform = FTransform(Rotation, Location, Scale);
        Settings.ObjectType = Type;
        Settings.UserData = UserData;
        Settings.bGenerateOverlaps = bGenerateOverlaps;
        const FCollisionBodyId Id = Scene.AddBody(Settings);
        EXPECT_TRUE(Id.IsValid());
        return Id;
    }

    static FCollisionObjectQueryParams All()
    {
        return FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllObjects);
    }
};
