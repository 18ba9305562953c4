/*
 * Owns the life of the SDL window, its renderer and the Dear ImGui context, and wraps every frame
 * drawn in them. The calls go in order: open, then pollEvents, beginFrame and endFrame for a
 * frame, and close at the end. What is drawn with the renderer between beginFrame and endFrame
 * lies under the UI, which endFrame draws last. Keys and menu items only flip flags; beginFrame
 * and the draw functions act on those flags when they next run.
 */
#include "gui/MainWindow.h"

#include <imgui_impl_sdl2.h>
#include <imgui_internal.h>
#include <imgui_impl_sdlrenderer2.h>

#include "common/SDLException.h"
#include "common/UsefulException.h"
#include "common/log.h"
#include "common/pelko_format.h"
#include "resources/fonts.h"

namespace pelko::gui {

// The steps build on each other: the renderer needs the window, the two ImGui back ends need both
// and a context, and the font needs getDPI, which measures window and renderer. An SDL or back end
// step that fails throws and ends the sequence there.
void MainWindow::open(const std::string& title) {
    if (SDL_Init(SDL_INIT_EVERYTHING) != 0) PELKO_THROW(SDLException_);

    SDL_version version;
    // Asks the SDL library loaded at run time, which can differ from the headers compiled against.
    SDL_GetVersion(&version);
    // The line brings its own end and goes out with the next flush.
    logUnflushed(_pelko_format("SDL version: %u.%u.%u\n", 3, unsigned{version.major}, unsigned{version.minor},
                               unsigned{version.patch}));

    // Input methods draw their own candidate windows during text input.
    SDL_SetHint("SDL_IME_SHOW_UI", "1");

    // A title the game set before the window opened wins.
    if (!title_set) this->title = title;
    // A size, fullscreen or vertical sync that the game set before the
    // window opened, too.
    sdl_window = SDL_CreateWindow(this->title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  opening_width, opening_height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                      (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (sdl_window == nullptr) PELKO_THROW(SDLException_);

    // With -1, SDL picks the first driver that supports the flags, so the log line below is where
    // the actual choice can be seen.
    sdl_renderer = SDL_CreateRenderer(sdl_window, -1,
                                      SDL_RENDERER_ACCELERATED | (vsync_on ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (sdl_renderer == nullptr) PELKO_THROW(SDLException_);

    SDL_RendererInfo info{};
    const char* driver = SDL_GetRendererInfo(sdl_renderer, &info) == 0 && info.name ? info.name : "unknown";
    logLine(_pelko_format("Current SDL_Renderer driver: %s", 1, driver));

    IMGUI_CHECKVERSION();
    // The context has to exist before GetIO, the back ends or the style are touched.
    ImGui::CreateContext();

    ImGuiIO& io = ImGui::GetIO();
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
#ifdef IMGUI_HAS_DOCK
    io.ConfigFlags |= ImGuiConfigFlags_DockingEnable;
    io.ConfigDockingTransparentPayload = true;
#endif
    // Dear ImGui keeps this pointer rather than a copy of the text, so settings_file must stay
    // unchanged until close has destroyed the context.
    io.IniFilename = settings_file.empty() ? nullptr : settings_file.c_str();
    io.ConfigInputTextCursorBlink = false;
    io.ConfigWindowsMoveFromTitleBarOnly = true;

    if (!ImGui_ImplSDL2_InitForSDLRenderer(sdl_window, sdl_renderer)) PELKO_THROW(SDLException_);
    if (!ImGui_ImplSDLRenderer2_Init(sdl_renderer)) PELKO_THROW(SDLException_);

    ImGui::StyleColorsDark();

    io.FontDefault = resources::ImFont_LoadFromResource("DroidSans", font_size, getDPI());

    logLine("created sdl window");
}

// A scale, not dots per inch: drawable pixels per window unit on both axes, joined as the length
// of a diagonal. A 1280x720 window with a 2560x1440 drawable gives sqrt(4 + 4), about 2.83, and a
// one-to-one drawable gives about 1.41 rather than 1.
float MainWindow::getDPI() {
    int rw = 0, rh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(sdl_renderer, &rw, &rh);
    SDL_GetWindowSize(sdl_window, &ww, &wh);
    // A window that reports no size yet (minimised, not mapped) counts as a
    // drawable exactly as large as the window.
    const float sx = ww > 0 ? static_cast<float>(rw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(rh) / static_cast<float>(wh) : 1.0f;
    return SDL_sqrtf(sx * sx + sy * sy);
}

// Clears `running` on a close request but doesn't set it, so the caller starts it as true. The
// loop goes on after such a request, and events queued behind it are still handled and recorded.
void MainWindow::pollEvents(bool* running) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        // During a replay live events stay out of the game's input, yet still reach Dear ImGui, so
        // the UI remains usable.
        if (!game_input_replayed) game_input.handleEvent(event);
        if (recorded_events != nullptr) recorded_events->push_back(event);
        // A player's keys are the game's alone.
        if (!player_mode) handleDebugKeys(event);
        if (event.type == SDL_QUIT) {
            *running = false;
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
                   event.window.windowID == SDL_GetWindowID(sdl_window)) {
            *running = false;
        }
    }
}

void MainWindow::handleDebugKeys(const SDL_Event& event) {
    // Kept from before the event so that opening can be told from closing: closing "Scene" with F2
    // leaves show_debug_ui as it is.
    const bool scene_was_shown = inspector_controls.show_scene_window;
    inspector_controls.handleEvent(event);
    // On a game's screen the inspector is part of the debug UI: opening
    // "Scene" with F2 shows the rest of it too.
    if (game_screen && !scene_was_shown && inspector_controls.show_scene_window) show_debug_ui = true;
    if (game_screen && event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F1 &&
        event.key.repeat == 0)
        show_debug_ui = !show_debug_ui;
    // The conditional picks which flag is set, so Shift+F5 asks for a restart without also asking
    // for a reload. Ignoring key repeats makes a held key count once.
    if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F5 && event.key.repeat == 0)
        ((event.key.keysym.mod & KMOD_SHIFT) != 0 ? restart_requested : reload_requested) = true;
}

void MainWindow::beginFrame() {
    // The back ends report display size, time and input first, since ImGui::NewFrame consumes
    // them. The navigation setting is settled before it for the same reason.
    ImGui_ImplSDLRenderer2_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    if (game_screen) settleKeyboardNavigation();
    ImGui::NewFrame();

    const ImGuiIO& io = ImGui::GetIO();
    // Lets drawing use window units: on a display with two pixels per unit the scale is 2. Set
    // anew in every frame, because the ratio can change when the window moves to another monitor.
    SDL_RenderSetScale(sdl_renderer, io.DisplayFramebufferScale.x, io.DisplayFramebufferScale.y);
    // Drops the fraction: 1.0 becomes 255 and 0.5 becomes 127.
    const auto channel = [](float value) { return static_cast<Uint8>(static_cast<int>(value * 255.0f)); };
    SDL_SetRenderDrawColor(sdl_renderer, channel(clear_color.x), channel(clear_color.y), channel(clear_color.z),
                           channel(clear_color.w));
    SDL_RenderClear(sdl_renderer);

    // The ImGui frame has begun even when the debug UI is hidden, so other windows can still be
    // drawn and endFrame has a frame to render.
    if (!show_debug_ui) return;
    // Comes first because a dock space must be submitted before the windows docked in it.
    draw_bg_window();
    draw_debug_window();
}

// Closes the frame that beginFrame opened, so the two must be called in pairs. With vertical sync
// on, presenting may wait for the display.
void MainWindow::endFrame() {
    ImGui::Render();
#if IMGUI_VERSION_NUM >= 19100
    ImGui_ImplSDLRenderer2_RenderDrawData(ImGui::GetDrawData(), sdl_renderer);
#else
    ImGui_ImplSDLRenderer2_RenderDrawData(ImGui::GetDrawData());
#endif
    SDL_RenderPresent(sdl_renderer);
}

// Undoes open from the inside out: back ends before their context, then the renderer before its
// window. Gamepads are closed while SDL is still running, as SDL_Quit shuts down the subsystem
// they belong to.
void MainWindow::close() {
    ImGui_ImplSDLRenderer2_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_DestroyRenderer(sdl_renderer);
    SDL_DestroyWindow(sdl_window);
    game_input.gamepads.closeAll();
    SDL_Quit();
}

// Lays an unfilled window over the whole viewport to carry the menu bar and, where docking is
// built in, a dock space whose empty centre lets the game show through. Position and size are set
// in every frame to follow a resized window.
void MainWindow::draw_bg_window() {
#ifdef IMGUI_HAS_DOCK
    const ImGuiViewport* viewport = ImGui::GetWindowViewport();
#else
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
#endif
    ImGui::SetNextWindowPos(viewport->Pos, ImGuiCond_Always, ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(viewport->Size, ImGuiCond_Always);

    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                             ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_MenuBar |
                             ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoBringToFrontOnFocus;
#ifdef IMGUI_HAS_DOCK
    flags |= ImGuiWindowFlags_NoDocking;
#endif
    ImGui::Begin("bg_window", nullptr, flags);
    // Begin has already taken the three styles, so they are popped here to keep them off the
    // widgets and windows that follow. The count must match the pushes above.
    ImGui::PopStyleVar(3);

#ifdef IMGUI_HAS_DOCK
    ImGui::DockSpace(ImGui::GetID("bg_dockspace"), ImVec2(0.0f, 0.0f), ImGuiDockNodeFlags_PassthruCentralNode);
#endif

    if (ImGui::BeginMainMenuBar()) {
        if (ImGui::BeginMenu("test", true)) {
            // Each item closes what it opened before it throws, so the frame
            // barrier finds the window and menu nesting balanced.
            const auto leave = [] {
                ImGui::EndMenu();
                ImGui::EndMainMenuBar();
                ImGui::End();
            };
            if (ImGui::MenuItem("throw exception", nullptr, false, true)) {
                leave();
                PELKO_THROW(UsefulException_, "example exception");
            }
            if (ImGui::MenuItem("throw const char*", nullptr, false, true)) {
                leave();
                throw "cptr";
            }
            if (ImGui::MenuItem("throw std::string", nullptr, false, true)) {
                leave();
                throw std::string("str");
            }
            if (ImGui::MenuItem("throw unknown", nullptr, false, true)) {
                leave();
                throw 111;
            }
            ImGui::EndMenu();
        }
        // Closing "Debug Options" hides it; this brings it back.
        if (ImGui::BeginMenu("view", true)) {
            ImGui::MenuItem("Debug Options", nullptr, &show_debug_window, true);
            // "F2" is just the label shown beside the item; the key itself is handled in
            // handleDebugKeys.
            if (ImGui::MenuItem("Scene", "F2", inspector_controls.show_scene_window, true))
                inspector_controls.toggleSceneWindow();
            ImGui::MenuItem("Stats", nullptr, &inspector_controls.show_stats_window, true);
            ImGui::EndMenu();
        }
        ImGui::EndMainMenuBar();
    }
    ImGui::End();
}

// Tells typing from stepping by whether the text input is active before and after InputInt. Typing
// "1000" over 60 passes through 1, 10 and 100 in fps_max_typed while fps_max stays 60, until the
// field is left.
void MainWindow::editFpsMax() {
    // The field's text input, inside the group InputInt makes of it and its
    // step buttons: a step applies at once, typing when it ends.
    ImGui::PushID("fps_max");
    const ImGuiID text_input = ImGui::GetID("");
    ImGui::PopID();
    const bool was_typing = ImGui::GetActiveID() == text_input;
    // Outside typing the copy follows fps_max, so the field shows changes made elsewhere.
    if (!was_typing) fps_max_typed = fps_max;
    int32_t value = fps_max_typed;
    const bool changed = ImGui::InputInt("fps_max", &value, 1, 100, 0);
    if (ImGui::GetActiveID() == text_input) fps_max_typed = value;
    else if (changed) fps_max = value;
    else if (was_typing) fps_max = fps_max_typed;
}

void MainWindow::draw_debug_window() {
    const ImGuiIO& io = ImGui::GetIO();
    if (show_debug_window) {
        if (ImGui::Begin("Debug Options", &show_debug_window, 0)) {
            // Edits x, y and z as three consecutive floats and leaves alpha alone. The frame is
            // already cleared by now, so a new colour shows from the next beginFrame.
            ImGui::ColorEdit3("clear_color", &clear_color.x, 0);
            editFpsMax();
            ImGui::Text("Application average %.3f ms/frame (%.2f FPS)", 1000.0f / io.Framerate, io.Framerate);
            ImGui::Checkbox("Demo Window", &show_demo_window);
            ImGui::Checkbox("Metrics/Debug Window", &show_metrics_window);
        }
        ImGui::End();
    }
    // Drawn outside the block above, so these two stay open when "Debug Options" is closed or
    // collapsed.
    if (show_demo_window) ImGui::ShowDemoWindow(&show_demo_window);
    if (show_metrics_window) ImGui::ShowMetricsWindow(&show_metrics_window);
}

}  // namespace pelko::gui
