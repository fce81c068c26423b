/*
 * Places distribution pods in a test match, plays frames and checks what the pods have put into
 * the world. A test sets the pod's kind, collision shape and marker before play begins, then reads
 * the pod's state and counts actors of its collectible's class. Frames last one second where time
 * matters, so the empty counter moves in whole numbers and can be compared exactly. The tests that
 * loop over kinds build a new machine for each one, so no actor carries over; the others share the
 * fixture's machine and pod.
 */
#include "KAZ/Arena/ArenaMachine.h"

#include "Arena/DistributionPod.h"
#include "Object/ClassFinder.h"
#include "World/StaticMeshComponent.h"

namespace
{
const FVector PodLocation(3000.f, -2000.f, 500.f);
// The marker sits above the pod, clear of its collision mesh, as the pods of the arena have it.
const FVector MarkerOffset(0.f, 0.f, 1000.f);

struct FPodTest : ::testing::Test
{
    FArenaMachine Machine;
    ADistributionPod* Pod = nullptr;

    explicit FPodTest(ENetMode NetMode = NM_ListenServer) : Machine(NetMode) {}

    // Call this before Machine.BeginPlay(), so that the kind, shape and marker are set when the
    // pod starts. The other helpers read Pod, which is null until then.
    void PlacePod(int32 Type)
    {
        Pod = Machine.Place<ADistributionPod>(PodLocation);
        Pod->Type_Collectible = Type;
        Pod->Mesh_Collision->SetSimpleCollisionShape(FCollisionShape::MakeSphere(200.f));
        Pod->Mesh_Position->SetRelativeLocation(MarkerOffset);
    }

    int32 CountCollectibles()
    {
        int32 Count = 0;
        for (AActor* Actor : Machine.ActorsOf<AActor>())
        {
            // Compares the exact class, so a subclass does not count. The null test keeps the
            // count at 0 for a pod without a class.
            Count += Pod->GetCollectibleClass() && Actor->GetClass() == Pod->GetCollectibleClass();
        }
        return Count;
    }

    // Something flies into the collision mesh: it begins to overlap at the next frame's overlap pass.
    void TouchCollisionMesh()
    {
        FMachineScope Scope(Machine.Context());
        // A radius of 50 at the pod's own location lies well within the radius of 200 that
        // PlacePod sets, so nothing has to move for the two to overlap.
        SpawnTestSphere(Machine.World(), PodLocation, 50.f);
    }
};

struct FClientPodTest : FPodTest
{
    FClientPodTest() : FPodTest(NM_Client) {}
};
} // namespace

TEST_F(FPodTest, EachKindPutsOutItsCollectibleAndTakesItsDelay)
{
    struct FCase
    {
        int32 Type;
        const char* ClassPath;
        float Delay;
    };
    for (const FCase& Case :
         {FCase{0, "/Game/Props/Blueprints/Collectibles/OxygenTank/BP_OxygenTank.BP_OxygenTank_C", 5.f},
          FCase{1, "/Game/Props/Blueprints/Collectibles/Weapons/PlasmaCanon/BP_PlasmaCanon.BP_PlasmaCanon_C",
                15.f},
          FCase{2, "/Game/Props/Blueprints/Collectibles/Weapons/GatlingGun/BP_GatlingGun.BP_GatlingGun_C",
                10.f},
          FCase{3, "/Game/Props/Blueprints/Collectibles/Weapons/TeslaCanon/BP_TeslaCanon.BP_TeslaCanon_C",
                25.f},
          FCase{4, "/Game/Props/Blueprints/Collectibles/Booster/BP_Booster.BP_Booster_C", 10.f}})
    {
        SCOPED_TRACE(::testing::Message() << "type " << Case.Type);
        FArenaMachine Match;
        ADistributionPod* Placed = Match.Place<ADistributionPod>(PodLocation);
        Placed->Type_Collectible = Case.Type;
        Placed->Mesh_Position->SetRelativeLocation(MarkerOffset);
        Match.BeginPlay();
        UClass* Expected = FindClassByAssetPath(Case.ClassPath);
        // Stops here if the class is not found, since a null Expected would make the comparisons
        // below meaningless.
        ASSERT_NE(Expected, nullptr);
        EXPECT_EQ(Placed->GetCollectibleClass(), Expected);
        EXPECT_EQ(Placed->GetRespawnDelay(), Case.Delay);
        EXPECT_TRUE(Placed->HasCollectible());
        std::vector<AActor*> Collectibles;
        for (AActor* Actor : Match.ActorsOf<AActor>())
        {
            if (Actor->GetClass() == Expected)
            {
                Collectibles.push_back(Actor);
            }
        }
        ASSERT_EQ(Collectibles.size(), 1u);
        // The marker decides the place: (3000, -2000, 500) plus (0, 0, 1000) gives (3000, -2000,
        // 1500).
        EXPECT_EQ(Collectibles[0]->GetActorLocation(), PodLocation + MarkerOffset);
    }
}

