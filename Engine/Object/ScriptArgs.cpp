/*
 * Reads script values and argument lists back as objects, by name or as trace text. A value's text
 * is chosen by the type its variant holds, and a list's text joins the texts of its items in
 * order.
 */
#include "Object/ScriptArgs.h"

#include "Object/Object.h"

UObject* FScriptValue::GetObject() const
{
    // Null has two causes that a caller cannot tell apart here: the value holds another type, or
    // its object was never set or is gone.
    const TWeakObjectPtr<UObject>* Object = GetIf<TWeakObjectPtr<UObject>>();
    return Object ? Object->Get() : nullptr;
}

FString FScriptValue::ToString() const
{
    struct FPrinter
    {
        FString operator()(bool Value) const { return Value ? "true" : "false"; }
        FString operator()(int32 Value) const { return FString::Printf("%i", Value); }
        FString operator()(float Value) const { return FString::Printf("%f", Value); }
        FString operator()(const FString& Value) const { return "\"" + Value + "\""; }
        FString operator()(const FName& Value) const { return Value.ToString(); }
        FString operator()(const FVector& Value) const { return Value.ToString(); }
        FString operator()(const FRotator& Value) const { return Value.ToString(); }
        FString operator()(const FTransform& Value) const { return Value.ToString(); }
        FString operator()(const TWeakObjectPtr<UObject>& Value) const
        {
            return Value.IsValid() ? Value->GetName() : FString("None");
        }
    };
    return std::visit(FPrinter{}, Storage);
}

// With duplicate names the first one wins. The pointer reaches into Items, so use it before the
// list changes.
const FScriptValue* FScriptArgs::Find(FName Name) const
{
    for (const FScriptArg& Item : Items)
    {
        if (Item.Name == Name)
        {
            return &Item.Value;
        }
    }
    return nullptr;
}

FString FScriptArgs::ToString() const
{
    FString Text;
    for (int32 Index = 0; Index < Items.Num(); ++Index)
    {
        if (Index > 0)
        {
            Text += ", ";
        }
        Text += Items[Index].Name.ToString() + "=" + Items[Index].Value.ToString();
    }
    return Text;
}
