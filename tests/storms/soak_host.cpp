// The host of the soak run's second half: pelko as its main builds it, but
// with every one of the pool's 65536 slots holding a game object with a
// Pelko.ExampleComponent, all of them updated every frame. Once a minute it
// prints the frames drawn and the runtime's figures; scripts/soak samples
// its resident memory from outside. It ends like pelko, on a quit.
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>

#include "engine/Engine.h"
#include "Footprint.h"
#include "support/GcHandleCounter.h"
#include "common/time.h"
#include "scene/drawTutel.h"
#include "resources/resources.h"

int main() {
    try {
        pelko::resources::init();
        pelko::Engine engine;
        pelko::test::installGcHandleCounter();
        engine.init();
        const uint32_t capacity = 65536;
        for (uint32_t i = 0; i < capacity; ++i) {
            pelko::game::GameObject& object = engine.createGameObject();
            if (!engine.tryCreateComponent(object, "Pelko.ExampleComponent")) {
                std::cerr << "couldn't create component 'Pelko.ExampleComponent'" << std::endl;
                return 1;
            }
        }
        std::cout << "created " << capacity << " game objects" << std::endl;

        constexpr int64_t minute_ns = 60'000'000'000;
        const int64_t start = getMonotonicTimeNsec();
        int64_t next_report = start + minute_ns;
        long long frames = 0;
        int minute = 0;
        engine.frame_callback = std::make_shared<std::function<void(double)>>([&](double) {
            drawTutel(engine);
            ++frames;
            const int64_t now = getMonotonicTimeNsec();
            if (now < next_report) return;
            next_report += minute_ns;
            const pelko::storms::Footprint footprint = pelko::storms::measureFootprint();
            std::printf("minute %d: %lld frames, %s\n", ++minute, frames, footprint.describe().c_str());
            std::fflush(stdout);
        });
        engine.openMainWindow("pelko");
        engine.startLoop();
        std::cout << "sdl window has been cosed after " << frames << " frames" << std::endl;
        return 0;
    } catch (const std::exception& exception) {
        std::cerr << "Catched exception: " << exception.what() << std::endl;
    }
    return -1;
}
