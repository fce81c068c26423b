#include "World/Collision/CollisionScene.h"

#include "World/Collision/BulletShapeFactory.h"
#include "World/Collision/RayShapeIntersection.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
// Shapes overlap when they penetrate deeper than this; closer contacts count as touching. It absorbs the
// rounding of Bullet's contact generation far from the origin.
constexpr float PenetrationTolerance = 0.01f;
} // namespace

struct FCollisionScene::FImpl
{
    struct FBody
    {
        FCollisionBodyId Id;
        FCollisionBodySettings Settings;
        // Settings.Shape under Settings.Transform's scale: what Bullet holds.
        FCollisionShape ScaledShape;
        std::unique_ptr<btCollisionShape> Shape;
        std::unique_ptr<btCollisionObject> Object;
        // In the collision world (it takes part in pairs), or in the query-only broadphase.
        bool bInWorld = false;
    };

    // Only the bodies that take part in pairs are in the collision world, whose broadphase looks for
    // their pairs whenever one moves and on every overlap pass. The others (a belt of thousands of rocks,
    // say) are in a second broadphase that traces and overlap tests walk as well but that never looks
    // for pairs: adding, moving or sizing such a body costs only its own place in the tree, however many
    // bodies crowd around it.
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher{&Configuration};
    // Bullet's queries are not all const, though they change nothing that the scene's answers depend on.
    mutable btDbvtBroadphase Broadphase;
    mutable btCollisionWorld World{&Dispatcher, &Broadphase, &Configuration};
    mutable btDbvtBroadphase QueryBroadphase;
    // Tidying passes the query-only tree still owes since it last changed.
    int QueryTreeUntidy = 0;
    // Ordered by id, so that walking the bodies never depends on addresses.
    std::map<int32, std::unique_ptr<FBody>> Bodies;
    int32 NextId = 1;

    FImpl()
    {
        // Never look for pairs when a proxy is added or moved; its overlap pass is never run either.
        QueryBroadphase.m_deferedcollide = true;
    }
    ~FImpl()
    {
        for (auto& Entry : Bodies)
        {
            RemoveFromWorld(*Entry.second);
        }
    }

    static const FBody& BodyOf(const btCollisionObject* Object)
    {
        return *static_cast<const FBody*>(Object->getUserPointer());
    }
    static const FBody& BodyOf(const btBroadphaseProxy* Proxy)
    {
        return BodyOf(static_cast<const btCollisionObject*>(Proxy->m_clientObject));
    }
    static bool TakesPartInPairs(const FCollisionBodySettings& Settings)
    {
        return Settings.bQueryEnabled && Settings.bGenerateOverlaps;
    }
    static bool TakesPartInPairs(const FBody& Body) { return TakesPartInPairs(Body.Settings); }

