// Any bytes as the options file, read into the cache; then the cache written back and read again, which
// must give the same values whatever the first file held.

#include "Settings/SaveOptionsFile.h"

#include "Core/MachineContext.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
std::string Folder()
{
    static const std::string Path = []
    {
        char Template[] = "/tmp/kaz-fuzz-options-XXXXXX";
        const char* Made = mkdtemp(Template);
        return std::string(Made ? Made : "/tmp");
    }();
    return Path;
}

void Write(const StrucOptionsData& O)
{
    USaveOptionsFile::WriteOptionInFile(O.m_musicvolume, O.m_soundvolume, O.m_Resolution, O.m_fullscreen,
                                        O.m_resolutionQuality, O.m_antiAliasing, O.m_ShadowQuality,
                                        O.m_EffectsQuality, O.m_PostProcessQuality, O.m_Occulus,
                                        O.m_axeInversion, O.m_axeVertical, O.m_axeHorizontal, O.m_Pseudo,
                                        O.m_TypeVaisseau, O.m_NomPartie, O.m_FichierInit, O.m_TypeVue);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static FMachineContext Machine;
    FMachineScope Scope(Machine);
    USaveOptionsFile::SetFileDirectory(Folder());
    {
        std::ofstream File(USaveOptionsFile::GetFilePath(), std::ios::binary | std::ios::trunc);
        File.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
    }
    const StrucOptionsData First = USaveOptionsFile::ReadOptionFile(true);
    // Names as read are single words of plain ASCII, so what is written of them reads back as it was
    // (but a NUL, which a file may hold and the writer turns into a space).
    const auto Word = [](const FString& Name)
    { return !Name.IsEmpty() && Name.GetUnits().find(u'\0') == std::u16string::npos; };
    if (Word(First.m_Pseudo) && Word(First.m_NomPartie))
    {
        Write(First);
        if (!(USaveOptionsFile::ReadOptionFile(true) == First))
        {
            std::abort();
        }
    }
    return 0;
}
