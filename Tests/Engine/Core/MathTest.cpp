/*
 * Pins down the conventions of the math types: X is forward, Y right and Z up, and rotators hold
 * pitch, yaw and roll in degrees. Tables of cases go from rotators to quaternions and axes and
 * back, and from directions to rotators; the later tests cover interpolation, composed transforms
 * and small helpers. Results that pass through trigonometry are mostly compared with a tolerance,
 * simple ones exactly.
 */
#include "Core/Transform.h"
#include "Core/Vector2D.h"

#include <gtest/gtest.h>

namespace
{
constexpr float Tolerance = 1.e-3f;

// A failure is reported at the line in here, so What has to tell which of the caller's checks it
// was.
void ExpectVector(const FVector& Actual, const FVector& Expected, const char* What)
{
    EXPECT_TRUE(Actual.Equals(Expected, Tolerance))
        << What << ": " << Actual.ToString() << " expected " << Expected.ToString();
}
} // namespace

TEST(MathTest, RotatorAxes)
{
    struct FCase
    {
        FRotator Rotation;
        FVector Forward, Right, Up;
    };
    // Yaw 90 turns forward from +X to +Y and right from +Y to -X. Pitch 90 raises forward to +Z
    // and tips up over to -X.
    const FCase Cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 90, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        {{90, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {{-90, 0, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
        // Positive roll lowers the right wing.
        {{0, 0, 90}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 180, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
    };
    for (const FCase& Case : Cases)
    {
        const FQuat Q = Case.Rotation.Quaternion();
        ExpectVector(Q.GetForwardVector(), Case.Forward, "forward");
        ExpectVector(Case.Rotation.Vector(), Case.Forward, "Vector()");
        ExpectVector(Q.GetRightVector(), Case.Right, "right");
        ExpectVector(Q.GetUpVector(), Case.Up, "up");
    }
}

TEST(MathTest, QuaternionReadBackIsNormalised)
{
    struct FCase
    {
        FRotator In;
        FRotator Out;
    };
    // Yaw and roll come back as the equal angle within a half turn: 270 - 360 = -90, 540 - 360 =
    // 180, -190 + 360 = 170. The rows at pitch 90 and -90 sit at the pole, where yaw and roll turn
    // about the same line; the expected split puts the turn in yaw and leaves roll at 0. At 89.95
    // both must still be told apart.
    const FCase Cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{0, 270, 0}, {0, -90, 0}},
        {{0, -180, 0}, {0, 180, 0}},
        {{0, 540, 0}, {0, 180, 0}},
        {{-45, -135, 170}, {-45, -135, 170}},
        {{30, 0, -190}, {30, 0, 170}},
        {{90, 0, 0}, {90, 0, 0}},
        {{-90, 45, 0}, {-90, 45, 0}},
        {{89.95f, 10, 20}, {89.95f, 10, 20}},
        {{-88.9f, -60, 5}, {-88.9f, -60, 5}},
    };
    for (const FCase& Case : Cases)
    {
        // A quaternion of another length stands for the same rotation.
        for (const float Length : {1.f, 0.5f, 3.f})
        {
            const FQuat Unit = Case.In.Quaternion();
            const FRotator Back =
                FQuat(Unit.X * Length, Unit.Y * Length, Unit.Z * Length, Unit.W * Length).Rotator();
            EXPECT_NEAR(Back.Pitch, Case.Out.Pitch, 0.01f) << Case.In.ToString() << " x" << Length;
            EXPECT_NEAR(Back.Yaw, Case.Out.Yaw, 0.01f) << Case.In.ToString() << " x" << Length;
            EXPECT_NEAR(Back.Roll, Case.Out.Roll, 0.01f) << Case.In.ToString() << " x" << Length;
            // The range leaves out -180 and includes 180, so a heading straight back has one
            // value.
            EXPECT_GT(Back.Yaw, -180.f);
            EXPECT_LE(Back.Yaw, 180.f);
        }
    }
}

TEST(MathTest, DirectionToRotator)
{
    struct FCase
    {
        FVector Direction;
        FRotator Expected;
    };
    // Only the direction counts, not its length: 50000 straight up is pitch 90. Straight up has no
    // heading, so yaw is 0, and the zero vector gives the zero rotation.
    const FCase Cases[] = {
        {{0, 0, 50000}, {90, 0, 0}}, {{-100, 0, 0}, {0, 180, 0}}, {{0, 0, 0}, {0, 0, 0}},
        {{1, 1, 0}, {0, 45, 0}},     {{0, -3, 0}, {0, -90, 0}},   {{1, 0, -1}, {-45, 0, 0}},
    };
    for (const FCase& Case : Cases)
    {
        const FRotator R = Case.Direction.Rotation();
        EXPECT_NEAR(R.Pitch, Case.Expected.Pitch, 1.e-3f) << Case.Direction.ToString();
        EXPECT_NEAR(R.Yaw, Case.Expected.Yaw, 1.e-3f) << Case.Direction.ToString();
        EXPECT_EQ(R.Roll, 0.f);
    }
}

TEST(MathTest, SlerpTakesTheShorterArc)
{
    // The two headings are 20 degrees apart across 180 and 340 degrees apart through 0. The checks
    // take the absolute yaw because a result just past 180 reads as nearly -180.
    const FQuat A = FRotator(0, 170, 0).Quaternion();
    const FQuat B = FRotator(0, -170, 0).Quaternion();
    // Halfway along the shorter arc is 180, not 0.
    EXPECT_NEAR(FMath::Abs(FQuat::Slerp(A, B, 0.5f).Rotator().Yaw), 180.f, 0.01f);
    // The same rotation written with the opposite sign still interpolates the short way.
    const FQuat NegatedB(-B.X, -B.Y, -B.Z, -B.W);
    EXPECT_NEAR(FMath::Abs(FQuat::Slerp(A, NegatedB, 0.5f).Rotator().Yaw), 180.f, 0.01f);
    EXPECT_TRUE(FQuat::Slerp(A, B, 0.f).Equals(A));
    EXPECT_TRUE(FQuat::Slerp(A, B, 1.f).Equals(B));
}

TEST(MathTest, TransformsComposeChildThenParent)
{
    const FTransform Parent(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(2.f));
    const FTransform Child(FRotator::ZeroRotator, FVector(10, 0, 0));
    // The child's transform is applied first, then the parent's scale, rotation and translation:
    // (10, 0, 0) is doubled to (20, 0, 0), turned to (0, 20, 0) and moved to (100, 20, 0).
    const FTransform World = Child * Parent;
    ExpectVector(World.GetLocation(), {100, 20, 0}, "child origin");
    ExpectVector(Parent.InverseTransformPosition(World.GetLocation()), {10, 0, 0}, "inverse");
    // Taking the parent out again gives back the child, including its scale: 2 / 2 = 1.
    EXPECT_TRUE(World.GetRelativeTransform(Parent).Equals(Child));
    EXPECT_NEAR(World.Rotator().Yaw, 90.f, 1.e-3f);
}

TEST(MathTest, VectorHelpers)
{
    EXPECT_EQ(FVector(3, 4, 0).Size(), 5.f);
    // A zero vector has no direction, so it stays zero instead of being divided by its length.
    EXPECT_EQ(FVector::ZeroVector.GetSafeNormal(), FVector::ZeroVector);
    // The operator ^ is the cross product. It binds more loosely than == in C++, so it needs
    // parentheses when both stand in one expression.
    EXPECT_EQ(FVector(1, 0, 0) ^ FVector(0, 1, 0), FVector(0, 0, 1));
    EXPECT_EQ(FVector2D(3, 4).Size(), 5.f);
    EXPECT_EQ(FMath::NormalizeAxis(-180.f), 180.f);
    EXPECT_EQ(FMath::NormalizeAxis(540.f), 180.f);
    EXPECT_EQ(FMath::NormalizeAxis(-190.f), 170.f);
}
