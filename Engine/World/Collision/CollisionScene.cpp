#include "World/Collision/CollisionScene.h"

#include "World/Collision/BoundsTreeWalk.h"
#include "World/Collision/BulletShapeFactory.h"
#include "World/Collision/RayShapeIntersection.h"
#include "World/Collision/ShapePenetration.h"
#include "World/Collision/StillBoundsTree.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Shapes overlap when they penetrate deeper than this; closer contacts count as touching. It absorbs the
// rounding of Bullet's contact generation far from the origin.
constexpr float PenetrationTolerance = 0.01f;
} // namespace

struct FCollisionScene::FImpl
{
    enum class EPlace : uint8
    {
        None,
        MovingTree,
        StillTree,
    };

    struct FBody
    {
        FCollisionBodyId Id;
        FCollisionBodySettings Settings;
        // Settings.Shape under Settings.Transform's scale: what Bullet holds.
        FCollisionShape ScaledShape;
        std::unique_ptr<btCollisionShape> Shape;
        std::unique_ptr<btCollisionObject> Object;
        // Where the body is kept: see below.
        EPlace Place = EPlace::None;
        // Whether it is one of the bodies the overlap pass pairs.
        bool bInPairs = false;
        // The radius of ScaledShape's bounding sphere, which the overlap pass compares.
        btScalar BoundingRadius = 0;
        // Its leaf in the moving tree, or its item in the still tree.
        btDbvtNode* Leaf = nullptr;
        int32 StillIndex = -1;
        // In the moving tree: its index in MovingBodies, and the overlap pass of its last change.
        int32 MovingIndex = -1;
        uint32 ChangedPass = 0;
        // In the moving tree: the centre of its bounds at its last move.
        btVector3 LastCentre{0, 0, 0};
    };

    // A moving body's leaf covers this many of its last moves ahead, and this margin around: a ship in
    // flight is placed in the tree again about every ten moves, and the longer leaves add next to nothing
    // to the traces' walks.
    static constexpr btScalar MovingLeafMovesAhead = 16;
    static constexpr btScalar MovingLeafMargin = 10;
    static constexpr btScalar MovingLeafMaxAhead = 2000;

    // Every body is in one of two bounds trees that traces and overlap tests walk: a body is first in the
    // moving tree, and moves to the still tree once it has stayed unchanged for a few overlap passes; a
    // still body that changes goes back to the moving tree. So bodies that move every frame (ships, shots)
    // only ever cost their place in a small tree, and the big tree of bodies at rest (a belt of thousands
    // of rocks, say) is rebuilt only when bodies come to rest in it. The few dozen bodies that take part
    // in pairs are listed as well, for the overlap pass. Bullet's collision world holds no body: it only
    // lends its contact tests for the shapes the scene does not test itself.
    // Bullet's default pools hold thousands of contacts, zeroed at every world's creation (megabytes per
    // world, and a process may hold many worlds); a scene has a few pairs at a time, and a full pool
    // simply takes from the heap.
    static btDefaultCollisionConstructionInfo MakeConstructionInfo()
    {
        btDefaultCollisionConstructionInfo Info;
        Info.m_defaultMaxPersistentManifoldPoolSize = 64;
        Info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
        return Info;
    }
    btDefaultCollisionConfiguration Configuration{MakeConstructionInfo()};
    btCollisionDispatcher Dispatcher{&Configuration};
    btDbvtBroadphase Broadphase;
    mutable btCollisionWorld World{&Dispatcher, &Broadphase, &Configuration};
    btDbvt MovingTree;
    FStillBoundsTree StillTree;
    // A body in pairs as the overlap pass sweeps it: its bounding sphere and the X span of that sphere.
    struct FPairReach
    {
        btScalar MinX = 0;
        btScalar MaxX = 0;
        btScalar X = 0;
        btScalar Y = 0;
        btScalar Z = 0;
        btScalar Radius = 0;
        FCollisionBodyId Id;
        const void* Group = nullptr;
        const FBody* Body = nullptr;
    };
    // The bodies that take part in pairs, in the order of their spheres' MinX (then ids) at the last
    // overlap pass: bodies move little from one pass to the next, so the order is nearly right at the
    // next one.
    std::vector<FPairReach> PairReaches;
    // The moving tree's bodies, in no meaningful order.
    std::vector<FBody*> MovingBodies;
    // Overlap passes so far.
    uint32 Passes = 0;
    // Scratch space of the tree walks (queries are const but not reentrant).
    mutable std::vector<FBoundsTreeWalk::FRayEntry> RayStack;
    mutable std::vector<const btDbvtNode*> BoxStack;
    // Indexed by id - 1 (ids are never reused): lookups cost no search, and walking the bodies never
    // depends on addresses.
    std::vector<std::unique_ptr<FBody>> Bodies;
    int32 NumBodies = 0;

