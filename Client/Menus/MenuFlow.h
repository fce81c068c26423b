#pragma once
// FMenuFlow: which screen the menus show, and the one message dialog that may sit over it (a refusal's
// text, a lost host, a file that could not be read). Every change of screen goes through GoTo, which
// logs "Menu: A -> B"; a dialog, once closed, leads to the screen it was opened for.

#include "Client/Menus/MenuScreen.h"

#include <optional>
#include <string>

class FMenuFlow
{
public:
    EMenuScreen GetScreen() const { return Screen; }
    void GoTo(EMenuScreen Next);

    // Shows Text in a dialog; closing it goes to Then.
    void ShowMessage(std::string Text, EMenuScreen Then);
    const std::optional<std::string>& GetMessage() const { return Message; }
    void CloseMessage();

    // Esc: the pause overlay over a match, back to the match from it, back to the main menu elsewhere.
    void Escape();

    bool IsInMatch() const
    {
        return Screen == EMenuScreen::InMatch || Screen == EMenuScreen::Paused ||
               Screen == EMenuScreen::PausedOptions;
    }

private:
    EMenuScreen Screen = EMenuScreen::MainMenu;
    std::optional<std::string> Message;
    EMenuScreen AfterMessage = EMenuScreen::MainMenu;
};
