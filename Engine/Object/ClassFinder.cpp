#include "Object/ClassFinder.h"

#include "Object/ClassRegistry.h"

FString StripAssetPathQuotes(const FString& AssetPath)
{
    // Type'/Game/Path.Name_C': the path is what lies between the first quote and a closing quote at
    // the end.
    const int32 Open = AssetPath.Find("'", ESearchCase::CaseSensitive);
    if (Open < 0 || AssetPath.Len() < Open + 2 || AssetPath[AssetPath.Len() - 1] != u'\'')
    {
        return AssetPath;
    }
    return AssetPath.Mid(Open + 1, AssetPath.Len() - Open - 2);
}

UClass* FindClassByAssetPath(const FString& AssetPath)
{
    return FClassRegistry::Get().LookUpAssetPath(StripAssetPathQuotes(AssetPath));
}

int32 GetAssetPathLookupCount(const FString& AssetPath)
{
    return FClassRegistry::Get().GetLookupCount(StripAssetPathQuotes(AssetPath));
}

FAssetPathRegistrar::FAssetPathRegistrar(UClass* Class, const char* AssetPath)
{
    FClassRegistry::Get().AddAssetPath(StripAssetPathQuotes(AssetPath), Class);
}
