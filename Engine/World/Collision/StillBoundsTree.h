#pragma once
// FStillBoundsTree: a bounds tree built at once over a set of items that do not move (the collision
// scene's bodies at rest). Each split halves the items along the longest axis of their centres, so a flat
// ring of rocks splits around the ring rather than into two rings, and the tree is balanced. Items are
// taken out by marking them, and come back only with the next build.
//
// The walks are bound by memory rather than by arithmetic, so the nodes are small (plain floats, 32
// bytes) and the two children of a node sit side by side in one cache line: each step down the tree
// reads one line. A leaf holds one item, whose bounds are the leaf's.

#include "World/Collision/BoundsTreeWalk.h"

#include <cstdint>
#include <vector>

class FStillBoundsTree
{
public:
    struct FItem
    {
        btDbvtVolume Bounds;
        // Null once removed.
        void* Data;
    };

    // Replaces the tree with one over Items (removed ones are dropped). The items' order changes: each
    // one's place is then GetItems()[i].
    void Build(std::vector<FItem> Items);
    // Marks the item at Index removed.
    void Remove(int32_t Index);

    const std::vector<FItem>& GetItems() const { return Items; }
    int32_t GetNumLive() const { return static_cast<int32_t>(Items.size()) - NumRemoved; }
    int32_t GetNumRemoved() const { return NumRemoved; }

    // As FBoundsTreeWalk::AlongRay: Visit(Data) for each item whose bounds the ray meets, nearer nodes
    // first; Visit may lower Limit.
    template <typename FVisit> void AlongRay(const FBoundsRay& Ray, btScalar& Limit, FVisit&& Visit) const;
    // Visit(Data) for each item whose bounds meet Box, until Visit answers false; false then.
    template <typename FVisit> bool OverBox(const btDbvtVolume& Box, FVisit&& Visit) const;

private:
    struct FNode
    {
        // Min at 0..2 and Max at 4..6, so that Bounds[4 * Side + Axis] picks a side of an axis.
        float Bounds[8];

        bool IsLeaf() const { return Item() >= 0; }
        // An inner node's children are at Child() and Child() + 1.
        int32_t Child() const { return IntAt(3); }
        // A leaf's item, or -1.
        int32_t Item() const { return IntAt(7); }
        void Set(int32_t Child, int32_t Item);

    private:
        int32_t IntAt(int Slot) const;
    };
    struct alignas(64) FNodePair
    {
        FNode Nodes[2];
    };

    // The walks keep one entry per level of the tree, and the tree is balanced.
    static constexpr int32_t MaxDepth = 64;
    struct FRayEntry
    {
        const FNode* Node;
        btScalar Enter;
    };

    static bool Meets(const FNode& Node, const FBoundsRay& Ray, btScalar Limit, btScalar& OutEnter);
    static bool Meets(const FNode& Node, const btDbvtVolume& Box);
    FNode& NodeAt(int32_t Index);
    // Makes the node at Index the root of Items[Begin, End).
    void BuildRange(int32_t Index, int32_t Begin, int32_t End);

    std::vector<FItem> Items;
    // The root is Pairs[0].Nodes[0] (its pair has no second node); the other nodes are in pairs of
    // siblings.
    std::vector<FNodePair> Pairs;
    int32_t NumRemoved = 0;
};

inline int32_t FStillBoundsTree::FNode::IntAt(int Slot) const
{
    int32_t Value;
    __builtin_memcpy(&Value, &Bounds[Slot], sizeof(Value));
    return Value;
}

inline void FStillBoundsTree::FNode::Set(int32_t Child, int32_t Item)
{
    __builtin_memcpy(&Bounds[3], &Child, sizeof(Child));
    __builtin_memcpy(&Bounds[7], &Item, sizeof(Item));
}

