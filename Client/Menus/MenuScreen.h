#pragma once
// The screens of the windowed game's menus, and the overlay of a match in progress.

#include "Core/Types.h"

enum class EMenuScreen : uint8
{
    MainMenu,
    Practice,
    HostMatch,
    FindMatch,
    JoinByAddress,
    Options,
    Help,
    // A match is being joined or opened.
    Connecting,
    // A match plays, no menu shows.
    InMatch,
    // The pause overlay over a match in progress.
    Paused,
    // The options, reached from the pause overlay: the match goes on behind them.
    PausedOptions,
    Quit,
};

const char* MenuScreenName(EMenuScreen Screen);
