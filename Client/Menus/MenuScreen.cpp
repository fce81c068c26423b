/*
 * Maps each screen to a fixed name, which the menu flow writes to its log.
 */
#include "Client/Menus/MenuScreen.h"

const char* MenuScreenName(EMenuScreen Screen)
{
    // Without a default case, compilers can warn when a new screen has no name here.
    switch (Screen)
    {
    case EMenuScreen::MainMenu:
        return "MainMenu";
    case EMenuScreen::Practice:
        return "Practice";
    case EMenuScreen::HostMatch:
        return "HostMatch";
    case EMenuScreen::FindMatch:
        return "FindMatch";
    case EMenuScreen::JoinByAddress:
        return "JoinByAddress";
    case EMenuScreen::Options:
        return "Options";
    case EMenuScreen::Help:
        return "Help";
    case EMenuScreen::Connecting:
        return "Connecting";
    case EMenuScreen::InMatch:
        return "InMatch";
    case EMenuScreen::Paused:
        return "Paused";
    case EMenuScreen::PausedOptions:
        return "PausedOptions";
    case EMenuScreen::Quit:
        return "Quit";
    }
    // Reached only by a value that is no listed screen, such as a bad cast.
    return "?";
}
