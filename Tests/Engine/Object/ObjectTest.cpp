/*
 * Checks the object layer of the engine: class objects and casts, default objects, class lookup by
 * asset path, weak pointers, and script events with the log that records them. The small classes
 * in the anonymous namespace are registered once for the whole process, so the tests share their
 * class objects, default objects and lookup counts. Tests that need live actors build a UWorld of
 * their own. The script event tests run through a fixture that empties the log around each test,
 * because the log is reached through static functions and not through a world.
 */
#include "Core/MachineContext.h"
#include "Object/ClassFinder.h"
#include "Object/ScriptEventLog.h"
#include "Support/WorldTestActors.h"

#include <gtest/gtest.h>

namespace
{
// A content-like class that answers to two asset paths and binds script handlers.
class AObjectTestContent : public AActor
{
    KAZ_DECLARE_CLASS(AObjectTestContent, AActor)

public:
    // Handlers append here in the order they run, so the array shows which handler answered an
    // event and how many times.
    TArray<FString> Handled;
};

class AObjectTestContentChild : public AObjectTestContent
{
    KAZ_DECLARE_CLASS(AObjectTestContentChild, AObjectTestContent)
};

// Looks a path up in its constructor, once per process.
class AObjectTestReferrer : public AActor
{
    KAZ_DECLARE_CLASS(AObjectTestReferrer, AActor)

public:
    static constexpr const char* Path = "/Game/Tests/Object/BP_Referred.BP_Referred_C";
    AObjectTestReferrer()
    {
        // A static local is initialised by the first construction only. Later objects skip the
        // lookup and copy the stored class, which is what the lookup count test relies on.
        static TClassFinder<AActor> Finder(Path);
        Found = Finder.Class;
    }
    TSubclassOf<AActor> Found;
};
} // namespace

KAZ_IMPLEMENT_CLASS(AObjectTestContent)
KAZ_REGISTER_ASSET_PATH(AObjectTestContent, "/Game/Tests/Object/BP_Content.BP_Content_C")
KAZ_REGISTER_ASSET_PATH(AObjectTestContent, "/Game/Tests/Object/BP_ContentAlias.BP_ContentAlias_C")
// Only the referrer's constructor looks this one up, so its count is the constructor's.
KAZ_REGISTER_ASSET_PATH(AObjectTestContent, "/Game/Tests/Object/BP_Referred.BP_Referred_C")
KAZ_IMPLEMENT_CLASS(AObjectTestContentChild)
KAZ_IMPLEMENT_CLASS(AObjectTestReferrer)

TEST(ClassTest, HierarchyCastsAndRegistryByName)
{
    EXPECT_TRUE(AObjectTestContentChild::StaticClass()->IsChildOf(AActor::StaticClass()));
    EXPECT_TRUE(AObjectTestContentChild::StaticClass()->IsChildOf(UObject::StaticClass()));
    // The relation runs one way: a base class is not a child of a class derived from it.
    EXPECT_FALSE(AActor::StaticClass()->IsChildOf(AObjectTestContent::StaticClass()));
    EXPECT_EQ(AObjectTestContentChild::StaticClass()->GetSuperClass(), AObjectTestContent::StaticClass());
    EXPECT_EQ(UClass::FindByName("AObjectTestContentChild"), AObjectTestContentChild::StaticClass());
    EXPECT_EQ(UClass::FindByName("AActor"), AActor::StaticClass());
    EXPECT_EQ(UClass::FindByName("ANoSuchClass"), nullptr);
    // The type prefix is dropped, so "AActor" gives "Actor", while FindByName above wants the full
    // name with its prefix.
    EXPECT_EQ(AActor::StaticClass()->GetNameWithoutPrefix(), FString("Actor"));

    UWorld World;
    AActor* Child = World.SpawnActor(AObjectTestContentChild::StaticClass());
    // SpawnActor hands back a plain AActor pointer here, so the cast has to go by the class of the
    // object and not by the type of the pointer.
    EXPECT_EQ(Cast<AObjectTestContent>(Child), Child);
    EXPECT_EQ(Cast<APawn>(Child), nullptr);
    // A bare nullptr has no source type to cast from, hence the static_cast. The cast passes null
    // through.
    EXPECT_EQ(Cast<AActor>(static_cast<UObject*>(nullptr)), nullptr);
    EXPECT_EQ(Child->GetClass(), AObjectTestContentChild::StaticClass());

    // TSubclassOf keeps only classes of its kind.
    EXPECT_EQ(TSubclassOf<APawn>(AObjectTestContent::StaticClass()).Get(), nullptr);
    EXPECT_EQ(TSubclassOf<AActor>(AObjectTestContent::StaticClass()).Get(),
              AObjectTestContent::StaticClass());
}