// The same single-precision slab test, in the same order, as FBoundsRay::Meets (Bullet's btRayAabb2), so
// that a node is met exactly when the btDbvtVolume it was made from would be.
inline bool FStillBoundsTree::Meets(const FNode& Node, const FBoundsRay& Ray, btScalar Limit,
                                    btScalar& OutEnter)
{
    const float* Bounds = Node.Bounds;
    const unsigned int* Signs = Ray.Signs;
    btScalar Enter = (Bounds[4 * Signs[0]] - Ray.From.x()) * Ray.DirectionInverse.x();
    btScalar Exit = (Bounds[4 * (1 - Signs[0])] - Ray.From.x()) * Ray.DirectionInverse.x();
    const btScalar EnterY = (Bounds[4 * Signs[1] + 1] - Ray.From.y()) * Ray.DirectionInverse.y();
    const btScalar ExitY = (Bounds[4 * (1 - Signs[1]) + 1] - Ray.From.y()) * Ray.DirectionInverse.y();
    if (Enter > ExitY || EnterY > Exit)
    {
        return false;
    }
    if (EnterY > Enter)
    {
        Enter = EnterY;
    }
    if (ExitY < Exit)
    {
        Exit = ExitY;
    }
    const btScalar EnterZ = (Bounds[4 * Signs[2] + 2] - Ray.From.z()) * Ray.DirectionInverse.z();
    const btScalar ExitZ = (Bounds[4 * (1 - Signs[2]) + 2] - Ray.From.z()) * Ray.DirectionInverse.z();
    if (Enter > ExitZ || EnterZ > Exit)
    {
        return false;
    }
    if (EnterZ > Enter)
    {
        Enter = EnterZ;
    }
    if (ExitZ < Exit)
    {
        Exit = ExitZ;
    }
    OutEnter = Enter;
    return Enter < Ray.Length && Exit > btScalar(0) && Enter <= Limit;
}

// As Bullet's Intersect of two btDbvtVolumes.
inline bool FStillBoundsTree::Meets(const FNode& Node, const btDbvtVolume& Box)
{
    const float* Bounds = Node.Bounds;
    const btVector3& Min = Box.Mins();
    const btVector3& Max = Box.Maxs();
    return Bounds[0] <= Max.x() && Bounds[4] >= Min.x() && Bounds[1] <= Max.y() && Bounds[5] >= Min.y() &&
           Bounds[2] <= Max.z() && Bounds[6] >= Min.z();
}

template <typename FVisit>
void FStillBoundsTree::AlongRay(const FBoundsRay& Ray, btScalar& Limit, FVisit&& Visit) const
{
    btScalar Enter = 0;
    if (Pairs.empty() || !Meets(Pairs[0].Nodes[0], Ray, Limit, Enter))
    {
        return;
    }
    FRayEntry Stack[MaxDepth + 1];
    int32_t Size = 0;
    Stack[Size++] = {&Pairs[0].Nodes[0], Enter};
    while (Size > 0)
    {
        const FRayEntry Top = Stack[--Size];
        if (Top.Enter > Limit)
        {
            continue;
        }
        const FNode& Node = *Top.Node;
        if (Node.IsLeaf())
        {
            if (void* Data = Items[static_cast<size_t>(Node.Item())].Data)
            {
                Visit(Data);
            }
            continue;
        }
        const FNodePair& Children = Pairs[static_cast<size_t>(Node.Child()) / 2];
        const FNode& First = Children.Nodes[0];
        const FNode& Second = Children.Nodes[1];
        btScalar FirstEnter = 0;
        btScalar SecondEnter = 0;
        const bool bFirst = Meets(First, Ray, Limit, FirstEnter);
        const bool bSecond = Meets(Second, Ray, Limit, SecondEnter);
        if (bFirst && bSecond)
        {
            // The nearer child goes on top, so that it is walked first.
            if (FirstEnter <= SecondEnter)
            {
                Stack[Size++] = {&Second, SecondEnter};
                Stack[Size++] = {&First, FirstEnter};
            }
            else
            {
                Stack[Size++] = {&First, FirstEnter};
                Stack[Size++] = {&Second, SecondEnter};
            }
        }
        else if (bFirst)
        {
            Stack[Size++] = {&First, FirstEnter};
        }
        else if (bSecond)
        {
            Stack[Size++] = {&Second, SecondEnter};
        }
    }
}

template <typename FVisit> bool FStillBoundsTree::OverBox(const btDbvtVolume& Box, FVisit&& Visit) const
{
    if (Pairs.empty())
    {
        return true;
    }
    const FNode* Stack[MaxDepth + 1];
    int32_t Size = 0;
    Stack[Size++] = &Pairs[0].Nodes[0];
    while (Size > 0)
    {
        const FNode& Node = *Stack[--Size];
        if (!Meets(Node, Box))
        {
            continue;
        }
        if (!Node.IsLeaf())
        {
            const FNodePair& Children = Pairs[static_cast<size_t>(Node.Child()) / 2];
            Stack[Size++] = &Children.Nodes[1];
            Stack[Size++] = &Children.Nodes[0];
            continue;
        }
        void* Data = Items[static_cast<size_t>(Node.Item())].Data;
        if (Data && !Visit(Data))
        {
            return false;
        }
    }
    return true;
}
