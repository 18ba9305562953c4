#include "gui/GameInput.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>
#include <utility>

namespace pelko::gui {

namespace {

// The controls' index of an SDL mouse button, or -1.
int buttonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

// "bg_window" covers the whole window to host the UI: without docking all
// of it is the game's, apart from the menu bar (a window of its own). With
// docking its dockspace's empty central node is a hit-test hole where the
// library hovers nothing, and the rest of it is docking UI.
bool isGameArea(const ImGuiWindow* window) {
#ifdef IMGUI_HAS_DOCK
    (void)window;
    return false;
#else
    return window->RootWindow != nullptr && std::strcmp(window->RootWindow->Name, "bg_window") == 0;
#endif
}

namespace {

// Whether the UI takes the mouse in this frame: the pointer over a UI
// window, a UI item held, or a popup open (a click anywhere closes it).
bool uiTakesMouse(const ImGuiContext& context) {
    const ImGuiWindow* hovered = context.HoveredWindow;
    if (hovered != nullptr && !isGameArea(hovered)) return true;
    // Pressing on a window, the background one too, makes its move handle
    // the active item.
    if (context.ActiveId != 0 && (context.ActiveIdWindow == nullptr || !isGameArea(context.ActiveIdWindow)))
        return true;
    return context.OpenPopupStack.Size > 0;
}

}  // namespace

void GameInput::Control::press(bool repeat) {
    if (repeat && down) return;
    down = true;
    pressed_since_frame = true;
}

void GameInput::Control::release() {
    // A press the UI took is the UI's release as well.
    if (down && !held_by_ui) released_since_frame = true;
    down = false;
    held_by_ui = false;
}

void GameInput::Control::settle(bool taken) {
    if (pressed_since_frame) held_by_ui = taken && down;
    pressed_in_frame = pressed_since_frame && !taken;
    pressed_since_frame = false;
    released_in_frame = released_since_frame && !taken;
    released_since_frame = false;
}

void GameInput::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int key = event.key.keysym.scancode;
            if (key < 0 || key >= key_count) return;
            if (event.type == SDL_KEYDOWN) keys[key].press(event.key.repeat != 0);
            else keys[key].release();
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            mouse_position = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            const int button = buttonIndex(event.button.button);
            if (button < 0) return;
            if (event.type == SDL_MOUSEBUTTONDOWN) buttons[button].press(false);
            else buttons[button].release();
            return;
        }
        case SDL_MOUSEMOTION:
            mouse_position = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
            return;
        case SDL_MOUSEWHEEL: {
            // A flipped wheel (natural scrolling) reports the other way.
            const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            wheel_since_frame.x += sign * event.wheel.preciseX;
            wheel_since_frame.y += sign * event.wheel.preciseY;
            return;
        }
        case SDL_TEXTINPUT:
            text_since_frame += event.text.text;
            return;
        default:
            gamepads.handleEvent(event);
            return;
    }
}

void GameInput::beginFrame() {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    // Dear ImGui marks the keyboard as wanted whenever a window has focus
    // (keyboard navigation); only a text field being edited takes the keys.
    beginFrame(context != nullptr && context->IO.WantTextInput, context != nullptr && uiTakesMouse(*context));
}

void GameInput::beginFrame(bool keys_are_taken, bool mouse_is_taken) {
    gamepads.beginFrame();
    keys_taken = keys_are_taken;
    mouse_taken = mouse_is_taken;
    for (Control& key : keys) key.settle(keys_taken);
    for (int button = 0; button < button_count; ++button) buttons[button].settle(buttonTaken(button));
    wheel_in_frame = mouse_taken ? Position{} : wheel_since_frame;
    wheel_since_frame = {};
    text_in_frame.clear();
    if (!keys_taken) std::swap(text_in_frame, text_since_frame);
    text_since_frame.clear();
}

bool GameInput::pointerOverGame() {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    return context != nullptr && !uiTakesMouse(*context);
}

bool GameInput::isKeyDown(int key) const { return key >= 0 && key < key_count && keys[key].visible(keys_taken); }

bool GameInput::wasKeyPressed(int key) const { return key >= 0 && key < key_count && keys[key].pressed_in_frame; }

bool GameInput::wasKeyReleased(int key) const { return key >= 0 && key < key_count && keys[key].released_in_frame; }

bool GameInput::isMouseButtonDown(int button) const {
    return button >= 0 && button < button_count && buttons[button].visible(buttonTaken(button));
}

bool GameInput::wasMouseButtonPressed(int button) const {
    return button >= 0 && button < button_count && buttons[button].pressed_in_frame;
}

bool GameInput::wasMouseButtonReleased(int button) const {
    return button >= 0 && button < button_count && buttons[button].released_in_frame;
}

}  // namespace pelko::gui