    // Overlap passes a body stays unchanged before it counts as at rest; the moving tree is looked over
    // for such bodies every SettlePasses passes.
    static constexpr uint32 SettlePasses = 16;

    FImpl() = default;
    ~FImpl()
    {
        for (auto& Body : Bodies)
        {
            if (Body)
            {
                RemoveFromWorld(*Body);
            }
        }
    }

    // A leaf of the moving tree.
    static const FBody& BodyOfLeaf(const btDbvtNode* Leaf) { return *static_cast<const FBody*>(Leaf->data); }

    static bool TakesPartInPairs(const FCollisionBodySettings& Settings)
    {
        return Settings.bQueryEnabled && Settings.bGenerateOverlaps;
    }
    static bool TakesPartInPairs(const FBody& Body) { return TakesPartInPairs(Body.Settings); }

    // The body's bounds as the collision world computes them for its own bodies.
    static btDbvtVolume GetBounds(const btCollisionObject& Object)
    {
        btVector3 Min;
        btVector3 Max;
        Object.getCollisionShape()->getAabb(Object.getWorldTransform(), Min, Max);
        const btVector3 Threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                                  gContactBreakingThreshold);
        return btDbvtVolume::FromMM(Min - Threshold, Max + Threshold);
    }

    // The bounds a moving body's leaf holds. A box or a sphere is held by the cube around its bounding
    // sphere, which stays the same as the body turns: a turning ship is not placed in the tree again for
    // that. The cube is a little wider than the sphere, so that it also holds GetBounds's box despite
    // rounding. Other shapes take GetBounds.
    static btDbvtVolume GetMovingBounds(const FBody& Body)
    {
        if (!Body.ScaledShape.IsBox() && !Body.ScaledShape.IsSphere())
        {
            return GetBounds(*Body.Object);
        }
        const btScalar Reach =
            Body.BoundingRadius * btScalar(1.0001) + gContactBreakingThreshold + btScalar(0.01);
        return btDbvtVolume::FromCR(FBulletShapeFactory::ToBullet(Body.Settings.Transform.Translation),
                                    Reach);
    }

    void AddToWorld(FBody& Body)
    {
        if (TakesPartInPairs(Body))
        {
            Body.bInPairs = true;
            FPairReach Reach;
            Reach.Body = &Body;
            PairReaches.push_back(Reach);
        }
        AddToMovingTree(Body);
    }

    void AddToMovingTree(FBody& Body)
    {
        Body.Place = EPlace::MovingTree;
        const btDbvtVolume Bounds = GetMovingBounds(Body);
        Body.Leaf = MovingTree.insert(Bounds, &Body);
        Body.LastCentre = Bounds.Center();
        Body.MovingIndex = static_cast<int32>(MovingBodies.size());
        Body.ChangedPass = Passes;
        MovingBodies.push_back(&Body);
    }

    void RemoveFromMovingTree(FBody& Body)
    {
        MovingTree.remove(Body.Leaf);
        FBody* Last = MovingBodies.back();
        MovingBodies[Body.MovingIndex] = Last;
        Last->MovingIndex = Body.MovingIndex;
        MovingBodies.pop_back();
        Body.MovingIndex = -1;
        Body.Leaf = nullptr;
    }

    void RemoveFromWorld(FBody& Body)
    {
        if (Body.bInPairs)
        {
            std::erase_if(PairReaches, [&Body](const FPairReach& Reach) { return Reach.Body == &Body; });
            Body.bInPairs = false;
        }
        switch (Body.Place)
        {
        case EPlace::MovingTree:
            RemoveFromMovingTree(Body);
            break;
        case EPlace::StillTree:
            StillTree.Remove(Body.StillIndex);
            Body.StillIndex = -1;
            break;
        case EPlace::None:
            break;
        }
        Body.Place = EPlace::None;
    }

    // After a move or a change of shape.
    void UpdateBounds(FBody& Body)
    {
        switch (Body.Place)
        {
        case EPlace::MovingTree:
        {
            // The leaf reaches ahead along the last move, so that a body in steady flight (a shot) is
            // placed in the tree again only every few moves.
            btDbvtVolume Bounds = GetMovingBounds(Body);
            const btVector3 Centre = Bounds.Center();
            // A jump (a teleport) is no flight: the reach ahead stays short.
            btVector3 Ahead = (Centre - Body.LastCentre) * MovingLeafMovesAhead;
            Ahead.setMax(btVector3(-MovingLeafMaxAhead, -MovingLeafMaxAhead, -MovingLeafMaxAhead));
            Ahead.setMin(btVector3(MovingLeafMaxAhead, MovingLeafMaxAhead, MovingLeafMaxAhead));
            Body.LastCentre = Centre;
            Body.ChangedPass = Passes;
            // Most moves stay within the leaf (the test the tree's update starts with, without the call).
            if (!Body.Leaf->volume.Contain(Bounds))
            {
                MovingTree.update(Body.Leaf, Bounds, Ahead, MovingLeafMargin);
            }
            break;
        }
        case EPlace::StillTree:
            StillTree.Remove(Body.StillIndex);
            Body.StillIndex = -1;
            AddToMovingTree(Body);
            break;
        case EPlace::None:
            break;
        }
    }

    // Once per overlap pass. Every SettlePasses passes, the bodies unchanged for that long go to the still
    // tree, which is then built afresh: when there are enough of them to be worth a build (an eighth of
    // the tree), or when a quarter of its items have gone. The moving tree needs no tidying: its bodies
    // are placed in it again whenever they leave their leaves.
    void SettleBodies()
    {
        ++Passes;
        if (Passes % SettlePasses == 0)
        {
            const auto IsSettled = [this](const FBody* Body)
            { return Passes - Body->ChangedPass >= SettlePasses; };
            const int32 Settled =
                static_cast<int32>(std::count_if(MovingBodies.begin(), MovingBodies.end(), IsSettled));
            if ((Settled > 0 && Settled * 8 >= StillTree.GetNumLive()) ||
                StillTree.GetNumRemoved() * 4 > StillTree.GetNumLive())
            {
                std::vector<FStillBoundsTree::FItem> Items = StillTree.GetItems();
                for (size_t Index = 0; Index < MovingBodies.size();)
                {
                    FBody& Body = *MovingBodies[Index];
                    if (!IsSettled(&Body))
                    {
                        ++Index;
                        continue;
                    }
                    // Leaves MovingBodies[Index] to the last body, which is looked at next.
                    RemoveFromMovingTree(Body);
                    Body.Place = EPlace::StillTree;
                    Items.push_back({GetBounds(*Body.Object), &Body});
                }
                StillTree.Build(std::move(Items));
                const std::vector<FStillBoundsTree::FItem>& Built = StillTree.GetItems();
                for (int32 Index = 0; Index < static_cast<int32>(Built.size()); ++Index)
                {
                    static_cast<FBody*>(Built[Index].Data)->StillIndex = Index;
                }
            }
        }
    }

    static bool IsSeenBy(const FBody& Body, const FCollisionObjectQueryParams& ObjectTypes,
                         const FCollisionIgnore& Ignore)
    {
        return Body.Settings.bQueryEnabled && ObjectTypes.HasObjectType(Body.Settings.ObjectType) &&
               !Ignore.Ignores(Body.Settings.UserData);
    }

    FBody* Find(FCollisionBodyId Id) const
    {
        const size_t Index = static_cast<size_t>(Id.Value) - 1;
        return Id.Value > 0 && Index < Bodies.size() ? Bodies[Index].get() : nullptr;
    }

    // Checks Settings: the rotation normalised and the shape under the transform's scale, or false.
    static bool Check(const FCollisionBodySettings& Settings, FQuat& OutRotation, FCollisionShape& OutScaled)
    {
        return IsValidCollisionChannel(Settings.ObjectType) &&
               FBulletShapeFactory::IsUsableVector(Settings.Transform.Translation, MaxCoordinate) &&
               FBulletShapeFactory::NormalizeRotation(Settings.Transform.Rotation, OutRotation) &&
               FBulletShapeFactory::ScaleShape(Settings.Shape, Settings.Transform.Scale3D, MaxCoordinate,
                                               OutScaled);
    }

    // Gives Body checked settings and the Bullet shape and object for them. Body must be out of the world.
    static void Apply(const FCollisionBodySettings& Settings, const FQuat& Rotation,
                      const FCollisionShape& Scaled, FBody& Body)
    {
        Body.Settings = Settings;
        Body.Settings.Transform.Rotation = Rotation;
        Body.ScaledShape = Scaled;
        Body.BoundingRadius = Scaled.GetBoundingRadius();
        if (!Body.Object)
        {
            Body.Object = std::make_unique<btCollisionObject>();
            Body.Object->setUserPointer(&Body);
            Body.Object->setUserIndex(Body.Id.Value);
            // Nothing simulates here; a body must never be put to sleep.
            Body.Object->setActivationState(DISABLE_DEACTIVATION);
        }
        std::unique_ptr<btCollisionShape> Shape = FBulletShapeFactory::MakeShape(Scaled);
        Body.Object->setCollisionShape(Shape.get());
        Body.Shape = std::move(Shape);
        Body.Object->setWorldTransform(
            FBulletShapeFactory::ToBullet(Rotation, Settings.Transform.Translation));
    }

    // Rebuilds a body from changed settings.
    bool Rebuild(FBody& Body, const FCollisionBodySettings& Settings)
    {
        FQuat Rotation;
        FCollisionShape Scaled;
        if (!Check(Settings, Rotation, Scaled))
        {
            return false;
        }
        if (TakesPartInPairs(Body) == TakesPartInPairs(Settings))
        {
            // The body keeps its places: only its shape and bounds change (the overlap pass reads its
            // sphere afresh).
            Apply(Settings, Rotation, Scaled, Body);
            UpdateBounds(Body);
            return true;
        }
        RemoveFromWorld(Body);
        Apply(Settings, Rotation, Scaled, Body);
        AddToWorld(Body);
        return true;
    }

    // Gathers, for each body whose bounds the ray crosses and that the query sees, where the ray first
    // meets it (exactly, see FRayShapeIntersection): every hit, or only the nearest.
    struct FRayHits
    {
        const FCollisionObjectQueryParams& ObjectTypes;
        const FCollisionIgnore& Ignore;
        FVector Start;
        FVector Direction;
        double Length = 0.0;
        bool bNearestOnly = false;
        TArray<FCollisionHit> Hits;
        // Bounds the ray enters beyond this cannot hold a hit worth keeping.
        btScalar Limit = 0;

        void Visit(const FBody& Body)
        {
            FRayShapeHit ShapeHit;
            if (!IsSeenBy(Body, ObjectTypes, Ignore) ||
                !FRayShapeIntersection::Intersect(Start, Direction, Length, Body.ScaledShape,
                                                  Body.Settings.Transform.Rotation,
                                                  Body.Settings.Transform.Translation, ShapeHit))
            {
                return;
            }
            FCollisionHit Hit;
            Hit.bBlockingHit = true;
            Hit.Location = Start + Direction * static_cast<float>(ShapeHit.Distance);
            Hit.ImpactNormal = ShapeHit.Normal;
            Hit.Distance = static_cast<float>(ShapeHit.Distance);
            Hit.Time = static_cast<float>(ShapeHit.Distance / Length);
            Hit.Body = Body.Id;
            Hit.UserData = Body.Settings.UserData;
            if (!bNearestOnly)
            {
                Hits.Add(Hit);
            }
            else if (Hits.IsEmpty() || IsNearer(Hit, Hits[0]))
            {
                Hits.SetNum(1);
                Hits[0] = Hit;
                // A body's bounds hold its shape with a margin, so the ray enters the bounds of any body
                // it meets no later than it meets the body. The slack covers the rounding of the bounds
                // test and lets through bodies at the same distance, whose tie the ids break.
                Limit = std::min(Limit, Hit.Distance + Hit.Distance * 1e-5f + 0.01f);
            }
        }
    };

    static bool IsNearer(const FCollisionHit& A, const FCollisionHit& B)
    {
        return A.Distance != B.Distance ? A.Distance < B.Distance : A.Body < B.Body;
    }

    // The hits of a trace, sorted nearest first; none for a bad or zero-length ray.
    TArray<FCollisionHit> Trace(const FVector& Start, const FVector& End,
                                const FCollisionObjectQueryParams& ObjectTypes,
                                const FCollisionIgnore& Ignore, bool bNearestOnly) const
    {
        if (!ObjectTypes.IsValid() || !FBulletShapeFactory::IsUsableVector(Start, MaxCoordinate) ||
            !FBulletShapeFactory::IsUsableVector(End, MaxCoordinate))
        {
            return {};
        }
        const FVector Ray = End - Start;
        if (Ray.SizeSquared() <= SMALL_NUMBER)
        {
            return {};
        }
        const double Length =
            std::sqrt(static_cast<double>(Ray.X) * Ray.X + static_cast<double>(Ray.Y) * Ray.Y +
                      static_cast<double>(Ray.Z) * Ray.Z);
        const FVector Direction = Ray * static_cast<float>(1.0 / Length);
        FRayHits Hits{ObjectTypes, Ignore, Start, Direction, Length, bNearestOnly, {}, 0};
        const FBoundsRay BoundsRay(FBulletShapeFactory::ToBullet(Start),
                                   FBulletShapeFactory::ToBullet(Direction), static_cast<btScalar>(Length));
        Hits.Limit = BoundsRay.Length;
        // The small tree first: a hit there (a ship, say) lets the walk of the belt skip what lies beyond.
        FBoundsTreeWalk::AlongRay(MovingTree.m_root, BoundsRay, Hits.Limit, RayStack,
                                  [&Hits](const btDbvtNode* Leaf) { Hits.Visit(BodyOfLeaf(Leaf)); });
        StillTree.AlongRay(BoundsRay, Hits.Limit,
                           [&Hits](const void* Data) { Hits.Visit(*static_cast<const FBody*>(Data)); });
        std::sort(Hits.Hits.begin(), Hits.Hits.end(), IsNearer);
        return std::move(Hits.Hits);
    }

    bool OverlapsAny(const FCollisionShape& Shape, const FVector& Location, const FQuat& Rotation,
                     const FCollisionObjectQueryParams& ObjectTypes, const FCollisionIgnore& Ignore) const
    {
        FQuat Normalized;
        if (!ObjectTypes.IsValid() || !Shape.IsValidShape() ||
            !FBulletShapeFactory::IsUsableVector(Location, MaxCoordinate) ||
            !FBulletShapeFactory::NormalizeRotation(Rotation, Normalized))
        {
            return false;
        }
        FCollisionShape Checked;
        if (!FBulletShapeFactory::ScaleShape(Shape, FVector::OneVector, MaxCoordinate, Checked))
        {
            return false;
        }
        const std::unique_ptr<btCollisionShape> ProbeShape = FBulletShapeFactory::MakeShape(Checked);
        btCollisionObject Probe;
        Probe.setCollisionShape(ProbeShape.get());
        Probe.setWorldTransform(FBulletShapeFactory::ToBullet(Normalized, Location));

        struct FCallback final : btCollisionWorld::ContactResultCallback
        {
            bool bFound = false;

            btScalar addSingleResult(btManifoldPoint& Point, const btCollisionObjectWrapper*, int, int,
                                     const btCollisionObjectWrapper*, int, int) override
            {
                if (Point.getDistance() < -PenetrationTolerance)
                {
                    bFound = true;
                }
                return 0;
            }
        } Callback;
        // Each body whose bounds meet the probe's is tested.
        btVector3 Min;
        btVector3 Max;
        ProbeShape->getAabb(Probe.getWorldTransform(), Min, Max);
        const btDbvtVolume ProbeBounds = btDbvtVolume::FromMM(Min, Max);
        const auto Test = [&](const FBody& Body)
        {
            if (IsSeenBy(Body, ObjectTypes, Ignore))
            {
                World.contactPairTest(&Probe, Body.Object.get(), Callback);
            }
            return !Callback.bFound;
        };
        if (FBoundsTreeWalk::OverBox(MovingTree.m_root, ProbeBounds, BoxStack,
                                     [&Test](const btDbvtNode* Leaf) { return Test(BodyOfLeaf(Leaf)); }))
        {
            StillTree.OverBox(ProbeBounds,
                              [&Test](const void* Data) { return Test(*static_cast<const FBody*>(Data)); });
        }
        return Callback.bFound;
    }
};

