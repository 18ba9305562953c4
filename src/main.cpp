#include <iostream>
#include <string>

#include "Engine.h"
#include "drawTutel.h"
#include "resources/resources.h"

namespace {

int run() {
    pelko::resources::init();
    pelko::Engine engine;
    engine.frame_callback =
        std::make_shared<std::function<void(double)>>([&engine](double) { drawTutel(engine); });
    engine.openMainWindow("pelko");
    engine.startLoop();
    std::cout << "sdl window has been cosed" << std::endl;
    return 0;
}

}  // namespace

int main() {
    try {
        return run();
    } catch (const std::exception& exception) {
        std::cerr << "Catched exception: " << exception.what() << std::endl;
    } catch (const char* message) {
        std::cerr << "Catched error message (const char*): " << message << std::endl;
    } catch (const std::string& message) {
        std::cerr << "Catched error message (std::string): " << message << std::endl;
    } catch (...) {
        std::cerr << "Catched unknown error" << std::endl;
    }
    return -1;
}
