#pragma once
// TMulticastDelegate: a list of object methods called together (component hit and overlap events).
// Bindings hold their object weakly: a destroyed object's binding is skipped.
//
//   Mesh->OnComponentBeginOverlap.AddDynamic(this, &AMyActor::OnBeginOverlap);

#include "Core/Array.h"
#include "Object/Object.h"

#include <functional>

template <typename... Args> class TMulticastDelegate
{
public:
    template <typename T> void AddDynamic(T* Object, void (T::*Method)(Args...))
    {
        Bindings.Add({TWeakObjectPtr<UObject>(Object), [Method](UObject* Bound, Args... Arguments)
                      { (static_cast<T*>(Bound)->*Method)(Arguments...); }});
    }

    // Removes every binding to Object.
    void RemoveAll(const UObject* Object)
    {
        std::erase_if(Bindings, [Object](const FBinding& Binding) { return Binding.Object.Get() == Object; });
    }
    void Clear() { Bindings.Reset(); }
    bool IsBound() const { return !Bindings.IsEmpty(); }

    // Calls each binding whose object still exists, in the order they were added. Bindings added during
    // the broadcast wait for the next one.
    void Broadcast(Args... Arguments) const
    {
        const TArray<FBinding> Current = Bindings;
        for (const FBinding& Binding : Current)
        {
            if (UObject* Bound = Binding.Object.Get())
            {
                Binding.Call(Bound, Arguments...);
            }
        }
    }

private:
    struct FBinding
    {
        TWeakObjectPtr<UObject> Object;
        std::function<void(UObject*, Args...)> Call;
    };
    TArray<FBinding> Bindings;
};