FCollisionScene::FCollisionScene() : Impl(std::make_unique<FImpl>()) {}

FCollisionScene::~FCollisionScene() = default;

FCollisionBodyId FCollisionScene::AddBody(const FCollisionBodySettings& Settings)
{
    FQuat Rotation;
    FCollisionShape Scaled;
    if (!FImpl::Check(Settings, Rotation, Scaled))
    {
        return {};
    }
    auto Body = std::make_unique<FImpl::FBody>();
    Body->Id = FCollisionBodyId{static_cast<int32>(Impl->Bodies.size()) + 1};
    FImpl::Apply(Settings, Rotation, Scaled, *Body);
    Impl->AddToWorld(*Body);
    const FCollisionBodyId Id = Body->Id;
    Impl->Bodies.push_back(std::move(Body));
    ++Impl->NumBodies;
    return Id;
}

bool FCollisionScene::RemoveBody(FCollisionBodyId Id)
{
    FImpl::FBody* Body = Impl->Find(Id);
    if (!Body)
    {
        return false;
    }
    Impl->RemoveFromWorld(*Body);
    Impl->Bodies[static_cast<size_t>(Id.Value) - 1].reset();
    --Impl->NumBodies;
    return true;
}

bool FCollisionScene::SetBodyTransform(FCollisionBodyId Id, const FTransform& Transform)
{
    FImpl::FBody* Body = Impl->Find(Id);
    if (!Body)
    {
        return false;
    }
    if (Transform.Scale3D != Body->Settings.Transform.Scale3D)
    {
        FCollisionBodySettings Settings = Body->Settings;
        Settings.Transform = Transform;
        return Impl->Rebuild(*Body, Settings);
    }
    if (Transform == Body->Settings.Transform)
    {
        // Nothing moved: the bounds in the trees are already right.
        return true;
    }
    // A move keeps the shape: only the transform and the bounds change.
    FQuat Rotation;
    if (!FBulletShapeFactory::IsUsableVector(Transform.Translation, MaxCoordinate) ||
        !FBulletShapeFactory::NormalizeRotation(Transform.Rotation, Rotation))
    {
        return false;
    }
    Body->Settings.Transform = Transform;
    Body->Settings.Transform.Rotation = Rotation;
    Body->Object->setWorldTransform(FBulletShapeFactory::ToBullet(Rotation, Transform.Translation));
    Impl->UpdateBounds(*Body);
    return true;
}

