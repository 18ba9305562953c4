// Gamepads as the game reads them, driven through SDL's virtual joysticks
// in the engine's real window: buttons, axes with their dead zone, rumble
// and pads plugged in and out while the game runs.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "GameplayEnvironment.h"

namespace pelko::test {
namespace {

// A virtual Xbox-like pad: SDL maps its buttons and axes in the game
// controller API's own order.
class VirtualPad {
public:
    // Attaches the device, then opens it, since SDL sets virtual buttons and axes through an open
    // joystick's handle. The EXPECTs record a failure but don't stop the constructor.
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        // Indices 0 to 14 run from SDL_CONTROLLER_BUTTON_A to SDL_CONTROLLER_BUTTON_DPAD_RIGHT; a
        // test that presses a later button needs a larger count.
        desc.nbuttons = 15;
        desc.name = "pelko's virtual pad";
        // SDL hands this pointer back to Rumble as self, so the pad must stay at one address while
        // it is attached.
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<VirtualPad*>(self)->rumbled_low = low;
            static_cast<VirtualPad*>(self)->rumbled_high = high;
            return 0;
        };
        device = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(device, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(device);
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        // The instance ID stays with the device while it is attached, whereas device indices shift
        // as others come and go; unplug() finds the pad by it.
        instance = SDL_JoystickInstanceID(joystick);
    }
    ~VirtualPad() { unplug(); }

    // SDL takes the new value over at its next joystick update, so a test runs a frame before it
    // reads the result. The same holds for axis().
    void button(SDL_GameControllerButton which, bool down) {
        SDL_JoystickSetVirtualButton(joystick, which, down ? 1 : 0);
    }
    void axis(SDL_GameControllerAxis which, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick, which, value); }

    // May be called twice: the null handle makes the destructor's call do nothing after a test has
    // unplugged the pad itself.
    void unplug() {
        if (joystick == nullptr) return;
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        // Detached by its current device index: others may have gone before.
        for (int index = 0; index < SDL_NumJoysticks(); ++index)
            if (SDL_JoystickGetDeviceInstanceID(index) == instance) SDL_JoystickDetachVirtual(index);
    }

    // The strengths of the last Rumble callback, 0 to 65535.
    Uint16 rumbled_low = 0;
    Uint16 rumbled_high = 0;

private:
    int device = -1;
    SDL_JoystickID instance = -1;
    SDL_Joystick* joystick = nullptr;
};

class Gamepads : public ::testing::Test {
protected:
    void SetUp() override {
        ensureWindowOpen();
        // Pads of an earlier test are detached without a frame after them; these frames run before
        // a test first counts the pads.
        frames(2);
    }

    // The slot as text: "none" without a pad, otherwise "named" followed by the buttons released,
    // pressed and down, in that order.
    static std::string state(int slot) {
        return toUtf8(probe<MonoString*(int)>("Pads", "State")(nullptr, slot));
    }
    static int count() { return probe<int()>("Pads", "Count")(nullptr); }
    static float axis(int slot, SDL_GameControllerAxis which) {
        return probe<float(int, int)>("Pads", "Axis")(nullptr, slot, which);
    }
};

TEST_F(Gamepads, ButtonsGoDownAndUpFromOneUpdatedFrameToTheNext) {
    EXPECT_EQ(count(), 0);
    VirtualPad pad;
    frames(2);
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(state(0), "named");

    // Pressed and released last one frame, down lasts as long as the button is held; one frame can
    // release A and press DPadLeft.
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    frames(1);
    EXPECT_EQ(state(0), "named pressed:A down:A");
    frames(1);
    EXPECT_EQ(state(0), "named down:A");
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    frames(1);
    EXPECT_EQ(state(0), "named released:A pressed:DPadLeft down:DPadLeft");
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    frames(1);
    EXPECT_EQ(state(0), "named released:DPadLeft");
    frames(1);
    EXPECT_EQ(state(0), "named");
}

