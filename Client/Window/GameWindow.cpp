/*
 * Owns the SDL window, its GL context and ImGui's state, and ties their lifetimes together. Open
 * builds them in that order and the destructor takes them down in reverse; the other methods need
 * an Open that succeeded. A frame runs PollEvents, BeginFrame, the scene and ImGui drawing,
 * RenderOverlay, then Present, with ReadPixels possible just before Present. Objects made in this
 * GL context elsewhere should be released before the window is destroyed.
 */
#include "Client/Window/GameWindow.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

FGameWindow::~FGameWindow()
{
    // Set only at the end of Open, so a window that failed halfway skips this. The backends go
    // first, because the renderer's shutdown deletes GL objects and needs the context alive.
    if (bImGui)
    {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (Context)
    {
        SDL_GL_DeleteContext(Context);
    }
    // Null if Open never got a window, in which case it has already shut down any SDL it started.
    if (Window)
    {
        SDL_DestroyWindow(Window);
        SDL_Quit();
    }
}

bool FGameWindow::Open(const FWindowSettings& Settings, std::string& OutError)
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
    {
        OutError = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 Flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (Settings.bFullscreen)
    {
        Flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    const bool bMultisample = Settings.Samples > 1;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, bMultisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, bMultisample ? Settings.Samples : 0);
    Window = SDL_CreateWindow(Settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              Settings.Width, Settings.Height, Flags);
    // Some displays refuse multisampling; a second try without it gives a plainer picture instead
    // of no window.
    if (!Window && bMultisample)
    {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        Window = SDL_CreateWindow(Settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  Settings.Width, Settings.Height, Flags);
    }
    if (!Window)
    {
        OutError = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        return false;
    }
    bIsFullscreen = Settings.bFullscreen;
    Context = SDL_GL_CreateContext(Window);
    if (!Context)
    {
        OutError = std::string("cannot make an OpenGL 3.3 context: ") + SDL_GetError();
        // Window stays set here, so the destructor destroys it and quits SDL.
        return false;
    }
    SDL_GL_MakeCurrent(Window, Context);
    // No waiting for the display: the game paces its own frames.
    SDL_GL_SetSwapInterval(0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& IO = ImGui::GetIO();
    // Keeps ImGui from writing its window layout to a file in the working directory.
    IO.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    // A clean sans-serif face when the system has one; ImGui's own small bitmap font otherwise.
    const char* const FontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // Opened once just to see that it exists, since ImGui can assert on a font file it cannot
    // load.
    if (SDL_RWops* Font = SDL_RWFromFile(FontPath, "rb"))
    {
        SDL_RWclose(Font);
        ImFontConfig Config;
        Config.OversampleH = 2;
        Config.OversampleV = 2;
        IO.Fonts->AddFontFromFileTTF(FontPath, 30.f, &Config);
        // The glyphs are baked at 30 pixels and shown at 18, a scale of 0.6, so text can be
        // enlarged to 30 before it blurs.
        IO.FontGlobalScale = 18.f / 30.f;
    }
    ImGui_ImplSDL2_InitForOpenGL(Window, Context);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    bImGui = true;
    return true;
}

bool FGameWindow::PollEvents(const std::function<void(const SDL_Event&)>& Handler)
{
    bool bOpen = true;
    SDL_Event Event;
    while (SDL_PollEvent(&Event))
    {
        ImGui_ImplSDL2_ProcessEvent(&Event);
        if (Event.type == SDL_QUIT ||
            (Event.type == SDL_WINDOWEVENT && Event.window.event == SDL_WINDOWEVENT_CLOSE))
        {
            // The loop goes on after a close request, so the events queued behind it still reach
            // Handler.
            bOpen = false;
        }
        Handler(Event);
    }
    return bOpen;
}

void FGameWindow::BeginFrame()
{
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void FGameWindow::RenderOverlay()
{
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void FGameWindow::Present()
{
    SDL_GL_SwapWindow(Window);
}

// Asks for the drawable size, not the window's: on a high-DPI display scaled by two, a window 1280
// wide can have 2560 pixels across.
int32 FGameWindow::GetWidth() const
{
    int W = 0;
    int H = 0;
    SDL_GL_GetDrawableSize(Window, &W, &H);
    return W;
}

int32 FGameWindow::GetHeight() const
{
    int W = 0;
    int H = 0;
    SDL_GL_GetDrawableSize(Window, &W, &H);
    return H;
}

FImage FGameWindow::ReadPixels() const
{
    FImage Image;
    Image.Width = GetWidth();
    Image.Height = GetHeight();
    Image.Pixels.resize(static_cast<size_t>(Image.Width) * Image.Height * 4);
    std::vector<uint8> Rows(Image.Pixels.size());
    // Rows are packed without padding, as the Stride below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, Image.Width, Image.Height, GL_RGBA, GL_UNSIGNED_BYTE, Rows.data());
    // OpenGL's rows start at the bottom.
    const size_t Stride = static_cast<size_t>(Image.Width) * 4;
    for (int32 Row = 0; Row < Image.Height; ++Row)
    {
        // Flips the picture: with a Height of 720, row 0 of the image comes from row 719 of what
        // GL returned.
        std::copy_n(&Rows[(Image.Height - 1 - Row) * Stride], Stride, &Image.Pixels[Row * Stride]);
    }
    return Image;
}

void FGameWindow::SetFullscreen(bool bFullscreen)
{
    // SDL returns 0 on success; after a refusal the flag still tells the window's real state.
    if (SDL_SetWindowFullscreen(Window, bFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    {
        bIsFullscreen = bFullscreen;
    }
}

void FGameWindow::SetMouseCaptured(bool bCaptured)
{
    if (SDL_SetRelativeMouseMode(bCaptured ? SDL_TRUE : SDL_FALSE) == 0)
    {
        bMouseCaptured = bCaptured;
    }
}
