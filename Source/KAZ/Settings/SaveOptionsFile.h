#pragma once
// The player's options file, "SaveOptionsFile.txt": the 18 values of StrucOptionsData in field order, one
// per line (numbers in decimal, bools as 1 or 0, the two names as their UTF-8 bytes), a line end after
// every value but the last. The file has no keys, so a value is known only by its position.
//
// ReadOptionFile(true) reads the file into the machine's cache of options and returns it; with false it
// returns a copy of the cache without touching the disk. GetCachedOptions gives the cache itself, for
// the HUD, which asks for every point it projects. Writing never updates the cache.

#include "Settings/StrucOptionsData.h"

#include "Core/String.h"
#include "Object/BlueprintFunctionLibrary.h"

#include <string>

class USaveOptionsFile : public UBlueprintFunctionLibrary
{
    KAZ_DECLARE_CLASS(USaveOptionsFile, UBlueprintFunctionLibrary)

public:
    static StrucOptionsData ReadOptionFile(bool ReadFile);
    // The current machine's cache, as ReadOptionFile(false) returns it, without copying it; the next
    // read of the file changes what it reads.
    static const StrucOptionsData& GetCachedOptions();

    static void WriteOptionInFile(int32 musicvolume, int32 soundvolume, int32 Resolution, bool fullscreen,
                                  int32 resolutionQuality, int32 antiAliasing, int32 ShadowQuality,
                                  int32 EffectsQuality, int32 PostProcessQuality, bool Occulus,
                                  bool axeInversion, int32 axeVertical, int32 axeHorizontal,
                                  const FString& pseudo, int32 typeVaisseau, const FString& nomPartie,
                                  bool FichierInit, int32 TypeVue);

    // The folder that holds the file, for this machine; empty (the default) means the working directory.
    static void SetFileDirectory(const std::string& Directory);
    static std::string GetFilePath();

    static constexpr const char* FileName = "SaveOptionsFile.txt";
    // The longest names kept when reading, in bytes; the rest of a longer word is skipped.
    static constexpr size_t MaxPseudoBytes = 99;
    static constexpr size_t MaxNomPartieBytes = 199;
};
