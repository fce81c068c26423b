#pragma once
// How values of every type that crosses the network are written and read: replicated properties and
// remote-call arguments both go through TNetSerializer<T>.
//
//   int32, uint32, float, bool, uint8, FString, FName, FVector, FVector2D, FRotator, FQuat, FTransform
//                                  as FNetWriter writes them
//   enums                          as their underlying integer
//   UObject-derived T*, TWeakObjectPtr<T>
//                                  the object's network id (0 for none); an id the reader does not
//                                  know, or an object of another class, reads as null
//   records of those               member by member, declared once with KAZ_NET_STRUCT
//
// Object references need an INetObjectMap, the replication layer's table of ids; without one every
// reference writes as 0 and reads as null.

#include "Net/NetReader.h"
#include "Net/NetWriter.h"
#include "Object/Object.h"

#include <tuple>
#include <type_traits>

// Turns objects into network ids and back, for one machine (and, while writing, one connection).
class INetObjectMap
{
public:
    virtual ~INetObjectMap() = default;
    // The object's id; None when it has none here.
    virtual FNetObjectId GetNetId(const UObject* Object) const = 0;
    // The object with this id; null when the id is unknown here.
    virtual UObject* FindObject(FNetObjectId Id) const = 0;
};

template <typename T, typename Enable = void> struct TNetSerializer;

// Values FNetWriter and FNetReader know themselves.
template <typename T>
concept CNetPlainValue = requires(FNetWriter& Writer, FNetReader& Reader, T& Value)
{
    Writer.Write(static_cast<const T&>(Value));
    Reader.Read(Value);
};

template <typename T> struct TNetSerializer<T, std::enable_if_t<CNetPlainValue<T> && !std::is_enum_v<T>>>
{
    static void Write(FNetWriter& Writer, const T& Value, const INetObjectMap*) { Writer.Write(Value); }
    static bool Read(FNetReader& Reader, T& Value, const INetObjectMap*) { return Reader.Read(Value); }
};

template <typename T> struct TNetSerializer<T, std::enable_if_t<std::is_enum_v<T>>>
{
    using FUnderlying = std::underlying_type_t<T>;
    using FWire = std::conditional_t<sizeof(FUnderlying) == 1, uint8,
                                     std::conditional_t<std::is_signed_v<FUnderlying>, int32, uint32>>;
    static void Write(FNetWriter& Writer, const T& Value, const INetObjectMap*)
    {
        Writer.Write(static_cast<FWire>(Value));
    }
    static bool Read(FNetReader& Reader, T& Value, const INetObjectMap*)
    {
        FWire Wire{};
        Reader.Read(Wire);
        Value = static_cast<T>(Wire);
        return Reader.IsOk();
    }
};

template <typename T> struct TNetSerializer<T*, std::enable_if_t<std::is_base_of_v<UObject, T>>>
{
    static void Write(FNetWriter& Writer, T* const& Value, const INetObjectMap* Map)
    {
        Writer.Write(Map && Value ? Map->GetNetId(Value) : FNetObjectId::None);
    }
    static bool Read(FNetReader& Reader, T*& Value, const INetObjectMap* Map)
    {
        FNetObjectId Id;
        Reader.Read(Id);
        UObject* Found = Map && Reader.IsOk() && !Id.IsNone() ? Map->FindObject(Id) : nullptr;
        Value = Cast<T>(Found);
        return Reader.IsOk();
    }
};

template <typename T> struct TNetSerializer<TWeakObjectPtr<T>>
{
    static void Write(FNetWriter& Writer, const TWeakObjectPtr<T>& Value, const INetObjectMap* Map)
    {
        T* Object = Value.Get();
        TNetSerializer<T*>::Write(Writer, Object, Map);
    }
    static bool Read(FNetReader& Reader, TWeakObjectPtr<T>& Value, const INetObjectMap* Map)
    {
        T* Object = nullptr;
        TNetSerializer<T*>::Read(Reader, Object, Map);
        Value = Object;
        return Reader.IsOk();
    }
};

template <typename T> void NetWriteValue(FNetWriter& Writer, const T& Value, const INetObjectMap* Map)
{
    TNetSerializer<T>::Write(Writer, Value, Map);
}
template <typename T> bool NetReadValue(FNetReader& Reader, T& Value, const INetObjectMap* Map)
{
    return TNetSerializer<T>::Read(Reader, Value, Map);
}

// Makes a plain record cross the network member by member, in the order given. At global scope, after
// the record's definition:
//
//   KAZ_NET_STRUCT(AABBData, m_Origin, m_BoxExtent)
#define KAZ_NET_STRUCT(Type, ...)                                                                            \
    template <> struct TNetSerializer<Type>                                                                  \
    {                                                                                                        \
        static void Write(FNetWriter& Writer, const Type& Value, const INetObjectMap* Map)                   \
        {                                                                                                    \
            std::apply([&](const auto&... Members) { (NetWriteValue(Writer, Members, Map), ...); },          \
                       std::tie(KAZ_NET_STRUCT_MEMBERS(Value, __VA_ARGS__)));                                \
        }                                                                                                    \
        static bool Read(FNetReader& Reader, Type& Value, const INetObjectMap* Map)                          \
        {                                                                                                    \
            std::apply([&](auto&... Members) { (NetReadValue(Reader, Members, Map), ...); },                 \
                       std::tie(KAZ_NET_STRUCT_MEMBERS(Value, __VA_ARGS__)));                                \
            return Reader.IsOk();                                                                            \
        }                                                                                                    \
    };

// Value.A, Value.B, ... for up to eight members.
#define KAZ_NET_STRUCT_MEMBERS(V, ...)                                                                       \
    KAZ_NET_STRUCT_PICK(__VA_ARGS__, KAZ_NET_M8, KAZ_NET_M7, KAZ_NET_M6, KAZ_NET_M5, KAZ_NET_M4, KAZ_NET_M3, \
                        KAZ_NET_M2, KAZ_NET_M1)                                                              \
    (V, __VA_ARGS__)
#define KAZ_NET_STRUCT_PICK(_1, _2, _3, _4, _5, _6, _7, _8, Name, ...) Name
#define KAZ_NET_M1(V, A) V.A
#define KAZ_NET_M2(V, A, ...) V.A, KAZ_NET_M1(V, __VA_ARGS__)
#define KAZ_NET_M3(V, A, ...) V.A, KAZ_NET_M2(V, __VA_ARGS__)
#define KAZ_NET_M4(V, A, ...) V.A, KAZ_NET_M3(V, __VA_ARGS__)
#define KAZ_NET_M5(V, A, ...) V.A, KAZ_NET_M4(V, __VA_ARGS__)
#define KAZ_NET_M6(V, A, ...) V.A, KAZ_NET_M5(V, __VA_ARGS__)
#define KAZ_NET_M7(V, A, ...) V.A, KAZ_NET_M6(V, __VA_ARGS__)
#define KAZ_NET_M8(V, A, ...) V.A, KAZ_NET_M7(V, __VA_ARGS__)
