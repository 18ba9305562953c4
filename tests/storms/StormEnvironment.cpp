#include "StormEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Footprint.h"
#include "support/GcHandleCounter.h"
#include "drawTutel.h"
#include "resources/resources.h"
#include "support/EngineFrames.h"

namespace pelko::storms {

namespace {

std::unique_ptr<Engine> the_engine;
std::shared_ptr<Mono::Assembly> the_fixtures;
game::GameObject* example_object = nullptr;
bool window_open = false;

class StormEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        resources::init();
        the_engine = std::make_unique<Engine>();
        test::installGcHandleCounter();
        the_engine->init();
        the_fixtures = the_engine->runtime.loadAssembly("StormFixtures.dll");

        // As pelko's main does: the example object, then the scene.
        example_object = &the_engine->createGameObject();
        ASSERT_TRUE(the_engine->tryCreateComponent(*example_object, "Pelko.ExampleComponent"));
        game::GameObject& failing = the_engine->createGameObject();
        ASSERT_TRUE(the_engine->tryCreateComponent(failing, "PelkoStorms.ThrowEveryUpdate"));
        Engine& engine = *the_engine;
        the_engine->frame_callback =
            std::make_shared<std::function<void(double)>>([&engine](double) { drawTutel(engine); });
    }
    void TearDown() override {
        if (window_open) {
            the_engine->closeMainWindow();
        }
        window_open = false;
        example_object = nullptr;
        the_fixtures.reset();
        the_engine.reset();
    }
};

MonoClass* stormClass() { return the_fixtures->getClass("PelkoStorms", "Storm"); }

}  // namespace

Engine& engine() { return *the_engine; }

void ensureWindowOpen() {
    if (window_open) return;
    the_engine->main_window = gui::MainWindow{};
    the_engine->openMainWindow("pelko");
    SDL_RenderSetVSync(the_engine->main_window.sdl_renderer, 0);
    // Window placement from earlier runs must not change what is clicked.
    ImGui::GetIO().IniFilename = nullptr;
    window_open = true;
}

void windowClosed() { window_open = false; }

void frames(int count) { test::runFrames(*the_engine, count); }

void click(ImVec2 at) { test::clickAt(*the_engine, at); }

void setThrowing(bool enabled) {
    static const Mono::Method<void(Mono::Bool)> set(stormClass(), "SetThrowing");
    set(nullptr, Mono::Bool(enabled));
}

long long failedUpdates() {
    static const Mono::Method<long long()> thrown(stormClass(), "Thrown");
    return thrown(nullptr);
}

unsigned long long exampleFrames() {
    static const Mono::Method<unsigned long long(MonoObject*)> frames(stormClass(), "ExampleFrames");
    return frames(nullptr, example_object->getManagedObject());
}

}  // namespace pelko::storms

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new pelko::storms::StormEnvironment());
    return RUN_ALL_TESTS();
}