bool FCollisionScene::SetBodyShape(FCollisionBodyId Id, const FCollisionShape& Shape)
{
    FImpl::FBody* Body = Impl->Find(Id);
    if (!Body)
    {
        return false;
    }
    FCollisionBodySettings Settings = Body->Settings;
    Settings.Shape = Shape;
    return Impl->Rebuild(*Body, Settings);
}

bool FCollisionScene::SetBodyObjectType(FCollisionBodyId Id, ECollisionChannel ObjectType)
{
    FImpl::FBody* Body = Impl->Find(Id);
    if (!Body || !IsValidCollisionChannel(ObjectType))
    {
        return false;
    }
    // Queries read the type from the body itself; the broadphase does not depend on it.
    Body->Settings.ObjectType = ObjectType;
    return true;
}

bool FCollisionScene::SetBodyQueryEnabled(FCollisionBodyId Id, bool bQueryEnabled)
{
    FImpl::FBody* Body = Impl->Find(Id);
    if (!Body)
    {
        return false;
    }
    FCollisionBodySettings Settings = Body->Settings;
    Settings.bQueryEnabled = bQueryEnabled;
    return Impl->Rebuild(*Body, Settings);
}

bool FCollisionScene::SetBodyGeneratesOverlaps(FCollisionBodyId Id, bool bGenerateOverlaps)
{
    FImpl::FBody* Body = Impl->Find(Id);
    if (!Body)
    {
        return false;
    }
    FCollisionBodySettings Settings = Body->Settings;
    Settings.bGenerateOverlaps = bGenerateOverlaps;
    return Impl->Rebuild(*Body, Settings);
}

