#pragma once
// FGameWindow: the game's window: an SDL2 window with an OpenGL 3.3 core context and Dear ImGui on top
// (for the HUD's text and the overlays). It can be resized; full screen toggles.

#include "Client/Window/Image.h"

#include <functional>
#include <string>

union SDL_Event;
struct SDL_Window;

struct FWindowSettings
{
    int32 Width = 1280;
    int32 Height = 720;
    bool bFullscreen = false;
    std::string Title = "KAZ";
    // Multisampling: samples per pixel (0 or 1: none). A display that cannot give them opens without.
    int32 Samples = 0;
};

class FGameWindow
{
public:
    FGameWindow() = default;
    FGameWindow(const FGameWindow&) = delete;
    FGameWindow& operator=(const FGameWindow&) = delete;
    ~FGameWindow();

    // False with the reason when no window or no OpenGL 3.3 context can be had (no display, say).
    bool Open(const FWindowSettings& Settings, std::string& OutError);

    // Hands every pending event to Handler (after ImGui saw it); false once the window was asked to close.
    bool PollEvents(const std::function<void(const SDL_Event&)>& Handler);
    // Starts the frame's ImGui drawing.
    void BeginFrame();
    // Draws ImGui's lists over the scene (the frame is then complete, and can be read back).
    void RenderOverlay();
    // Shows the frame.
    void Present();

    // The drawable size in pixels.
    int32 GetWidth() const;
    int32 GetHeight() const;
    // What the frame being drawn holds (call after RenderOverlay, before Present).
    FImage ReadPixels() const;

    void SetFullscreen(bool bFullscreen);
    bool IsFullscreen() const { return bIsFullscreen; }
    // Relative mouse mode: the pointer hidden and held, motions reported.
    void SetMouseCaptured(bool bCaptured);
    bool IsMouseCaptured() const { return bMouseCaptured; }

private:
    SDL_Window* Window = nullptr;
    void* Context = nullptr;
    bool bImGui = false;
    bool bIsFullscreen = false;
    bool bMouseCaptured = false;
};
