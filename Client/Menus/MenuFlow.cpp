/*
 * Keeps the current screen and the pending dialog, and decides where Esc leads.
 */
#include "Client/Menus/MenuFlow.h"

#include "Core/Log.h"

void FMenuFlow::GoTo(EMenuScreen Next)
{
    if (Next == Screen)
    {
        return;
    }
    KAZ_LOG("Menu: %s -> %s", MenuScreenName(Screen), MenuScreenName(Next));
    Screen = Next;
}

void FMenuFlow::ShowMessage(std::string Text, EMenuScreen Then)
{
    Message = std::move(Text);
    AfterMessage = Then;
}

// Does nothing without a message, so a second call can't change the screen again.
void FMenuFlow::CloseMessage()
{
    if (Message)
    {
        Message.reset();
        GoTo(AfterMessage);
    }
}

void FMenuFlow::Escape()
{
    switch (Screen)
    {
    case EMenuScreen::InMatch:
        GoTo(EMenuScreen::Paused);
        break;
    case EMenuScreen::Paused:
        GoTo(EMenuScreen::InMatch);
        break;
    case EMenuScreen::PausedOptions:
        GoTo(EMenuScreen::Paused);
        break;
    // These screens have nothing to go back to, so Esc leaves them as they are.
    case EMenuScreen::MainMenu:
    case EMenuScreen::Connecting:
    case EMenuScreen::Quit:
        break;
    case EMenuScreen::JoinByAddress:
        GoTo(EMenuScreen::FindMatch);
        break;
    // Practice, HostMatch, FindMatch, Options and Help end up here.
    default:
        GoTo(EMenuScreen::MainMenu);
        break;
    }
}
