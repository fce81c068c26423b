#pragma once
// The class declaration and implementation macros.
//
//   class AMyActor : public AActor
//   {
//       KAZ_DECLARE_CLASS(AMyActor, AActor)
//   public:
//       ...
//   };
//
//   // AMyActor.cpp
//   KAZ_IMPLEMENT_CLASS(AMyActor)
//
// The declaration gives the class its StaticClass(), GetClass() and the Super alias; the implementation
// defines the class object and registers it by name when the library loads. A class that cannot be
// built on its own uses KAZ_IMPLEMENT_ABSTRACT_CLASS. Content classes add one KAZ_REGISTER_ASSET_PATH per
// asset path they answer to.

#include "Core/Types.h"

#define KAZ_DECLARE_CLASS(ThisClass, SuperClass)                                                             \
public:                                                                                                      \
    using Super = SuperClass;                                                                                \
    static UClass* StaticClass();                                                                            \
    UClass* GetClass() const override                                                                        \
    {                                                                                                        \
        return StaticClass();                                                                                \
    }                                                                                                        \
                                                                                                             \
private:

// What a class's C++ definition tells about it (EClassFlags), worked out when the class is implemented.
// The layers that define such traits specialise it for their classes (AActor: whether Tick is
// overridden).
template <typename T> struct TNativeClassFlags
{
    static constexpr uint32 Value = 0;
};

#define KAZ_CONCAT_INNER(A, B) A##B
#define KAZ_CONCAT(A, B) KAZ_CONCAT_INNER(A, B)

#define KAZ_IMPLEMENT_CLASS_WITH_FACTORY(ThisClass, Factory)                                                 \
    UClass* ThisClass::StaticClass()                                                                         \
    {                                                                                                        \
        static UClass Class(#ThisClass, ThisClass::Super::StaticClass(), Factory,                            \
                            TNativeClassFlags<ThisClass>::Value);                                            \
        return &Class;                                                                                       \
    }                                                                                                        \
    static const FClassRegistrar KAZ_CONCAT(GClassRegistrar_, ThisClass){ThisClass::StaticClass()};

#define KAZ_IMPLEMENT_CLASS(ThisClass)                                                                       \
    KAZ_IMPLEMENT_CLASS_WITH_FACTORY(ThisClass, []() -> UObject* { return new ThisClass(); })

#define KAZ_IMPLEMENT_ABSTRACT_CLASS(ThisClass) KAZ_IMPLEMENT_CLASS_WITH_FACTORY(ThisClass, nullptr)

#define KAZ_REGISTER_ASSET_PATH(ThisClass, AssetPath)                                                        \
    static const FAssetPathRegistrar KAZ_CONCAT(GAssetPathRegistrar_, __COUNTER__){ThisClass::StaticClass(), \
                                                                                   AssetPath};
