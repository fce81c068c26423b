#include "KAZ/Arena/ArenaMachine.h"

#include "Arena/LightProj.h"
#include "Core/Quat.h"
#include "Core/SeededRandom.h"
#include "World/StaticMeshComponent.h"

#include <cmath>

namespace
{
const FRotator Placed(10.f, 20.f, 30.f);

// The target of a leg: the placed orientation plus three draws of the stream, each -0.5, times 60.
// Mirror holds a stream of its own that follows the projector's draw for draw.
FRotator NextTarget(FMachineContext& Mirror, const FRotator& From)
{
    FMachineScope Scope(Mirror);
    const float Pitch = SeededRandom();
    const float Yaw = SeededRandom();
    const float Roll = SeededRandom();
    return From + FRotator((Pitch - 0.5f) * 60.f, (Yaw - 0.5f) * 60.f, (Roll - 0.5f) * 60.f);
}

FRotator Head(const ALightProj& Projector)
{
    return Projector.Mesh_Root->GetComponentRotation();
}

bool SameOrientation(const FRotator& A, const FRotator& B)
{
    return A.Quaternion().Equals(B.Quaternion(), 1.e-4f);
}

struct FLightProjTest : ::testing::Test
{
    FArenaMachine Machine;
    ALightProj* Projector = nullptr;
    // The projector's stream as begin-play reseeds it.
    FMachineContext Mirror{"mirror"};

    void PlaceAndBegin(const FRotator& Rotation)
    {
        Projector = Machine.Place<ALightProj>(FVector(100.f, 200.f, 300.f), Rotation);
        // Values a map could have set; play overwrites them.
        Projector->Angle_Axes = 10.f;
        Projector->Duree_Avant_Changement_Secondes = 1.f;
        Machine.BeginPlay();
        FMachineScope Scope(Mirror);
        SeededRandomInit(0);
    }
};
} // namespace

TEST_F(FLightProjTest, TheFirstLegStartsAtThePlacedOrientation)
{
    PlaceAndBegin(Placed);
    EXPECT_EQ(Projector->Angle_Axes, 60.f);
    EXPECT_EQ(Projector->Duree_Avant_Changement_Secondes, 5.f);
    EXPECT_TRUE(SameOrientation(Projector->GetInitialRotation(), Placed));
    EXPECT_TRUE(SameOrientation(Projector->GetFromRotation(), Placed));
    const FRotator Target = NextTarget(Mirror, Projector->GetInitialRotation());
    EXPECT_TRUE(Projector->GetToRotation().Equals(Target, 1.e-4f));
}

TEST_F(FLightProjTest, BlendsAcrossTheLegAndRestartsFromWhereTheHeadIs)
{
    PlaceAndBegin(Placed);
    const FRotator Initial = Projector->GetInitialRotation();
    for (int32 Leg = 0; Leg < 20; ++Leg)
    {
        SCOPED_TRACE(::testing::Message() << "leg " << Leg);
        const FRotator From = Projector->GetFromRotation();
        const FRotator To = Projector->GetToRotation();
        ASSERT_TRUE(To.Equals(NextTarget(Mirror, Initial), 1.e-4f));
        for (const float Axis : {To.Pitch - Initial.Pitch, To.Yaw - Initial.Yaw, To.Roll - Initial.Roll})
        {
            EXPECT_LT(std::abs(Axis), 30.f);
        }
        // Frames of half a second: halfway at 2.5 s.
        Machine.StepFrames(5, 0.5f);
        EXPECT_TRUE(SameOrientation(Head(*Projector), (From + To) * 0.5f));
        Machine.StepFrames(4, 0.5f);
        const FRotator BeforeTheChange = Head(*Projector);
        EXPECT_TRUE(SameOrientation(BeforeTheChange, From * 0.1f + To * 0.9f));
        // The frame that reaches 5 s starts the next leg at 0, from the head's rotation at that moment.
        Machine.StepFrame(0.5f);
        EXPECT_EQ(Projector->GetLegElapsed(), 0.f);
        EXPECT_TRUE(Projector->GetFromRotation().Equals(BeforeTheChange, 1.e-3f));
        EXPECT_TRUE(SameOrientation(Head(*Projector), BeforeTheChange));
    }
}

TEST_F(FLightProjTest, BlendsAnglesAsPlainNumbersWithoutWrapping)
{
    // Placed at yaw 170, targets reach past 180 while the head reads back in (-180, 180]: such a leg
    // turns the long way round.
    PlaceAndBegin(FRotator(0.f, 170.f, 0.f));
    for (int32 Leg = 0; Leg < 200; ++Leg)
    {
        const FRotator From = Projector->GetFromRotation();
        const FRotator To = Projector->GetToRotation();
        if (std::abs(To.Yaw - From.Yaw) > 180.f)
        {
            SCOPED_TRACE(::testing::Message() << "from yaw " << From.Yaw << " to yaw " << To.Yaw);
            // The head went past 180 in the leg before and reads back negative.
            EXPECT_LT(From.Yaw, -150.f);
            Machine.StepFrames(5, 0.5f);
            const FRotator Halfway = (From + To) * 0.5f;
            EXPECT_LT(std::abs(Halfway.Yaw), 30.f);
            EXPECT_TRUE(SameOrientation(Head(*Projector), Halfway));
            return;
        }
        Machine.StepFrames(10, 0.5f);
    }
    FAIL() << "no leg crossed the half turn";
}
