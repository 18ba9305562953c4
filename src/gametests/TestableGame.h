#pragma once

#include <cstdint>
#include <string>

namespace Mono {
class Assembly;
}
namespace pelko {
class Watchdog;
namespace gui {
class GameInput;
}
}  // namespace pelko

namespace pelko::gametests {

// The engine as the game test runner sees it: a scene it can start afresh,
// frames it steps itself, and the input the game reads.
class TestableGame {
public:
    // A new game domain with the game's code loaded anew, no game objects,
    // the clock at zero, no input held, the game's Rng seeded with
    // `random_seed`, and the game's entry attached to a first game object.
    // Throws when the entry can't be attached.
    virtual void startFreshScene(int32_t random_seed) = 0;
    // One whole frame of `delta_seconds` of game time: input, update pass,
    // drawing. Throws what the frame's game code threw.
    virtual void stepFrame(double delta_seconds) = 0;
    // The scene as it is drawn now, saved as a PNG at `path`; throws when it
    // can't be.
    virtual void saveScreenshot(const std::string& path) = 0;
    virtual gui::GameInput& input() = 0;
    // From the next frame on, the session file at `path` played in place of
    // the test's input and frame times, until its frames run out; throws
    // session::SessionError when it can't be read.
    virtual void replaySession(const std::string& path) = 0;
    virtual bool replaying() = 0;
    // The API's assembly of the scene's domain.
    virtual const Mono::Assembly* apiAssembly() = 0;
    virtual Watchdog& watchdog() = 0;

protected:
    ~TestableGame() = default;
};

}  // namespace pelko::gametests