    // The body's bounds as the collision world computes them for its own bodies.
    static void GetBounds(const btCollisionObject& Object, btVector3& OutMin, btVector3& OutMax)
    {
        Object.getCollisionShape()->getAabb(Object.getWorldTransform(), OutMin, OutMax);
        const btVector3 Threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                                  gContactBreakingThreshold);
        OutMin -= Threshold;
        OutMax += Threshold;
    }

    void AddToWorld(FBody& Body)
    {
        btCollisionObject& Object = *Body.Object;
        Body.bInWorld = TakesPartInPairs(Body);
        if (Body.bInWorld)
        {
            World.addCollisionObject(&Object);
            return;
        }
        btVector3 Min;
        btVector3 Max;
        GetBounds(Object, Min, Max);
        QueryTreeUntidy = QueryBroadphase.m_sets[0].m_leaves + 1;
        Object.setBroadphaseHandle(QueryBroadphase.createProxy(
            Min, Max, Object.getCollisionShape()->getShapeType(), &Object, btBroadphaseProxy::DefaultFilter,
            btBroadphaseProxy::AllFilter, &Dispatcher));
    }

    void RemoveFromWorld(FBody& Body)
    {
        btCollisionObject& Object = *Body.Object;
        if (Body.bInWorld)
        {
            World.removeCollisionObject(&Object);
        }
        else if (btBroadphaseProxy* Proxy = Object.getBroadphaseHandle())
        {
            QueryBroadphase.destroyProxy(Proxy, &Dispatcher);
            QueryTreeUntidy = QueryBroadphase.m_sets[0].m_leaves;
            Object.setBroadphaseHandle(nullptr);
        }
    }

    // After a move or a change of shape.
    void UpdateBounds(FBody& Body)
    {
        btCollisionObject& Object = *Body.Object;
        if (Body.bInWorld)
        {
            World.updateSingleAabb(&Object);
            return;
        }
        btVector3 Min;
        btVector3 Max;
        GetBounds(Object, Min, Max);
        QueryBroadphase.setAabb(Object.getBroadphaseHandle(), Min, Max, &Dispatcher);
        QueryTreeUntidy = QueryBroadphase.m_sets[0].m_leaves;
    }
    static bool IsSeenBy(const FBody& Body, const FCollisionObjectQueryParams& ObjectTypes,
                         const FCollisionIgnore& Ignore)
    {
        return Body.Settings.bQueryEnabled && ObjectTypes.HasObjectType(Body.Settings.ObjectType) &&
               !Ignore.Ignores(Body.Settings.UserData);
    }

    FBody* Find(FCollisionBodyId Id) const
    {
        const auto Found = Bodies.find(Id.Value);
        return Found == Bodies.end() ? nullptr : Found->second.get();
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

    // Rebuilds a body from changed settings. Bullet keeps a body's broadphase pairs from when it was
    // added, so the body goes out of the world and back in: its pairs are found afresh.
    bool Rebuild(FBody& Body, const FCollisionBodySettings& Settings)
    {
        FQuat Rotation;
        FCollisionShape Scaled;
        if (!Check(Settings, Rotation, Scaled))
        {
            return false;
        }
        const bool bWasInPairs = TakesPartInPairs(Body);
        if (!bWasInPairs && !TakesPartInPairs(Settings))
        {
            // A body without pairs has nothing in the pair cache to find afresh: it keeps its place in
            // the world and only its shape and bounds change.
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
    struct FRayCallback final : btBroadphaseRayCallback
    {
        const FCollisionObjectQueryParams* ObjectTypes = nullptr;
        const FCollisionIgnore* Ignore = nullptr;
        FVector Start;
        FVector Direction;
        double Length = 0.0;
        bool bNearestOnly = false;
        TArray<FCollisionHit> Hits;

        FRayCallback(const FVector& InStart, const FVector& InDirection, double InLength)
            : Start(InStart), Direction(InDirection), Length(InLength)
        {
            // What Bullet's tree walk needs to test bounds against the ray.
            for (int32 Axis = 0; Axis < 3; ++Axis)
            {
                const btScalar Component = FBulletShapeFactory::ToBullet(Direction)[Axis];
                m_rayDirectionInverse[Axis] =
                    Component == btScalar(0) ? BT_LARGE_FLOAT : btScalar(1) / Component;
                m_signs[Axis] = m_rayDirectionInverse[Axis] < btScalar(0);
            }
            m_lambda_max = static_cast<btScalar>(Length);
        }

        bool process(const btBroadphaseProxy* Proxy) override
        {
            const FBody& Body = BodyOf(Proxy);
            FRayShapeHit ShapeHit;
            if (!IsSeenBy(Body, *ObjectTypes, *Ignore) ||
                !FRayShapeIntersection::Intersect(Start, Direction, Length, Body.ScaledShape,
                                                  Body.Settings.Transform.Rotation,
                                                  Body.Settings.Transform.Translation, ShapeHit))
            {
                return true;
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
                // Bodies whose bounds start beyond the nearest hit cannot beat it.
                m_lambda_max = std::nextafter(static_cast<btScalar>(ShapeHit.Distance), BT_LARGE_FLOAT);
            }
            return true;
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
        FRayCallback Callback(Start, Ray * static_cast<float>(1.0 / Length), Length);
        Callback.ObjectTypes = &ObjectTypes;
        Callback.Ignore = &Ignore;
        Callback.bNearestOnly = bNearestOnly;
        Broadphase.rayTest(FBulletShapeFactory::ToBullet(Start), FBulletShapeFactory::ToBullet(End),
                           Callback);
        QueryBroadphase.rayTest(FBulletShapeFactory::ToBullet(Start), FBulletShapeFactory::ToBullet(End),
                                Callback);
        std::sort(Callback.Hits.begin(), Callback.Hits.end(), IsNearer);
        return std::move(Callback.Hits);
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
            const FCollisionObjectQueryParams* ObjectTypes = nullptr;
            const FCollisionIgnore* Ignore = nullptr;
            bool bFound = false;

            bool needsCollision(btBroadphaseProxy* Proxy) const override
            {
                return !bFound && IsSeenBy(BodyOf(Proxy), *ObjectTypes, *Ignore);
            }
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
        Callback.ObjectTypes = &ObjectTypes;
        Callback.Ignore = &Ignore;
        World.contactTest(&Probe, Callback);
        if (Callback.bFound)
        {
            return true;
        }
        // The query-only bodies: each one whose bounds meet the probe's, tested as the world tests its own.
        struct FCandidates final : btBroadphaseAabbCallback
        {
            btCollisionWorld* World = nullptr;
            btCollisionObject* Probe = nullptr;
            FCallback* Contacts = nullptr;

            bool process(const btBroadphaseProxy* Proxy) override
            {
                auto* Object = static_cast<btCollisionObject*>(Proxy->m_clientObject);
                if (!Contacts->bFound && Contacts->needsCollision(const_cast<btBroadphaseProxy*>(Proxy)))
                {
                    World->contactPairTest(Probe, Object, *Contacts);
                }
                return !Contacts->bFound;
            }
        } Candidates;
        Candidates.World = &World;
        Candidates.Probe = &Probe;
        Candidates.Contacts = &Callback;
        btVector3 Min;
        btVector3 Max;
        ProbeShape->getAabb(Probe.getWorldTransform(), Min, Max);
        QueryBroadphase.aabbTest(Min, Max, Candidates);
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
    Body->Id = FCollisionBodyId{Impl->NextId++};
    FImpl::Apply(Settings, Rotation, Scaled, *Body);
    Impl->AddToWorld(*Body);
    const FCollisionBodyId Id = Body->Id;
    Impl->Bodies.emplace(Id.Value, std::move(Body));
    return Id;
}

bool FCollisionScene::RemoveBody(FCollisionBodyId Id)
{
    const auto Found = Impl->Bodies.find(Id.Value);
    if (Found == Impl->Bodies.end())
    {
        return false;
    }
    Impl->RemoveFromWorld(*Found->second);
    Impl->Bodies.erase(Found);
    return true;
}

bool FCollisionScene::SetBodyTransform(FCollisionBodyId Id, const FTransform& Transform)
{
    FImpl::FBody* Body = Impl->Find(Id);
    if (!Body)
    {
        return false;
    }
    FCollisionBodySettings Settings = Body->Settings;
    Settings.Transform = Transform;
    if (Transform.Scale3D != Body->Settings.Transform.Scale3D)
    {
        return Impl->Rebuild(*Body, Settings);
    }
    if (Transform == Body->Settings.Transform)
    {
        // Nothing moved: the bounds in the broadphase are already right.
        return true;
    }
    // A move keeps the shape: only the transform and the broadphase bounds change.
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
    return static_cast<int32>(Impl->Bodies.size());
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
    btCollisionWorld& World = Impl->World;
    World.computeOverlappingPairs();
    // The query-only tree is never asked for pairs; after it changed it is tidied here a little at a
    // time instead, as Bullet tidies the tree of its bodies at rest.
    if (Impl->QueryTreeUntidy > 0)
    {
        btDbvt& QueryTree = Impl->QueryBroadphase.m_sets[0];
        const int Passes = 1 + QueryTree.m_leaves / 100;
        QueryTree.optimizeIncremental(Passes);
        Impl->QueryTreeUntidy = std::max(0, Impl->QueryTreeUntidy - Passes);
    }
    // Contacts are found afresh each time, so the answer depends on where the bodies are now, not on what
    // Bullet remembered from earlier calls.
    for (int32 Index = 0; Index < Impl->Dispatcher.getNumManifolds(); ++Index)
    {
        Impl->Dispatcher.getManifoldByIndexInternal(Index)->clearManifold();
    }
    Impl->Dispatcher.dispatchAllCollisionPairs(World.getPairCache(), World.getDispatchInfo(),
                                               &Impl->Dispatcher);
    for (int32 Index = 0; Index < Impl->Dispatcher.getNumManifolds(); ++Index)
    {
        const btPersistentManifold* Manifold = Impl->Dispatcher.getManifoldByIndexInternal(Index);
        bool bPenetrates = false;
        for (int32 Point = 0; Point < Manifold->getNumContacts() && !bPenetrates; ++Point)
        {
            bPenetrates = Manifold->getContactPoint(Point).getDistance() < -PenetrationTolerance;
        }
        const FImpl::FBody& First = FImpl::BodyOf(Manifold->getBody0());
        const FImpl::FBody& Second = FImpl::BodyOf(Manifold->getBody1());
        if (!bPenetrates || !FImpl::TakesPartInPairs(First) || !FImpl::TakesPartInPairs(Second))
        {
            continue;
        }
        const bool bInOrder = First.Id < Second.Id;
        const FImpl::FBody& A = bInOrder ? First : Second;
        const FImpl::FBody& B = bInOrder ? Second : First;
        OutPairs.Add({A.Id, B.Id, A.Settings.UserData, B.Settings.UserData});
    }
    std::sort(OutPairs.begin(), OutPairs.end(),
              [](const FCollisionOverlapPair& L, const FCollisionOverlapPair& R)
              { return L.A != R.A ? L.A < R.A : L.B < R.B; });
    OutPairs.erase(std::unique(OutPairs.begin(), OutPairs.end()), OutPairs.end());
}