bool FCollisionScene::SetBodyUserData(FCollisionBodyId Id, void* UserData)
{
    FImpl::FBody* Body = Impl->Find(Id);
    if (!Body)
    {
        return false;
    }
    Body->Settings.UserData = UserData;
    return true;
}

const FCollisionBodySettings* FCollisionScene::FindBody(FCollisionBodyId Id) const
{
    const FImpl::FBody* Body = Impl->Find(Id);
    return Body ? &Body->Settings : nullptr;
}

int32 FCollisionScene::GetNumBodies() const
{
    return Impl->NumBodies;
}

bool FCollisionScene::LineTraceSingle(FCollisionHit& OutHit, const FVector& Start, const FVector& End,
                                      const FCollisionObjectQueryParams& ObjectTypes,
                                      const FCollisionIgnore& Ignore) const
{
    const TArray<FCollisionHit> Hits = Impl->Trace(Start, End, ObjectTypes, Ignore, true);
    OutHit = Hits.IsEmpty() ? FCollisionHit{} : Hits[0];
    return !Hits.IsEmpty();
}

bool FCollisionScene::LineTraceMulti(TArray<FCollisionHit>& OutHits, const FVector& Start, const FVector& End,
                                     const FCollisionObjectQueryParams& ObjectTypes,
                                     const FCollisionIgnore& Ignore) const
{
    OutHits = Impl->Trace(Start, End, ObjectTypes, Ignore, false);
    return !OutHits.IsEmpty();
}