TEST(ClassTest, DefaultObjectIsBuiltOnceByTheConstructor)
{
    UClass* Class = AObjectTestReferrer::StaticClass();
    AObjectTestReferrer* Default = Class->GetDefaultObject<AObjectTestReferrer>();
    ASSERT_NE(Default, nullptr);
    EXPECT_TRUE(Default->IsDefaultObject());
    // A second request returns the same object; callers share one default object for each class.
    EXPECT_EQ(Class->GetDefaultObject(), Default);
    // The default object went through the normal constructor, so the path lookup made there has
    // already filled Found.
    EXPECT_EQ(Default->Found.Get(), AObjectTestContent::StaticClass());
    // It is not spawned, so it belongs to no world. Constructors that run for it can't count on
    // having one.
    EXPECT_EQ(Default->GetWorld(), nullptr);
}

TEST(AssetPathTest, LookupAcceptsBareAndQuotedFormsAndUnknownIsEmpty)
{
    struct FCase
    {
        const char* Path;
        UClass* Expected;
    };
    // Two paths may lead to one class, and the quoted form is unwrapped before the lookup. The
    // fifth case lacks its closing quote and finds nothing, so the wrapper is accepted only when
    // complete.
    const FCase Cases[] = {
        {"/Game/Tests/Object/BP_Content.BP_Content_C", AObjectTestContent::StaticClass()},
        {"Blueprint'/Game/Tests/Object/BP_Content.BP_Content_C'", AObjectTestContent::StaticClass()},
        {"/Game/Tests/Object/BP_ContentAlias.BP_ContentAlias_C", AObjectTestContent::StaticClass()},
        {"/Game/Tests/Object/BP_Missing.BP_Missing_C", nullptr},
        {"Blueprint'/Game/Tests/Object/BP_Content.BP_Content_C", nullptr},
        {"", nullptr},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(FindClassByAssetPath(Case.Path), Case.Expected) << Case.Path;
    }
}

TEST(AssetPathTest, ConstructorLookupHappensOncePerProcess)
{
    UWorld World;
    World.SpawnActor(AObjectTestReferrer::StaticClass());
    World.SpawnActor(AObjectTestReferrer::StaticClass());
    AObjectTestReferrer::StaticClass()->GetDefaultObject();
    // Two spawned actors and the default object share one lookup. The count is for the process, so
    // it is 1 whether or not an earlier test has already built a referrer.
    EXPECT_EQ(GetAssetPathLookupCount(AObjectTestReferrer::Path), 1);
}

TEST(WeakObjectPtrTest, ReadsEmptyRightAfterDestructionAndTheMemoryWaitsForTheFrameEnd)
{
    UWorld World;
    ATestSphereActor* Actor = SpawnTestSphere(World, FVector::ZeroVector, 10.f);
    const TWeakObjectPtr<AActor> Weak(Actor);
    const TWeakObjectPtr<USphereComponent> WeakComponent(Actor->Sphere);
    const TWeakObjectPtr<AActor> Never;
    ASSERT_EQ(Weak.Get(), Actor);
    // Empty and stale differ: a pointer that was never set is empty but not stale, while one whose
    // target was destroyed is both.
    EXPECT_FALSE(Never.IsStale());

    EXPECT_TRUE(Actor->Destroy());
    EXPECT_EQ(Weak.Get(), nullptr);
    EXPECT_TRUE(Weak.IsStale());
    // Destroying the actor also empties weak pointers to its components.
    EXPECT_EQ(WeakComponent.Get(), nullptr);
    // The caller that destroyed it may still read it until the frame ends.
    EXPECT_TRUE(Actor->IsPendingKill());
    EXPECT_EQ(Actor->Sphere->GetBodyId().IsValid(), false);
    // Destroying an actor that is already pending kill is harmless and still returns true.
    EXPECT_TRUE(Actor->Destroy());

    // This releases the memory, so the raw Actor pointer must not be read below. The weak pointer
    // can still be asked and stays stale.
    World.FlushDestroyedActors();
    EXPECT_EQ(World.GetActorList().size(), 0u);
    EXPECT_TRUE(Weak.IsStale());
}

class ScriptEventTest : public ::testing::Test
{
protected:
    void SetUp() override { FScriptEventLog::Clear(); }
    void TearDown() override
    {
        FScriptEventLog::Clear();
        // An observer may capture a local of the test body by reference, so it must not stay set
        // for the next test.
        FScriptEventLog::SetObserver(nullptr);
    }
};

