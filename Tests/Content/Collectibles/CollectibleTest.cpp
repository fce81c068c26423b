/*
 * Checks when a collectible's sphere touches a ship's oriented box. The fixture spawns one turned
 * ship and one oxygen tank, and TouchesAt moves the tank to an offset in the ship's frame and asks
 * it directly, without stepping the world. The cases sit 2 units either side of the contact
 * distance, at a corner and at the nose.
 */
#include "Content/Collectibles/BP_OxygenTank.h"
#include "Content/Ships/KAZ_Original_Controller.h"

#include "Core/MachineContext.h"
#include "World/World.h"

#include <gtest/gtest.h>

namespace
{
// A turned ship and a collectible placed around it in the ship's own frame.
class CollectibleTouchTest : public ::testing::Test
{
protected:
    CollectibleTouchTest() : Scope(Context) {}

    void SetUp() override
    {
        World.BeginPlay();
        FActorSpawnParameters Parameters;
        // Both actors spawn at the same spot, so an overlap must not make the spawn fail.
        Parameters.bNoCollisionFail = true;
        Ship = World.SpawnActor<AKAZ_Original_Controller>(AKAZ_Original_Controller::StaticClass(),
                                                          ShipLocation, ShipRotation, Parameters);
        Tank = World.SpawnActor<ABP_OxygenTank>(ABP_OxygenTank::StaticClass(), ShipLocation, FRotator(),
                                                Parameters);
    }

    // Whether the collectible touches the ship when it sits at Offset in the ship's frame.
    bool TouchesAt(const FVector& Offset)
    {
        // The offset is turned with the ship, so a case written along the box's X axis stays in
        // front of the nose whatever ShipRotation is.
        Tank->SetActorLocation(ShipLocation + Ship->GetActorQuat().RotateVector(Offset));
        return Tank->IsTouchedBy(*Ship);
    }

    const FVector ShipLocation{12000.f, -3000.f, 700.f};
    // Turned about all three axes, so a test against an unturned box would measure from the wrong
    // corners.
    const FRotator ShipRotation{30.f, 45.f, 20.f};

    FMachineContext Context{"collectible"};
    // Members are built in declaration order and destroyed in reverse: the context must come
    // before the scope, and the scope before the world that lives inside it.
    FMachineScope Scope;
    UWorld World;
    AKAZ_Original_Controller* Ship = nullptr;
    ABP_OxygenTank* Tank = nullptr;
};
} // namespace

TEST_F(CollectibleTouchTest, SphereAgainstTheTurnedBox)
{
    const FVector Corner(AKAZ_Original_Controller::BoxExtentX, AKAZ_Original_Controller::BoxExtentY,
                         AKAZ_Original_Controller::BoxExtentZ);
    // Going outwards from the corner along this direction, the corner remains the box's nearest
    // point, so the distance to the box is exactly the length added: Radius - 2 touches and Radius
    // + 2 does not.
    const FVector Diagonal = Corner.GetSafeNormal();
    const float Radius = ACollectible::Radius;
    struct FCase
    {
        const char* Name;
        FVector Offset;
        bool bTouches;
    };
    const FCase Cases[] = {
        {"at the centre", FVector::ZeroVector, true},
        {"just beyond the corner", Corner + Diagonal * (Radius - 2.f), true},
        {"just out of the corner's reach", Corner + Diagonal * (Radius + 2.f), false},
        {"in front of the nose", FVector(Corner.X + Radius - 2.f, 0.f, 0.f), true},
        {"out of reach of the nose", FVector(Corner.X + Radius + 2.f, 0.f, 0.f), false},
        {"far away", FVector(-20000.f, 5000.f, 0.f), false},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(TouchesAt(Case.Offset), Case.bTouches);
    }
}