TEST_F(Gamepads, AxesReadMinusOneToOneWithADeadZoneAndTriggersZeroToOne) {
    VirtualPad pad;
    frames(2);
    struct Case {
        SDL_GameControllerAxis axis;
        Sint16 raw;
        float read;
    };
    // The raw value is scaled to the travel first: 16384 / 32767 is about 0.50002, which gives
    // 0.41178. -4900 is 0.1495 of the travel, just inside the dead zone. The trigger at raw 0
    // comes out as half pulled and passes through the same dead zone.
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, 1.0f},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, -1.0f},
        // Within the dead zone (15 % of the travel), at rest.
        {SDL_CONTROLLER_AXIS_LEFTX, 3000, 0.0f},
        {SDL_CONTROLLER_AXIS_LEFTY, -4900, 0.0f},
        // Half way: (0.5 - 0.15) / 0.85 of the rest.
        {SDL_CONTROLLER_AXIS_RIGHTY, 16384, 0.41178f},
        {SDL_CONTROLLER_AXIS_RIGHTX, -16384, -0.41178f},
        // A virtual pad's trigger spans the whole raw range: let go at its
        // bottom, half pulled in the middle.
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, 1.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768, 0.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0, 0.41178f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.axis) + " at " + std::to_string(c.raw));
        pad.axis(c.axis, c.raw);
        frames(1);
        EXPECT_NEAR(axis(0, c.axis), c.read, 1e-4f);
    }
    EXPECT_EQ(axis(0, static_cast<SDL_GameControllerAxis>(17)), 0.0f) << "no such axis";
    EXPECT_EQ(axis(1, SDL_CONTROLLER_AXIS_LEFTX), 0.0f) << "no pad in slot 1";
}

TEST_F(Gamepads, RumbleReachesThePadAtTheStrengthsAsked) {
    VirtualPad pad;
    frames(2);
    // 0.5 of 65535 is 32767.5, rounded up to 32768. No frame runs before the checks, so the
    // strengths must reach the callback during the call.
    EXPECT_TRUE(probe<Mono::Bool(int, float, float, double)>("Pads", "Rumble")(nullptr, 0, 0.5f, 1.0f, 0.2));
    EXPECT_EQ(pad.rumbled_low, 32768);
    EXPECT_EQ(pad.rumbled_high, 65535);
    // Strengths are clamped to 0 to 1: -3 becomes 0 and 7 becomes 65535.
    EXPECT_TRUE(probe<Mono::Bool(int, float, float, double)>("Pads", "Rumble")(nullptr, 0, -3.0f, 7.0f, 0.2));
    EXPECT_EQ(pad.rumbled_low, 0);
    EXPECT_EQ(pad.rumbled_high, 65535);
    EXPECT_FALSE(probe<Mono::Bool(int, float, float, double)>("Pads", "Rumble")(nullptr, 1, 1.0f, 1.0f, 0.2))
        << "no pad in slot 1";
}

TEST_F(Gamepads, APadKeepsItsSlotWhileOthersArePluggedInAndOut) {
    // On the heap, so that reset() can unplug it in the middle of the test.
    auto first = std::make_unique<VirtualPad>();
    frames(2);
    VirtualPad second;
    frames(2);
    ASSERT_EQ(count(), 2);
    second.button(SDL_CONTROLLER_BUTTON_B, true);
    frames(1);
    EXPECT_EQ(state(1), "named pressed:B down:B");

    first.reset();
    frames(2);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(state(0), "none");
    EXPECT_EQ(state(1), "named down:B") << "the second pad moved out of its slot";

    // Slot 0 is free and slot 1 still taken, so the third pad lands in slot 0.
    VirtualPad third;
    frames(2);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(state(0), "named") << "a new pad takes the lowest free slot";
    second.unplug();
    frames(2);
    EXPECT_EQ(state(1), "none");
    EXPECT_EQ(count(), 1);
}

TEST_F(Gamepads, SlotsAreZeroToSevenEachOneObject) {
    EXPECT_TRUE(probe<Mono::Bool()>("Pads", "SameObject")(nullptr));
    // Both ends of the range, then the nearest slot outside each.
    for (const int slot : {0, 7}) EXPECT_EQ(toUtf8(probe<MonoString*(int)>("Pads", "GetOutcome")(nullptr, slot)), "ok");
    for (const int slot : {-1, 8})
        EXPECT_EQ(toUtf8(probe<MonoString*(int)>("Pads", "GetOutcome")(nullptr, slot)),
                  "System.ArgumentOutOfRangeException");
}

}  // namespace
}  // namespace pelko::test
