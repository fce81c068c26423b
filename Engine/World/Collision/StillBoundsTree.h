#pragma once
// FStillBoundsTree: a bounds tree built at once over a set of items that do not move (the collision
// scene's bodies at rest), laid out flat in walk order. Each split halves the items along the longest
// axis of their centres, so a flat ring of rocks splits around the ring rather than into two rings.
// Items are taken out by marking them, and come back only with the next build.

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

    struct FRayEntry
    {
        int32_t Node;
        btScalar Enter;
    };

    // As FBoundsTreeWalk::AlongRay: Visit(Data) for each item whose bounds the ray meets, nearer nodes
    // first; Visit may lower Limit.
    template <typename FVisit>
    void AlongRay(const FBoundsRay& Ray, btScalar& Limit, std::vector<FRayEntry>& Stack,
                  FVisit&& Visit) const;
    // Visit(Data) for each item whose bounds meet Box, until Visit answers false; false then.
    template <typename FVisit>
    bool OverBox(const btDbvtVolume& Box, std::vector<int32_t>& Stack, FVisit&& Visit) const;

private:
    struct FNode
    {
        btDbvtVolume Bounds;
        // A leaf holds Items[First, First + Count); an inner node (Count 0) has its children at its own
        // index + 1 and at Second.
        int32_t First = 0;
        int32_t Count = 0;
        int32_t Second = 0;
    };

    int32_t BuildRange(int32_t Begin, int32_t End);

    static constexpr int32_t LeafItems = 2;
    std::vector<FItem> Items;
    std::vector<FNode> Nodes;
    int32_t NumRemoved = 0;
};

template <typename FVisit>
void FStillBoundsTree::AlongRay(const FBoundsRay& Ray, btScalar& Limit, std::vector<FRayEntry>& Stack,
                                FVisit&& Visit) const
{
    btScalar Enter;
    if (Nodes.empty() || !Ray.Meets(Nodes[0].Bounds, Limit, Enter))
    {
        return;
    }
    const auto Entry = [](int32_t Index, btScalar At) { return FRayEntry{Index, At}; };
    Stack.clear();
    Stack.push_back(Entry(0, Enter));
    while (!Stack.empty())
    {
        const FRayEntry Top = Stack.back();
        Stack.pop_back();
        if (Top.Enter > Limit)
        {
            continue;
        }
        const FNode& Node = Nodes[Top.Node];
        if (Node.Count > 0)
        {
            for (int32_t Index = Node.First; Index < Node.First + Node.Count; ++Index)
            {
                btScalar ItemEnter;
                const FItem& Item = Items[Index];
                if (Item.Data && Ray.Meets(Item.Bounds, Limit, ItemEnter))
                {
                    Visit(Item.Data);
                }
            }
            continue;
        }
        const int32_t FirstIndex = Top.Node + 1;
        const int32_t SecondIndex = Node.Second;
        btScalar FirstEnter;
        btScalar SecondEnter;
        const bool bFirst = Ray.Meets(Nodes[FirstIndex].Bounds, Limit, FirstEnter);
        const bool bSecond = Ray.Meets(Nodes[SecondIndex].Bounds, Limit, SecondEnter);
        if (bFirst && bSecond)
        {
            // The nearer child goes on top, so that it is walked first.
            if (FirstEnter <= SecondEnter)
            {
                Stack.push_back(Entry(SecondIndex, SecondEnter));
                Stack.push_back(Entry(FirstIndex, FirstEnter));
            }
            else
            {
                Stack.push_back(Entry(FirstIndex, FirstEnter));
                Stack.push_back(Entry(SecondIndex, SecondEnter));
            }
        }
        else if (bFirst)
        {
            Stack.push_back(Entry(FirstIndex, FirstEnter));
        }
        else if (bSecond)
        {
            Stack.push_back(Entry(SecondIndex, SecondEnter));
        }
    }
}

template <typename FVisit>
bool FStillBoundsTree::OverBox(const btDbvtVolume& Box, std::vector<int32_t>& Stack, FVisit&& Visit) const
{
    if (Nodes.empty())
    {
        return true;
    }
    Stack.clear();
    Stack.push_back(0);
    while (!Stack.empty())
    {
        const int32_t Index = Stack.back();
        Stack.pop_back();
        const FNode& Node = Nodes[Index];
        if (!Intersect(Node.Bounds, Box))
        {
            continue;
        }
        if (Node.Count == 0)
        {
            Stack.push_back(Node.Second);
            Stack.push_back(Index + 1);
            continue;
        }
        for (int32_t Item = Node.First; Item < Node.First + Node.Count; ++Item)
        {
            if (Items[Item].Data && Intersect(Items[Item].Bounds, Box) && !Visit(Items[Item].Data))
            {
                return false;
            }
        }
    }
    return true;
}
