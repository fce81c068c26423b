#pragma once
// Walks of Bullet's bounds trees (btDbvt) for the collision scene's queries: along a ray, nearer bounds
// first, skipping bounds that the ray enters beyond a limit that the caller lowers as it finds hits; and
// over a box. The scene uses them on its own trees and on the trees of the collision world's broadphase.
//
// A node is met by a ray exactly when Bullet's own ray walk would meet it (the same single-precision slab
// test), and a parent's bounds hold its children's, so the leaves met never depend on the shape of a tree
// or on which tree holds a body: only on their bounds.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <LinearMath/btAabbUtil2.h>

#include <vector>

struct FBoundsRay
{
    btVector3 From;
    // One over each component of the unit direction (Bullet's large number for a zero component).
    btVector3 DirectionInverse;
    unsigned int Signs[3] = {};
    btScalar Length = 0;

    FBoundsRay(const btVector3& InFrom, const btVector3& UnitDirection, btScalar InLength)
        : From(InFrom), Length(InLength)
    {
        for (int Axis = 0; Axis < 3; ++Axis)
        {
            DirectionInverse[Axis] =
                UnitDirection[Axis] == btScalar(0) ? BT_LARGE_FLOAT : btScalar(1) / UnitDirection[Axis];
            Signs[Axis] = DirectionInverse[Axis] < btScalar(0);
        }
    }

    // Whether the ray meets Volume within its length, entering it no later than Limit; OutEnter is where
    // it enters (below 0 when From is inside).
    bool Meets(const btDbvtVolume& Volume, btScalar Limit, btScalar& OutEnter) const
    {
        const btVector3 Bounds[2] = {Volume.Mins(), Volume.Maxs()};
        return btRayAabb2(From, DirectionInverse, Signs, Bounds, OutEnter, btScalar(0), Length) &&
               OutEnter <= Limit;
    }
};

struct FBoundsTreeWalk
{
    struct FRayEntry
    {
        const btDbvtNode* Node;
        btScalar Enter;
    };

    // Calls Visit(leaf) for each leaf of Root whose bounds the ray meets, nearer entries first. Visit may
    // lower Limit: nodes the ray enters beyond it are skipped from then on. Stack is scratch space.
    template <typename FVisit>
    static void AlongRay(const btDbvtNode* Root, const FBoundsRay& Ray, btScalar& Limit,
                         std::vector<FRayEntry>& Stack, FVisit&& Visit)
    {
        btScalar Enter;
        if (!Root || !Ray.Meets(Root->volume, Limit, Enter))
        {
            return;
        }
        Stack.clear();
        Stack.push_back({Root, Enter});
        while (!Stack.empty())
        {
            const FRayEntry Entry = Stack.back();
            Stack.pop_back();
            if (Entry.Enter > Limit)
            {
                continue;
            }
            if (Entry.Node->isleaf())
            {
                Visit(Entry.Node);
                continue;
            }
            const btDbvtNode* First = Entry.Node->childs[0];
            const btDbvtNode* Second = Entry.Node->childs[1];
            btScalar FirstEnter;
            btScalar SecondEnter;
            const bool bFirst = Ray.Meets(First->volume, Limit, FirstEnter);
            const bool bSecond = Ray.Meets(Second->volume, Limit, SecondEnter);
            if (bFirst && bSecond)
            {
                // The nearer child goes on top, so that it is walked first.
                if (FirstEnter <= SecondEnter)
                {
                    Stack.push_back({Second, SecondEnter});
                    Stack.push_back({First, FirstEnter});
                }
                else
                {
                    Stack.push_back({First, FirstEnter});
                    Stack.push_back({Second, SecondEnter});
                }
            }
            else if (bFirst)
            {
                Stack.push_back({First, FirstEnter});
            }
            else if (bSecond)
            {
                Stack.push_back({Second, SecondEnter});
            }
        }
    }

    // Calls Visit(leaf) for each leaf of Root whose bounds meet Box, until Visit answers false; false
    // then.
    template <typename FVisit>
    static bool OverBox(const btDbvtNode* Root, const btDbvtVolume& Box,
                        std::vector<const btDbvtNode*>& Stack, FVisit&& Visit)
    {
        if (!Root)
        {
            return true;
        }
        Stack.clear();
        Stack.push_back(Root);
        while (!Stack.empty())
        {
            const btDbvtNode* Node = Stack.back();
            Stack.pop_back();
            if (!Intersect(Node->volume, Box))
            {
                continue;
            }
            if (Node->isinternal())
            {
                Stack.push_back(Node->childs[0]);
                Stack.push_back(Node->childs[1]);
            }
            else if (!Visit(Node))
            {
                return false;
            }
        }
        return true;
    }
};
