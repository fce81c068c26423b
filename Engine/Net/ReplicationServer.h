#pragma once
// FReplicationServer: the server's replication pass. Each pass reads every awake replicated actor once
// (a snapshot of its properties as bytes), then brings every joined connection up to date: the actors it
// gains are opened (spawned there), those it loses closed, changed roles and properties sent. What each
// connection holds is kept per connection (FConnectionReplication), so that only what changed is sent,
// and still actors that every connection holds as they are cost one comparison each.
//
// Dormancy: an actor with NetDormancy DORM_DormantAll that is plain (no owner, not bOnlyRelevantToOwner,
// nobody's player controller, no reference to another actor in its properties) is read once more when it
// becomes dormant and then left out of passes until FlushActorDormancy; a connection that gains it has it
// read and sent whole.

#include "Net/NetObjectRegistry.h"
#include "Net/NetSession.h"

#include <vector>

class UWorld;

class FReplicationServer
{
public:
    FReplicationServer(FNetObjectRegistry& InRegistry, FNetSession& InSession)
        : Registry(InRegistry), Session(InSession)
    {
    }

    // One pass over the world's replicated actors, registering those that became replicated after spawning.
    void Replicate(UWorld& World);
    // The actor's dormancy changed or it asks to be looked at once more.
    void FlushActorDormancy(AActor& Actor);
    // The actor with this id has gone: every connection that has it is told.
    void OnActorGone(FNetObjectId Id);
    // Creates the actor on the connection (with its properties when asked): a remote call on an actor the
    // connection lacks opens it first.
    void OpenActor(FNetConnection& Connection, FNetActor& Entry, bool bWithProperties);
    // The connection an actor belongs to, or null (the server's own).
    FNetConnection* GetOwningConnection(const AActor& Actor) const;
    // Destroys the connection's player controller and every actor it owns.
    void DestroyConnectionActors(UWorld* World, FNetConnection& Connection);

private:
    void PrepareForPass(FNetActor& Entry);
    const FRepSnapshot& TakeSnapshot(FNetActor& Entry, bool bFresh);
    void ConsiderActor(FNetConnection& Connection, FNetActor& Entry, uint64 PlainVersion,
                       const AActor* Controller);
    void SweepDormant(FNetConnection& Connection, FNetActor& Entry, const AActor* Controller);
    void NoteSettled(FConnectionReplication& Held, uint32 Id, uint64 PlainVersion);
    void SendProperties(FNetConnection& Connection, FNetActor& Entry, bool bInitial, bool bFresh);
    void SendChangedSlots(FNetConnection& Connection, FNetActor& Entry);
    void CloseActor(FNetConnection& Connection, FNetObjectId Id);
    // The item written into Scratch since it was reset, queued on the connection's reliable stream.
    void SendScratch(FNetConnection& Connection, ENetItem Kind);

    FNetObjectRegistry& Registry;
    FNetSession& Session;
    // Replication passes so far; a snapshot is taken at most once per pass.
    uint64 Pass = 0;
    FNetWriter Scratch;
    // Reused from pass to pass: a snapshot being taken, the actors a connection has to look at closer,
    // and the properties of one actor that changed.
    FRepSnapshot SnapshotScratch;
    std::vector<FNetActor*> PassWork;
    // During a pass, beside the awake list: each actor's id, and its snapshot version when it is still
    // and plain, else 0.
    struct FPassActor
    {
        uint64 PlainVersion = 0;
        uint32 Id = 0;
    };
    std::vector<FPassActor> PassActors;
    std::vector<const AActor*> PassControllers;
    std::vector<int32> ChangedScratch;
};
