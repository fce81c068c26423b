#include "Support/WorldTestActors.h"
#include "World/ParticleSystemComponent.h"
#include "World/StaticMeshComponent.h"

#include <gtest/gtest.h>

namespace
{
// A root with a child placed 100 ahead of it, and a grandchild 10 above the child.
class AAttachedActor : public AActor
{
    KAZ_DECLARE_CLASS(AAttachedActor, AActor)

public:
    AAttachedActor()
    {
        Root = CreateDefaultSubobject<UStaticMeshComponent>("Root");
        RootComponent = Root;
        Child = CreateDefaultSubobject<UBoxComponent>("Child");
        Child->SetRelativeLocation(FVector(100.f, 0.f, 0.f));
        Child->AttachTo(Root);
        Grandchild = CreateDefaultSubobject<USphereComponent>("Grandchild");
        // The offset is set before attaching and has to survive AttachTo as a relative one.
        // Keeping the world place instead would turn it into (-100, 0, 10) under the child.
        Grandchild->SetRelativeLocation(FVector(0.f, 0.f, 10.f));
        Grandchild->AttachTo(Child);
    }
    UStaticMeshComponent* Root = nullptr;
    UBoxComponent* Child = nullptr;
    USphereComponent* Grandchild = nullptr;
};
} // namespace

KAZ_IMPLEMENT_CLASS(AAttachedActor)

TEST(SceneComponentTest, AttachedComponentsKeepTheirRelativeOffset)
{
    UWorld World;
    auto* Actor = World.SpawnActor<AAttachedActor>(AAttachedActor::StaticClass(), FVector(1000.f, 0.f, 0.f),
                                                   FRotator(0.f, 90.f, 0.f));
    // The yaw of 90 turns the child's 100 along X into 100 along Y. The grandchild's extra 10 lies
    // along the turning axis, so it stays on Z.
    EXPECT_TRUE(Actor->Child->GetComponentLocation().Equals(FVector(1000.f, 100.f, 0.f), 1e-3f));
    EXPECT_TRUE(Actor->Grandchild->GetComponentLocation().Equals(FVector(1000.f, 100.f, 10.f), 1e-3f));

    Actor->SetActorScale3D(FVector(2.f));
    // Scale stretches the offset as well as the shape: 100 * 2 puts the child at Y 200.
    EXPECT_TRUE(Actor->Child->GetComponentLocation().Equals(FVector(1000.f, 200.f, 0.f), 1e-3f));
    EXPECT_TRUE(Actor->Grandchild->GetComponentScale().Equals(FVector(2.f)));
    // Back to scale 1, or the relative height read below would come out as 25 instead of 50.
    Actor->SetActorScale3D(FVector(1.f));

    // World setters on a child go through the parent's transform; the relative offset follows.
    Actor->Child->SetWorldLocation(FVector(1000.f, 0.f, 50.f));
    EXPECT_TRUE(Actor->Child->GetRelativeLocation().Equals(FVector(0.f, 0.f, 50.f), 1e-3f));
    Actor->Child->SetWorldRotation(FRotator(0.f, 0.f, 0.f));
    // Under a parent with yaw 90, a world yaw of 0 needs a relative yaw of -90.
    EXPECT_TRUE(Actor->Child->GetRelativeRotation().Equals(FRotator(0.f, -90.f, 0.f), 1e-3f));
    EXPECT_TRUE(Actor->Child->GetComponentRotation().Equals(FRotator::ZeroRotator, 1e-3f));
    Actor->Child->SetWorldScale3D(FVector(3.f));
    EXPECT_TRUE(Actor->Child->GetComponentScale().Equals(FVector(3.f)));

    // No cycles.
    EXPECT_FALSE(Actor->Root->AttachTo(Actor->Grandchild));
    EXPECT_FALSE(Actor->Child->AttachTo(Actor->Child));
}