bool FCollisionScene::OverlapAnyTest(const FCollisionShape& Shape, const FVector& Location,
                                     const FQuat& Rotation, const FCollisionObjectQueryParams& ObjectTypes,
                                     const FCollisionIgnore& Ignore) const
{
    return Impl->OverlapsAny(Shape, Location, Rotation, ObjectTypes, Ignore);
}

const TArray<FVector>& FCollisionScene::GetFreeSpotDirections()
{
    static const TArray<FVector> Directions = []
    {
        TArray<FVector> Result;
        // Axes first (one non-zero component), then edge diagonals (two), then corners (three); within
        // a group X varies fastest, + before -: +X, -X, +Y, -Y, +Z, -Z, then (1, 1, 0), (-1, 1, 0), ...
        for (int32 NonZero = 1; NonZero <= 3; ++NonZero)
        {
            for (float Z : {0.f, 1.f, -1.f})
            {
                for (float Y : {0.f, 1.f, -1.f})
                {
                    for (float X : {0.f, 1.f, -1.f})
                    {
                        const int32 Count = (X != 0.f) + (Y != 0.f) + (Z != 0.f);
                        if (Count == NonZero)
                        {
                            Result.Add(FVector(X, Y, Z).GetSafeNormal());
                        }
                    }
                }
            }
        }
        return Result;
    }();
    return Directions;
}

