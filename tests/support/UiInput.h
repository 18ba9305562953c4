#pragma once

// Drives a real SDL window the way a user does: the X pointer is warped to
// the spot (so SDL's global mouse state agrees) and SDL input events are
// queued for the next pollEvents. Positions come from Dear ImGui's own
// layout of the windows under test.

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace pelko::test {

inline void moveMouse(SDL_Window* window, ImVec2 at) {
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    SDL_WarpMouseInWindow(window, x, y);
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(window);
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

inline void mouseButton(SDL_Window* window, ImVec2 at, bool down, Uint8 clicks = 1, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(window);
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    event.button.x = static_cast<int>(at.x);
    event.button.y = static_cast<int>(at.y);
    SDL_PushEvent(&event);
}

inline void key(SDL_Window* window, SDL_Keycode keycode, SDL_Scancode scancode, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = keycode;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

inline void text(SDL_Window* window, const std::string& characters) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(window);
    SDL_strlcpy(event.text.text, characters.c_str(), sizeof(event.text.text));
    SDL_PushEvent(&event);
}

// Asks for the end of the run, as closing the window does.
inline void pushQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// The frames of a run of the real loop that waits for its frame callback to
// end it; that callback counts them here.
inline std::atomic<uint64_t> frames_counted{0};

// Ends such a run once no frame has been counted for `milliseconds`: a
// frame that fails never reaches the callback, while the slow frames of a
// busy machine still do, however long the run takes in all. The timer's
// thread reads only these counters, which outlive any run.
class QuitWhenStalled {
public:
    explicit QuitWhenStalled(Uint32 milliseconds) {
        frames_at_last_look = frames_counted.load();
        timer = SDL_AddTimer(
            milliseconds,
            [](Uint32 interval, void*) -> Uint32 {
                const uint64_t now = frames_counted.load();
                if (frames_at_last_look.exchange(now) != now) return interval;
                pushQuit();
                return 0;
            },
            nullptr);
    }
    ~QuitWhenStalled() { SDL_RemoveTimer(timer); }
    QuitWhenStalled(const QuitWhenStalled&) = delete;
    QuitWhenStalled& operator=(const QuitWhenStalled&) = delete;

private:
    static inline std::atomic<uint64_t> frames_at_last_look{0};
    SDL_TimerID timer = 0;
};

inline ImGuiWindow* findWindow(const char* name) {
    return ImGui::GetCurrentContext() ? ImGui::FindWindowByName(name) : nullptr;
}

// True when the named window was submitted in the last frame.
inline bool windowShown(const char* name) {
    const ImGuiWindow* window = findWindow(name);
    return window != nullptr && window->Active;
}

// Centre of the close button in a window's title bar.
inline ImVec2 closeButtonOf(const char* name) {
    const ImGuiWindow* window = findWindow(name);
    const ImGuiStyle& style = ImGui::GetStyle();
    const float size = ImGui::GetFontSize();
    const ImRect title = window->TitleBarRect();
    return {title.Max.x - style.FramePadding.x - size * 0.5f, title.Min.y + style.FramePadding.y + size * 0.5f};
}

// Centre of the main menu bar's top-level menu that follows `before` (the
// labels of the menus to its left).
inline ImVec2 mainMenu(const std::string& label, const std::string& before = "") {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float bar_height = ImGui::GetFrameHeight();
    float x = style.DisplaySafeAreaPadding.x > style.ItemSpacing.x ? style.DisplaySafeAreaPadding.x
                                                                   : style.ItemSpacing.x;
    if (!before.empty()) x += ImGui::CalcTextSize(before.c_str()).x + style.ItemSpacing.x * 2.0f;
    return {x + ImGui::CalcTextSize(label.c_str()).x * 0.5f + 2.0f, bar_height * 0.5f};
}

// Centre of item `row` (0 first) in the open menu popup that was opened first.
inline ImVec2 menuItem(int row) {
    const ImGuiWindow* popup = findWindow("##Menu_00");
    const ImGuiStyle& style = ImGui::GetStyle();
    const float line = ImGui::GetFontSize();
    return {popup->Pos.x + popup->Size.x * 0.5f,
            popup->Pos.y + style.WindowPadding.y + row * (line + style.ItemSpacing.y) + line * 0.5f};
}

// Centre of the frame of widget `row` (0 first) in a plain window whose
// widgets each take one framed line, at `fraction` of the content width.
inline ImVec2 widgetRow(const char* window_name, int row, float fraction) {
    const ImGuiWindow* window = findWindow(window_name);
    const ImGuiStyle& style = ImGui::GetStyle();
    const float frame = ImGui::GetFrameHeight();
    const float top = window->Pos.y + window->TitleBarRect().GetHeight() + style.WindowPadding.y;
    return {window->Pos.x + style.WindowPadding.x + window->ContentRegionRect.GetWidth() * fraction,
            top + row * (frame + style.ItemSpacing.y) + frame * 0.5f};
}

// The colour of one pixel of the renderer's current target.
inline SDL_Color pixelAt(SDL_Renderer* renderer, int x, int y) {
    SDL_Rect rect{x, y, 1, 1};
    Uint32 pixel = 0;
    SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_RGBA8888, &pixel, 4);
    return {static_cast<Uint8>(pixel >> 24), static_cast<Uint8>(pixel >> 16), static_cast<Uint8>(pixel >> 8),
            static_cast<Uint8>(pixel)};
}

}  // namespace pelko::test
