#pragma once

// The inspector's tests share the binary's Engine and its window: game
// objects made from C# as a game makes them, the windows opened with their
// keys, and widgets found by the "Scene" window's line layout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "mono/mono.h"
#include "support/EngineHost.h"
#include "support/PresentedFrame.h"
#include "support/UiInput.h"

namespace pelko::test {

inline Engine& theEngine() { return engine(); }

// Lines of the "Scene" window, each one frame high: controls, filter, the
// list, the selected object's header, "Transform" and its four fields,
// then one header per component followed by its fields.
constexpr int controls_line = 0;
constexpr int filter_line = 1;
constexpr int object_header_line = 2 + gui::scene_list_rows;
constexpr int transform_line = object_header_line + 1;
constexpr int position_line = transform_line + 1;
// With a SpriteRenderer first, as Scene.Make attaches it: its header, its
// five fields (texture, size, visible, colour, source), and the next
// component's header.
constexpr int sprite_header_line = position_line + 4;
constexpr int sprite_colour_line = sprite_header_line + 4;
constexpr int second_component_line = sprite_header_line + 6;

struct Made {
    uint32_t slot;
    uint64_t id;
};

class InspectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureWindowOpen();
        made.clear();
        frames(2);
    }

    void TearDown() override {
        gui::InspectorControls& controls = theEngine().main_window.inspector_controls;
        controls = gui::InspectorControls{};
        // Slots left by a test are freed here, with or without their
        // OnDestroy, so that the next test starts from an empty pool.
        for (const Made& object : made)
            if (live(object)) theEngine().destroyGameObject(object.slot);
        frames(1);
        if (windowShown("ERROR")) {
            ADD_FAILURE() << "\"ERROR\" was left open";
            click(closeButtonOf("ERROR"));
            frames(1);
        }
    }

    static MonoClass* sceneClass() { return fixtures().getClass("PelkoInspectorTests", "Scene"); }

    Made make(const std::string& texture, float x, float y, float size, int z_order, const std::string& component) {
        static const Mono::Method<MonoObject*(MonoString*, float, float, float, int, MonoString*)> make_object{
            sceneClass(), "Make"};
        static const Mono::Method<unsigned int(MonoObject*)> slot_of{sceneClass(), "SlotOf"};
        MonoDomain* domain = mono_domain_get();
        MonoObject* object = make_object(nullptr, mono_string_new(domain, texture.c_str()), x, y, size, z_order,
                                         mono_string_new(domain, component.c_str()));
        const uint32_t slot = slot_of(nullptr, object);
        const Made result{slot, theEngine().game_object_pool.get(slot).id};
        made.push_back(result);
        return result;
    }

    static bool live(const Made& object) {
        game::GameObjectPool& pool = theEngine().game_object_pool;
        return pool.isIndexUsed(object.slot) && pool.get(object.slot).id == object.id;
    }

    static MonoObject* managed(const Made& object) {
        return theEngine().game_object_pool.get(object.slot).getManagedObject();
    }

    static game::Transform& transformOf(const Made& object) {
        return theEngine().game_object_pool.get(object.slot).transform;
    }

    static void pressKey(SDL_Scancode scancode) {
        SDL_Window* window = theEngine().main_window.sdl_window;
        const SDL_Keycode keycode = SDL_GetKeyFromScancode(scancode);
        key(window, keycode, scancode, true);
        frames(1);
        key(window, keycode, scancode, false);
        frames(1);
    }

    // Opens "Scene" with F2 and lets it lay itself out.
    static void openScene() {
        pressKey(SDL_SCANCODE_F2);
        frames(2);
        ASSERT_TRUE(windowShown("Scene")) << "F2 did not open \"Scene\"";
    }

    static gui::ObjectRef selected() { return theEngine().inspector.sceneState().selected; }

    static ImVec2 sceneLine(int line, float fraction) { return widgetRow("Scene", line, fraction); }

    // Types `value` into the numeric field at `at` as a user does: a
    // Ctrl+click turns a drag field into a text field with its text
    // selected (a double click does too, but within a time the frames of a
    // loaded machine may not keep), then the text and Enter.
    static void typeInto(ImVec2 at, const std::string& value) {
        SDL_Window* window = theEngine().main_window.sdl_window;
        key(window, SDLK_LCTRL, SDL_SCANCODE_LCTRL, true, KMOD_LCTRL);
        click(at);
        key(window, SDLK_LCTRL, SDL_SCANCODE_LCTRL, false);
        frames(1);
        text(window, value);
        frames(1);
        key(window, SDLK_RETURN, SDL_SCANCODE_RETURN, true);
        frames(1);
        key(window, SDLK_RETURN, SDL_SCANCODE_RETURN, false);
        frames(1);
    }

    std::vector<Made> made;
};

}  // namespace pelko::test