bool FCollisionScene::FindFreeSpot(const FCollisionShape& Shape, const FVector& Location,
                                   const FQuat& Rotation, const FCollisionObjectQueryParams& ObjectTypes,
                                   const FCollisionIgnore& Ignore, FVector& OutLocation) const
{
    FQuat Normalized;
    if (!Shape.IsValidShape() || !FBulletShapeFactory::IsUsableVector(Location, MaxCoordinate) ||
        !FBulletShapeFactory::NormalizeRotation(Rotation, Normalized))
    {
        return false;
    }
    const auto IsFree = [&](const FVector& Candidate)
    {
        return FBulletShapeFactory::IsUsableVector(Candidate, MaxCoordinate) &&
               !Impl->OverlapsAny(Shape, Candidate, Normalized, ObjectTypes, Ignore);
    };
    if (IsFree(Location))
    {
        OutLocation = Location;
        return true;
    }
    const float Step = FMath::Max(Shape.GetBoundingRadius() * 0.5f, 1.f);
    for (int32 Ring = 1; Ring <= FreeSpotRings; ++Ring)
    {
        for (const FVector& Direction : GetFreeSpotDirections())
        {
            const FVector Candidate = Location + Direction * (Step * static_cast<float>(Ring));
            if (IsFree(Candidate))
            {
                OutLocation = Candidate;
                return true;
            }
        }
    }
    return false;
}

