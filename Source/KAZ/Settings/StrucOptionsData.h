#pragma once
// The player's options as the menus edit them and the options file stores them, in the file's order.
// The module keeps and hands back these values; it applies none of them itself.

#include "Core/String.h"

struct StrucOptionsData
{
    int32 m_musicvolume = 0;
    int32 m_soundvolume = 0;
    int32 m_Resolution = 0;
    bool m_fullscreen = false;
    int32 m_resolutionQuality = 0;
    int32 m_antiAliasing = 0;
    int32 m_ShadowQuality = 0;
    int32 m_EffectsQuality = 0;
    int32 m_PostProcessQuality = 0;
    bool m_Occulus = false;
    bool m_axeInversion = false;
    int32 m_axeVertical = 0;
    int32 m_axeHorizontal = 0;
    FString m_Pseudo;
    int32 m_TypeVaisseau = 0;
    FString m_NomPartie;
    bool m_FichierInit = false;
    int32 m_TypeVue = 0;

    friend bool operator==(const StrucOptionsData&, const StrucOptionsData&) = default;
};