TEST_F(ScriptEventTest, RecordsEveryEventAndRunsTheMostDerivedHandler)
{
    // Handlers are bound to the class and not to an object, so both actors spawned below find them
    // through their class.
    AObjectTestContent::StaticClass()->BindScriptEvent<AObjectTestContent>(
        "EventBoth", [](AObjectTestContent& Self, const FScriptArgs& Args)
        { Self.Handled.Add("base:" + FString::Printf("%i", Args.Get<int32>("_Count"))); });
    AObjectTestContent::StaticClass()->BindScriptEvent<AObjectTestContent>(
        "EventBaseOnly", [](AObjectTestContent& Self, const FScriptArgs&) { Self.Handled.Add("base-only"); });
    // The child binds the same event again, and its handler replaces the base one for child
    // objects instead of running after it. Self is the base type because Handled is declared
    // there.
    AObjectTestContentChild::StaticClass()->BindScriptEvent<AObjectTestContent>(
        "EventBoth", [](AObjectTestContent& Self, const FScriptArgs&) { Self.Handled.Add("child"); });

    UWorld World;
    auto* Base = Cast<AObjectTestContent>(World.SpawnActor(AObjectTestContent::StaticClass()));
    auto* Child = Cast<AObjectTestContent>(World.SpawnActor(AObjectTestContentChild::StaticClass()));
    int32 Observed = 0;
    FScriptEventLog::SetObserver([&Observed](const FScriptEventRecord&) { ++Observed; });

    Base->ProcessScriptEvent("EventBoth",
                             {{"_Count", 3}, {"_Where", FVector(1.f, 2.f, 3.f)}, {"_Who", Child}});
    Child->ProcessScriptEvent("EventBoth");
    Child->ProcessScriptEvent("EventBaseOnly");
    // No class binds this event. It runs no handler but is still recorded and observed, which
    // makes four records for three handler calls.
    Child->ProcessScriptEvent("EventNobodyBound", {{"_Flag", true}});

    EXPECT_EQ(Base->Handled, (TArray<FString>{"base:3"}));
    EXPECT_EQ(Child->Handled, (TArray<FString>{"child", "base-only"}));
    EXPECT_EQ(Observed, 4);

    const auto& Records = FScriptEventLog::GetRecords();
    ASSERT_EQ(Records.size(), 4u);
    EXPECT_EQ(Records[0].Event, FName("EventBoth"));
    EXPECT_EQ(Records[0].ClassName, FString("AObjectTestContent"));
    EXPECT_EQ(Records[0].ObjectName, Base->GetName());
    // Arguments are joined in the order they were passed, vectors print with three decimals, and
    // an object prints as its name.
    EXPECT_EQ(Records[0].Args.ToString(),
              FString("_Count=3, _Where=X=1.000 Y=2.000 Z=3.000, _Who=") + Child->GetName());
    EXPECT_EQ(Records[0].Args.GetObject("_Who"), Child);
    EXPECT_EQ(Records[3].Event, FName("EventNobodyBound"));
    EXPECT_EQ(Records[3].Args.Get<bool>("_Flag"), true);

    // A record never keeps its object alive.
    Child->Destroy();
    EXPECT_EQ(Records[0].Args.GetObject("_Who"), nullptr);
    // The text is built when asked for, so the same record that printed the child's name now
    // prints None.
    EXPECT_EQ(Records[0].Args.ToString(), FString("_Count=3, _Where=X=1.000 Y=2.000 Z=3.000, _Who=None"));
}

TEST_F(ScriptEventTest, EachMachineKeepsItsOwnRecord)
{
    FMachineContext Host("host");
    FMachineContext Client("client1");
    UWorld World;
    // The actor is spawned outside both scopes. Which machine gets the record depends on the scope
    // in force when the event is processed, not on the actor.
    AActor* Actor = World.SpawnActor<AActor>();
    {
        FMachineScope Scope(Host);
        // Frame and time are set before the event because the record takes its stamps from the
        // current machine: 7 and 1.5 here.
        Host.Frame = 7;
        Host.WorldTimeSeconds = 1.5;
        Actor->ProcessScriptEvent("EventOnHost");
    }
    {
        FMachineScope Scope(Client);
        EXPECT_TRUE(FScriptEventLog::GetRecords().empty());
    }
    // The client's scope has ended, so entering the host's scope again brings back the host's
    // record.
    FMachineScope Scope(Host);
    ASSERT_EQ(FScriptEventLog::GetRecords().size(), 1u);
    const FScriptEventRecord& Record = FScriptEventLog::GetRecords()[0];
    EXPECT_EQ(Record.Machine, FString("host"));
    EXPECT_EQ(Record.Frame, 7);
    EXPECT_DOUBLE_EQ(Record.WorldTimeSeconds, 1.5);
}