TEST(SceneComponentTest, ActorPlaceFollowsTheRootAndMovesItsBodies)
{
    UWorld World;
    ATestSphereActor* Actor = SpawnTestSphere(World, FVector::ZeroVector, 50.f);
    Actor->SetActorLocationAndRotation(FVector(0.f, 0.f, 5000.f), FRotator(0.f, 180.f, 0.f));
    EXPECT_TRUE(Actor->GetActorForwardVector().Equals(FVector(-1.f, 0.f, 0.f)));
    EXPECT_TRUE(Actor->GetActorRotation().Equals(FRotator(0.f, 180.f, 0.f), 1e-3f));
    Actor->SetActorRotation(FQuat(FVector::UpVector, PI / 2.f));
    EXPECT_TRUE(Actor->GetActorRotation().Equals(FRotator(0.f, 90.f, 0.f), 1e-3f));
    // The turn goes to the component this time, and the actor has to report it as its own.
    Actor->Sphere->K2_SetWorldRotation(FRotator(30.f, 0.f, 0.f));
    EXPECT_TRUE(Actor->GetActorRotation().Equals(FRotator(30.f, 0.f, 0.f), 1e-3f));

    FHitResult Hit;
    const FCollisionObjectQueryParams All(FCollisionObjectQueryParams::AllObjects);
    // The same line is traced at the new height and at the spawn height: the body must have moved
    // along, leaving nothing behind at the origin.
    EXPECT_TRUE(World.LineTraceSingleByObjectType(Hit, FVector(-1000.f, 0.f, 5000.f),
                                                  FVector(1000.f, 0.f, 5000.f), All));
    EXPECT_FALSE(
        World.LineTraceSingleByObjectType(Hit, FVector(-1000.f, 0.f, 0.f), FVector(1000.f, 0.f, 0.f), All));

    // An actor without a root: the origin, and setters that do nothing.
    AActor* Bare = World.SpawnActor<AActor>();
    EXPECT_FALSE(Bare->SetActorLocation(FVector(1.f, 1.f, 1.f)));
    EXPECT_EQ(Bare->GetActorLocation(), FVector::ZeroVector);
    EXPECT_EQ(Bare->GetActorForwardVector(), FVector::ForwardVector);
}

TEST(SceneComponentTest, ARotationSetAsAQuaternionStaysThatQuaternion)
{
    UWorld World;
    ATestSphereActor* Actor = SpawnTestSphere(World, FVector::ZeroVector, 50.f);
    const FQuat Turned(FVector(1.f, 2.f, 3.f).GetSafeNormal(), 0.7f);
    Actor->SetActorLocationAndRotation(FVector(10.f, 0.f, 0.f), Turned);
    EXPECT_EQ(Actor->GetActorQuat(), Turned);
    EXPECT_TRUE(Actor->Sphere->GetRelativeRotation().Equals(Turned.Rotator(), 1e-4f));

    // Moving keeps it, and so does setting the rotator it reads as: a quaternion rebuilt from that rotator
    // would round differently.
    Actor->SetActorLocation(FVector(20.f, 0.f, 0.f));
    EXPECT_EQ(Actor->GetActorQuat(), Turned);
    Actor->SetActorLocationAndRotation(FVector(30.f, 0.f, 0.f), Actor->GetActorRotation());
    EXPECT_EQ(Actor->GetActorQuat(), Turned);
    Actor->SetActorRotation(FRotator(0.f, 90.f, 0.f));
    EXPECT_TRUE(Actor->GetActorQuat().Equals(FRotator(0.f, 90.f, 0.f).Quaternion()));

    // One far from unit length is normalised.
    Actor->SetActorRotation(FQuat(0.f, 0.f, 2.f, 0.f));
    EXPECT_NEAR(Actor->GetActorQuat().SizeSquared(), 1.f, 1e-4f);
    EXPECT_TRUE(Actor->GetActorRotation().Equals(FRotator(0.f, 180.f, 0.f), 1e-3f));
}

TEST(SceneComponentTest, ParticleSystemKeepsBeamPointsPerEmitterAndIndex)
{
    UParticleSystemComponent Beam;
    Beam.SetBeamSourcePoint(0, FVector(1.f, 0.f, 0.f), 0);
    Beam.SetBeamTargetPoint(2, FVector(0.f, 2.f, 0.f), 0);
    // A second write to the same emitter and index replaces the first.
    Beam.SetBeamTargetPoint(2, FVector(0.f, 3.f, 0.f), 0);
    EXPECT_EQ(Beam.GetBeamSourcePoint(0, 0), FVector(1.f, 0.f, 0.f));
    EXPECT_EQ(Beam.GetBeamTargetPoint(2, 0), FVector(0.f, 3.f, 0.f));
    EXPECT_FALSE(Beam.GetBeamTargetPoint(0, 0).has_value());
    EXPECT_FALSE(Beam.GetBeamSourcePoint(0, 1).has_value());
}
