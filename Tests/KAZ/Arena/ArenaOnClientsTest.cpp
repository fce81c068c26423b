/*
 * Runs the arena's actors on a client for half a minute and checks that they leave spawning and
 * hiding to the server. The world is filled first and its actors counted, then play begins and
 * frames are stepped. An unchanged count and an untouched asteroid show that the client did
 * nothing, while the projector must still have turned.
 */
#include "KAZ/Arena/ArenaMachine.h"

#include "Arena/DistributionPod.h"
#include "Arena/LevelGenerator.h"
#include "Arena/LightProj.h"
#include "Arena/LittleSpawner.h"
#include "Arena/PortionCeinture.h"
#include "Object/ClassFinder.h"
#include "World/StaticMeshComponent.h"

namespace
{
// A generator as the map places it, with a root of its own.
class ATestClientGenerator : public ALevelGenerator
{
    KAZ_DECLARE_CLASS(ATestClientGenerator, ALevelGenerator)

public:
    ATestClientGenerator() { RootComponent = CreateDefaultSubobject<USceneComponent>("Root"); }
};
KAZ_IMPLEMENT_CLASS(ATestClientGenerator)
} // namespace

TEST(ArenaOnClientsTest, ClientsCreateAndHideNothingButTheProjectorsSway)
{
    FArenaMachine Client(NM_Client);
    Client.Place<ALevelGenerator>(FVector(10000.f, 0.f, 0.f), FRotator::ZeroRotator,
                                  ATestClientGenerator::StaticClass());
    Client.Place<APortionCeinture>(FVector(50000.f, 0.f, 0.f));
    Client.Place<ALittleSpawner>();
    ADistributionPod* Pod = Client.Place<ADistributionPod>(FVector(0.f, 3000.f, 0.f));
    // A sphere of radius 200 around the pod, so the test sphere spawned at the pod's own location
    // below lies inside it.
    Pod->Mesh_Collision->SetSimpleCollisionShape(FCollisionShape::MakeSphere(200.f));
    ALightProj* Projector = Client.Place<ALightProj>(FVector(0.f, -3000.f, 0.f));
    // An asteroid the server sent, far from the client's ship.
    UClass* AsteroidClass = FindClassByAssetPath("/Game/Props/Asteroids/BP_Asteroide_3.BP_Asteroide_3_C");
    AActor* FarAsteroid =
        Client.Place<AActor>(FVector(0.f, 0.f, 90000.f), FRotator::ZeroRotator, AsteroidClass);
    Client.AddPlayer(FVector::ZeroVector);
    FMachineScope Scope(Client.Context());
    SpawnTestSphere(Client.World(), FVector(0.f, 3000.f, 0.f), 50.f);
    // Counted after the last spawn and before play begins, so a later difference comes from the
    // actors themselves.
    const int32 Placed = Client.World().GetNumActors();

    Client.BeginPlay();
    // 1800 frames of 1/60 second, which is 30 seconds.
    Client.StepFrames(30 * 60);

    EXPECT_EQ(Client.World().GetNumActors(), Placed);
    EXPECT_FALSE(FarAsteroid->bHidden);
    EXPECT_TRUE(FarAsteroid->IsActorTickEnabled());
    EXPECT_FALSE(Projector->GetActorRotation().Equals(FRotator::ZeroRotator, 0.1f));
}