TEST_F(FPodTest, AKindOutOfRangeDisablesThePodForGood)
{
    // The kinds run from 0 to 4, so 5 is the first number above them and -1 the first below.
    for (const int32 Type : {5, -2, -1, 1000})
    {
        SCOPED_TRACE(::testing::Message() << "type " << Type);
        FArenaMachine Match;
        ADistributionPod* Placed = Match.Place<ADistributionPod>(PodLocation);
        Placed->Type_Collectible = Type;
        Placed->Mesh_Collision->SetSimpleCollisionShape(FCollisionShape::MakeSphere(200.f));
        // Counted before play, so a spawn at begin-play would show up as well as a later one.
        const int32 ActorsBefore = Match.World().GetNumActors();
        Match.BeginPlay();
        EXPECT_EQ(Placed->Type_Collectible, ADistributionPod::DisabledType);
        EXPECT_EQ(Placed->GetCollectibleClass(), nullptr);
        EXPECT_EQ(Placed->GetRespawnDelay(), 0.f);
        // Sixty seconds is more than the longest delay, 25 s, so a pod that still refilled would
        // have done so.
        Match.StepFrames(60, 1.f);
        EXPECT_EQ(Match.World().GetNumActors(), ActorsBefore);
    }
}

TEST_F(FPodTest, RefillsOnceTheDelayHasPassedWhileEmpty)
{
    PlacePod(3);
    Machine.BeginPlay();
    ASSERT_EQ(CountCollectibles(), 1);

    // While stocked the counter stands still.
    Machine.StepFrames(40, 1.f);
    EXPECT_EQ(Pod->GetTimeSinceEmpty(), 0.f);
    EXPECT_EQ(CountCollectibles(), 1);

    // An overlap empties the pod even though its collectible is still there.
    TouchCollisionMesh();
    Machine.StepFrame(1.f);
    EXPECT_FALSE(Pod->HasCollectible());
    // The frame in which the overlap begins adds no time; the next one brings the counter to 1.
    EXPECT_EQ(Pod->GetTimeSinceEmpty(), 0.f);
    // Seconds 1 to 24 stay below the delay of 25 s that kind 3 has.
    for (int32 Second = 1; Second < 25; ++Second)
    {
        Machine.StepFrame(1.f);
        ASSERT_EQ(Pod->GetTimeSinceEmpty(), float(Second));
        ASSERT_EQ(CountCollectibles(), 1);
    }
    // The frame that reaches the delay spawns the next one beside the first and starts the count again.
    Machine.StepFrame(1.f);
    EXPECT_TRUE(Pod->HasCollectible());
    EXPECT_EQ(Pod->GetTimeSinceEmpty(), 0.f);
    EXPECT_EQ(CountCollectibles(), 2);
    // Thirty more seconds exceed the delay, so a pod that had emptied again would have put out a
    // third.
    Machine.StepFrames(30, 1.f);
    EXPECT_EQ(CountCollectibles(), 2);
}

TEST_F(FPodTest, AHitChangesNothing)
{
    PlacePod(0);
    Machine.BeginPlay();
    // Far above the pod, so that no overlap joins the hit sent by hand below.
    AActor* Other = SpawnTestSphere(Machine.World(), FVector(0.f, 0.f, 1.e5f), 10.f);
    Pod->Mesh_Collision->OnComponentHit.Broadcast(Other, Cast<UPrimitiveComponent>(Other->GetRootComponent()),
                                                  FVector(0.f, 0.f, 100.f), FHitResult());
    EXPECT_TRUE(Pod->HasCollectible());
    EXPECT_EQ(Pod->GetTimeSinceEmpty(), 0.f);
    // Ten seconds is twice the delay of kind 0; a pod emptied by the hit would have refilled by
    // now.
    Machine.StepFrames(10, 1.f);
    EXPECT_EQ(CountCollectibles(), 1);
}

TEST_F(FClientPodTest, NothingIsPutOutWhateverTheOverlaps)
{
    PlacePod(0);
    Machine.BeginPlay();
    EXPECT_EQ(CountCollectibles(), 0);
    TouchCollisionMesh();
    Machine.StepFrames(30, 1.f);
    EXPECT_EQ(CountCollectibles(), 0);
    EXPECT_EQ(Pod->GetTimeSinceEmpty(), 0.f);
}