void FCollisionScene::GetOverlappingPairs(TArray<FCollisionOverlapPair>& OutPairs)
{
    OutPairs.Reset();
    Impl->SettleBodies();
    // A few dozen bodies take part in pairs: every two that are not of one group and whose bounding
    // spheres meet get a fresh contact test, so the answer depends on where the bodies are now only.
    std::vector<FImpl::FPairReach>& Reaches = Impl->PairReaches;
    FImpl::FPairReach* const Begin = Reaches.data();
    FImpl::FPairReach* const End = Begin + Reaches.size();
    for (FImpl::FPairReach* Reach = Begin; Reach != End; ++Reach)
    {
        const FImpl::FBody& Body = *Reach->Body;
        const FVector& Centre = Body.Settings.Transform.Translation;
        const btScalar Radius = Body.BoundingRadius;
        Reach->MinX = Centre.X - Radius;
        Reach->MaxX = Centre.X + Radius;
        Reach->X = Centre.X;
        Reach->Y = Centre.Y;
        Reach->Z = Centre.Z;
        Reach->Radius = Radius;
        Reach->Id = Body.Id;
        Reach->Group = Body.Settings.PairGroup;
    }
    // Swept along X: only spheres whose X spans overlap are compared. The order of the last pass is
    // nearly right, so an insertion sort puts it right in about one step per body.
    const auto IsBefore = [](const FImpl::FPairReach& L, const FImpl::FPairReach& R)
    { return L.MinX != R.MinX ? L.MinX < R.MinX : L.Id < R.Id; };
    for (FImpl::FPairReach* Reach = Begin; Reach != End; ++Reach)
    {
        if (Reach == Begin || !IsBefore(*Reach, Reach[-1]))
        {
            continue;
        }
        const FImpl::FPairReach Moved = *Reach;
        FImpl::FPairReach* Place = Reach;
        do
        {
            *Place = Place[-1];
            --Place;
        } while (Place != Begin && IsBefore(Moved, Place[-1]));
        *Place = Moved;
    }
    struct FPenetration final : btCollisionWorld::ContactResultCallback
    {
        bool bPenetrates = false;
        btScalar addSingleResult(btManifoldPoint& Point, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override
        {
            bPenetrates = bPenetrates || Point.getDistance() < -PenetrationTolerance;
            return 0;
        }
    };
    for (const FImpl::FPairReach* One = Begin; One != End; ++One)
    {
        const btScalar MaxX = One->MaxX;
        for (const FImpl::FPairReach* Other = One + 1; Other != End && Other->MinX < MaxX; ++Other)
        {
            if (One->Group != nullptr && One->Group == Other->Group)
            {
                continue;
            }
            const btScalar Reach = One->Radius + Other->Radius;
            const btScalar Dx = Other->X - One->X;
            const btScalar Dy = Other->Y - One->Y;
            const btScalar Dz = Other->Z - One->Z;
            if (Dx * Dx + Dy * Dy + Dz * Dz >= Reach * Reach)
            {
                continue;
            }
            const FImpl::FBody& BodyOne = *One->Body;
            const FImpl::FBody& BodyOther = *Other->Body;
            std::optional<bool> bPenetrates = FShapePenetration::PenetratesDeeperThan(
                BodyOne.ScaledShape, BodyOne.Object->getWorldTransform(), BodyOther.ScaledShape,
                BodyOther.Object->getWorldTransform(), PenetrationTolerance);
            if (!bPenetrates)
            {
                FPenetration Contact;
                Impl->World.contactPairTest(BodyOne.Object.get(), BodyOther.Object.get(), Contact);
                bPenetrates = Contact.bPenetrates;
            }
            if (!*bPenetrates)
            {
                continue;
            }
            const bool bInOrder = BodyOne.Id < BodyOther.Id;
            const FImpl::FBody& A = bInOrder ? BodyOne : BodyOther;
            const FImpl::FBody& B = bInOrder ? BodyOther : BodyOne;
            OutPairs.Add({A.Id, B.Id, A.Settings.UserData, B.Settings.UserData});
        }
    }
    std::sort(OutPairs.begin(), OutPairs.end(),
              [](const FCollisionOverlapPair& L, const FCollisionOverlapPair& R)
              { return L.A != R.A ? L.A < R.A : L.B < R.B; });
}
