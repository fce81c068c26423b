/*
 * Asks SDL for the first display's modes and reduces them to distinct sizes.
 */
#include "Client/Menus/DisplayModes.h"

#include <SDL.h>

#include <algorithm>

std::vector<FDisplayMode> ListDisplayModes()
{
    std::vector<FDisplayMode> Modes;
    // Video is shut down at the end only if this function started it, so a running window keeps
    // its video.
    const bool bStarted = SDL_WasInit(SDL_INIT_VIDEO) == 0;
    if (bStarted && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        return Modes;
    }
    const int Count = SDL_GetNumDisplayModes(0);
    for (int Index = 0; Index < Count; ++Index)
    {
        SDL_DisplayMode Mode{};
        if (SDL_GetDisplayMode(0, Index, &Mode) != 0)
        {
            continue;
        }
        // SDL lists a size once per refresh rate and pixel format; the first one is kept.
        const bool bKnown = std::any_of(Modes.begin(), Modes.end(),
                                        [&](const FDisplayMode& Kept)
                                        { return Kept.Width == Mode.w && Kept.Height == Mode.h; });
        if (!bKnown && Mode.w > 0 && Mode.h > 0)
        {
            Modes.push_back({Mode.w, Mode.h});
        }
    }
    if (bStarted)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Ordered by area, so 1920 x 1080 comes before 1280 x 720.
    std::sort(Modes.begin(), Modes.end(),
              [](const FDisplayMode& Left, const FDisplayMode& Right)
              { return Left.Width * Left.Height > Right.Width * Right.Height; });
    return Modes;
}
