#pragma once

#include <SDL.h>

#include <array>
#include <string>

#include "gui/Gamepads.h"

struct ImGuiWindow;

namespace pelko::gui {

// Whether the pointer over `window` is over the game rather than the UI.
bool isGameArea(const ImGuiWindow* window);

// What the game sees of the keyboard and the mouse: the window's own input,
// less what the UI takes. While a UI text field is being edited the game
// sees no keys; while the pointer is over a UI window (the background window
// that hosts the UI does not count) or holds a UI item, it sees no mouse
// buttons. A key or button pressed while the UI took it stays the UI's until
// it is released. A UI window merely having focus takes nothing.
//
// Events arrive through handleEvent as the window polls them; beginFrame
// settles what the frame's updates read, once per updated frame, after the
// UI frame has begun. Keys are SDL scancodes: a key is named by its place
// on a US keyboard, whatever the layout.
class GameInput {
public:
    static constexpr int key_count = SDL_NUM_SCANCODES;
    // Left, right, middle.
    static constexpr int button_count = 3;

    struct Position {
        float x = 0.0f;
        float y = 0.0f;
    };

    void handleEvent(const SDL_Event& event);
    void beginFrame();
    // As beginFrame, with what the UI takes given rather than asked of it:
    // a replayed session's frames take what they took when recorded.
    void beginFrame(bool keys_taken, bool mouse_taken);
    bool keysTaken() const { return keys_taken; }
    bool mouseTaken() const { return mouse_taken; }

    // While reserved, the left button is the UI's wherever the pointer is,
    // as when it is over a UI window: the inspector picks with it.
    void reserveLeftButton(bool reserved) { left_button_reserved = reserved; }
    // Whether the pointer is over the game in the current UI frame, where
    // no UI window, UI item or open menu takes the mouse.
    static bool pointerOverGame();

    // Out-of-range keys and buttons are never down.
    bool isKeyDown(int key) const;
    // Went down since the previous updated frame.
    bool wasKeyPressed(int key) const;
    // Went up since the previous updated frame, after the game saw it down
    // (or saw it go down in the same frame).
    bool wasKeyReleased(int key) const;
    bool isMouseButtonDown(int button) const;
    bool wasMouseButtonPressed(int button) const;
    bool wasMouseButtonReleased(int button) const;
    // The wheel's scroll since the previous updated frame, in SDL's steps
    // (fractions for smooth scrolling): y positive away from the user, x to
    // the right; zero while the UI takes the mouse.
    Position mouseWheel() const { return wheel_in_frame; }
    // The text typed since the previous updated frame, UTF-8, from SDL's
    // text input; empty while a UI text field takes the keys.
    const std::string& textTyped() const { return text_in_frame; }

    // The gamepads, whose events come through handleEvent and which
    // beginFrame settles with the keys.
    Gamepads gamepads;
    // Window pixels, origin top left, y down; where the pointer was last seen.
    Position mousePosition() const { return mouse_position; }

private:
    // One key or button, as the events left it and as the frame sees it.
    struct Control {
        bool down = false;
        // Went down since the last beginFrame.
        bool pressed_since_frame = false;
        // Pressed while the UI took it; cleared on release.
        bool held_by_ui = false;
        bool pressed_in_frame = false;
        // Went up since the last beginFrame, having been the game's.
        bool released_since_frame = false;
        bool released_in_frame = false;

        void press(bool repeat);
        void release();
        // `taken`: whether the UI takes this kind of input in this frame.
        void settle(bool taken);
        bool visible(bool taken) const { return down && !held_by_ui && !taken; }
    };

    bool buttonTaken(int button) const { return mouse_taken || (button == 0 && left_button_reserved); }

    std::array<Control, key_count> keys{};
    std::array<Control, button_count> buttons{};
    Position mouse_position;
    Position wheel_since_frame;
    Position wheel_in_frame;
    // Swapped at each frame, so that typing allocates only while the text
    // outgrows what the strings hold already.
    std::string text_since_frame;
    std::string text_in_frame;
    bool keys_taken = false;
    bool mouse_taken = false;
    bool left_button_reserved = false;
};

}  // namespace pelko::gui
