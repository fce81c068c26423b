/*
 * Checks the component trees of the arena's scenery classes: each named mesh must be attached
 * straight to the named root and move with the actor. Each case places its class in a machine of
 * its own, looks the components up by name, offsets the children and then moves the actor once.
 */
#include "KAZ/Arena/ArenaMachine.h"

#include "Arena/DistributionPod.h"
#include "Arena/Hangar.h"
#include "Arena/LevelElement.h"
#include "Arena/LightProj.h"
#include "World/StaticMeshComponent.h"

namespace
{
struct FSceneryCase
{
    UClass* Class;
    const char* Root;
    std::vector<const char*> Attached;
};

// Compares names exactly, case included in the spelling used by each class, and returns null when
// no owned component matches.
USceneComponent* FindComponent(const AActor& Actor, const char* Name)
{
    for (const std::unique_ptr<UActorComponent>& Component : Actor.GetOwnedComponents())
    {
        if (Component->GetName() == FString(Name))
        {
            return Cast<UStaticMeshComponent>(Component.get());
        }
    }
    return nullptr;
}
} // namespace

TEST(ArenaSceneryTest, MeshesHangFromTheirRootAndFollowIt)
{
    for (const FSceneryCase& Case :
         {FSceneryCase{ALevelElement::StaticClass(), "mesh_root", {"mesh_body"}},
          FSceneryCase{
              ADistributionPod::StaticClass(), "Mesh_Root", {"Mesh_Pod", "Mesh_Collision", "Mesh_Position"}},
          FSceneryCase{ALightProj::StaticClass(), "Mesh_Root", {"Mesh_Projo", "Mesh_Collision"}}})
    {
        SCOPED_TRACE(Case.Class->GetName().ToUtf8());
        FArenaMachine Machine;
        AActor* Actor = Machine.Place<AActor>(FVector::ZeroVector, FRotator::ZeroRotator, Case.Class);
        USceneComponent* Root = FindComponent(*Actor, Case.Root);
        ASSERT_NE(Root, nullptr);
        EXPECT_EQ(Actor->GetRootComponent(), Root);
        EXPECT_TRUE(Actor->PrimaryActorTick.bCanEverTick);
        std::vector<USceneComponent*> Children;
        for (const char* Name : Case.Attached)
        {
            USceneComponent* Child = FindComponent(*Actor, Name);
            ASSERT_NE(Child, nullptr) << Name;
            EXPECT_EQ(Child->GetAttachParent(), Root) << Name;
            // Raised by 100 so that the check after the move covers the offset too: 500 along X
            // from the actor plus 100 on Z.
            Child->SetRelativeLocation(FVector(0.f, 0.f, 100.f));
            Children.push_back(Child);
        }
        Actor->SetActorLocation(FVector(500.f, 0.f, 0.f));
        for (USceneComponent* Child : Children)
        {
            EXPECT_EQ(Child->GetComponentLocation(), FVector(500.f, 0.f, 100.f));
        }
    }
    // The hangar is checked on its class's default object, which needs no world.
    EXPECT_TRUE(AHangar::StaticClass()->GetDefaultObject<AHangar>()->PrimaryActorTick.bCanEverTick);
}
