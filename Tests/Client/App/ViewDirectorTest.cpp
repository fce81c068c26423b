#include "Client/App/ViewDirector.h"

#include "Client/Render/SceneCollector.h"
#include "Client/Render/ViewCamera.h"
#include "Content/Asteroids/Asteroid.h"
#include "Game/Match/MatchRunner.h"

#include "Runtime/Machine.h"
#include "World/World.h"

#include <gtest/gtest.h>

namespace
{
// The overview shows the whole arena: every rock inside the boundary (the belt, the little spawners'
// rocks) lies inside the picture, wherever the camera is on its circle. The belt portions' rocks far
// outside the arena are scenery and may fall off the edges.
TEST(ViewDirector, TheOverviewFramesEveryRockOfTheField)
{
    FMatchSettings Settings;
    Settings.Players = 2;
    Settings.Seed = 3;
    FMatchRunner Runner(Settings);
    std::string Error;
    ASSERT_TRUE(Runner.Start(Error)) << Error;
    FMachine* Host = Runner.GetHostMachine();
    FMachineScope Scope(Host->GetContext());
    const UWorld& World = *Host->GetWorld();

    constexpr int32 Width = 1280;
    constexpr int32 Height = 720;
    for (const double Seconds : {0.0, 20.0, 45.0, 70.0})
    {
        SCOPED_TRACE(Seconds);
        const FViewCamera Camera(FViewDirector::MakeOverview(Seconds, Width, Height));
        int32 Rocks = 0;
        for (const std::unique_ptr<AActor>& Actor : World.GetActorList())
        {
            if (!Cast<AAsteroid>(Actor.get()) ||
                Actor->GetActorLocation().Size() > FSceneCollector::BoundaryRadius)
            {
                continue;
            }
            ++Rocks;
            float X = -1.f;
            float Y = -1.f;
            ASSERT_TRUE(Camera.ToPixel(Actor->GetActorLocation(), X, Y));
            EXPECT_GE(X, 0.f);
            EXPECT_LT(X, static_cast<float>(Width));
            EXPECT_GE(Y, 0.f);
            EXPECT_LT(Y, static_cast<float>(Height));
        }
        EXPECT_GT(Rocks, 1000);
    }
}
} // namespace
