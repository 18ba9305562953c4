/*
 * Runs physics scenes built in managed code and checks them from C++. Small helpers call methods
 * of the managed PhysicsTests.Scenes class and name game objects by string; step() then drives the
 * engine frame by frame, and the tests read positions, body counts and a text log that managed
 * callbacks fill. The Physics fixture empties the world before and after a test, because the
 * engine and the log are shared by them all. Tables of spatial queries and refused arguments are
 * compared as whole text. Coordinates are pixels, with y growing downwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mono/ManagedException.h"
#include "mono/ManagedTestSupport.h"
#include "mono/mono.h"
#include "support/EngineHost.h"

namespace pelko::test {
namespace {

const RegisterEngineSetup setup({.fixtures = "PhysicsFixtures.dll"});

// Seconds in one frame, which the tests also count on as the length of one fixed physics step.
constexpr double frame = 1.0 / 60.0;

// A function and not a namespace-scope constant, because the fixture assembly isn't loaded yet
// when such constants are initialised.
MonoClass* scenes() { return fixtures().getClass("PhysicsTests", "Scenes"); }

MonoString* text(const std::string& value) { return newString(mono_domain_get(), value); }

// Taking the log also empties it, so a second call returns only what was written since the first.
// The handle is a function-local static: it is looked up once, on the first call, when the runtime
// is already up.
std::string takeLog() {
    static const Mono::Method<MonoString*()> take(fixtures().getClass("PhysicsTests", "Log"), "Take");
    return toUtf8(take(nullptr));
}

// The position is the centre: a box at y 500 with height 20 has its top at 490. The null first
// argument stands for no object, as the managed method is static.
void box(const std::string& name, float x, float y, float width, float height) {
    static const Mono::Method<void(MonoString*, float, float, float, float)> make(scenes(), "Box");
    make(nullptr, text(name), x, y, width, height);
}

void trigger(const std::string& name, float x, float y, float width, float height) {
    static const Mono::Method<void(MonoString*, float, float, float, float)> make(scenes(), "Trigger");
    make(nullptr, text(name), x, y, width, height);
}

// Serves as a standing target for queries, whereas ball() makes the round body that tests set in
// motion.
void circle(const std::string& name, float x, float y, float radius) {
    static const Mono::Method<void(MonoString*, float, float, float)> make(scenes(), "Circle");
    make(nullptr, text(name), x, y, radius);
}

void ball(const std::string& name, float x, float y, float radius) {
    static const Mono::Method<void(MonoString*, float, float, float)> make(scenes(), "Ball");
    make(nullptr, text(name), x, y, radius);
}

void attach(const std::string& name, const std::string& component) {
    static const Mono::Method<void(MonoString*, MonoString*)> add(scenes(), "Attach");
    add(nullptr, text(name), text(component));
}

// The handle isn't static here, since a static one would stay bound to the method name of the
// first call.
void call(const char* method, const std::string& name) {
    const Mono::Method<void(MonoString*)> named(scenes(), method);
    named(nullptr, text(name));
}

float number(const char* method, const std::string& name) {
    const Mono::Method<float(MonoString*)> named(scenes(), method);
    return named(nullptr, text(name));
}

void setGravity(float x, float y) {
    static const Mono::Method<void(float, float)> set(scenes(), "SetGravity");
    set(nullptr, x, y);
}

void setVelocity(const std::string& name, float x, float y) {
    static const Mono::Method<void(MonoString*, float, float)> set(scenes(), "SetVelocity");
    set(nullptr, text(name), x, y);
}

void moveTo(const std::string& name, float x, float y) {
    static const Mono::Method<void(MonoString*, float, float)> move(scenes(), "MoveTo");
    move(nullptr, text(name), x, y);
}

bool isGone(const std::string& name) {
    static const Mono::Method<Mono::Bool(MonoString*)> gone(scenes(), "IsGone");
    return static_cast<bool>(gone(nullptr, text(name)));
}

// Passes the same elapsed time for each frame. How many physics steps that makes is up to the
// engine: half a frame may make none, and two and a half make two.
void step(int frames, double seconds = frame) {
    for (int i = 0; i < frames; ++i) engine().updateGameObjects(seconds);
}

// Cleaning up on both sides keeps a test that stopped halfway from leaking bodies or log text into
// the next one. Derived fixtures that override SetUp must call this one first.
class Physics : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        static const Mono::Method<void()> clear(scenes(), "Reset");
        clear(nullptr);
        // Exits that the destruction reported, and any time left over.
        step(1);
        // Taken after the step, because that step can still write exit messages.
        takeLog();
        // A failed ASSERT leaves only this function, but gtest skips the test body when SetUp has
        // a fatal failure, so no test starts in a world with leftover bodies.
        ASSERT_EQ(engine().physics.bodyCount(), 0u);
    }
};

// The ball should rest at 500 - 10 - 10 = 480: the floor's centre, less half its height, less the
// radius. Falling 380 pixels at 980 pixels per second squared takes about 0.9 seconds, so 300
// frames, or 5 seconds, leave ample time to settle.
TEST_F(Physics, BallFallingOntoAFloorComesToRestAtItsRadiusAboveTheFloorsTop) {
    setGravity(0.0f, 980.0f);
    box("floor", 400.0f, 500.0f, 800.0f, 20.0f);
    ball("ball", 400.0f, 100.0f, 10.0f);
    step(300);
    // The floor's top is at 490. Box2D keeps a skin of a fraction of a pixel
    // between resting shapes.
    EXPECT_NEAR(number("Y", "ball"), 480.0f, 1.0f);
    EXPECT_NEAR(number("X", "ball"), 400.0f, 0.01f);
    EXPECT_LT(number("SpeedOf", "ball"), 1.0f);
    // The floor stayed where it was.
    EXPECT_EQ(number("Y", "floor"), 500.0f);
}

// The zone covers y 280 to 320, so the ball enters with its centre near 270 and is out near 330.
// Both happen well within the 60 frames. In the expected log the zone is told before the ball, on
// entering and on leaving.
TEST_F(Physics, TriggerSeesEnterAndExitAndGivesNoCollision) {
    setGravity(0.0f, 980.0f);
    trigger("zone", 400.0f, 300.0f, 200.0f, 40.0f);
    ball("ball", 400.0f, 200.0f, 10.0f);
    attach("zone", "ContactLog");
    attach("ball", "ContactLog");
    setVelocity("ball", 0.0f, 300.0f);
    step(60);
    EXPECT_GT(number("Y", "ball"), 400.0f) << "the ball went through the trigger";
    EXPECT_EQ(takeLog(),
              "zone:trigger-enter:ball ball:trigger-enter:zone zone:trigger-exit:ball ball:trigger-exit:zone");
}

// The wall's left side is at 290, so the ball touches it with its centre at 280, after 180 pixels
// or 0.3 seconds. The rest of the second lets it bounce away, which is what produces the exit
// messages.
TEST_F(Physics, CollisionsReportEnterAndExitToBothSides) {
    box("wall", 300.0f, 100.0f, 20.0f, 200.0f);
    ball("ball", 100.0f, 100.0f, 10.0f);
    attach("wall", "ContactLog");
    attach("ball", "ContactLog");
    call("MakeBouncy", "ball");
    setVelocity("ball", 600.0f, 0.0f);
    step(60);
    EXPECT_LT(number("X", "ball"), 280.0f);
    EXPECT_EQ(takeLog(),
              "wall:collision-enter:ball ball:collision-enter:wall wall:collision-exit:ball ball:collision-exit:wall");
}

// The ball falls 80 pixels in about 0.4 seconds and is destroyed from inside its own collision
// callback, while contacts are still being reported. The floor must hear of both the arrival and
// the departure, and only the floor's body may remain.
TEST_F(Physics, CallbackDestroysItsOwnObjectSafely) {
    setGravity(0.0f, 980.0f);
    box("floor", 400.0f, 500.0f, 800.0f, 20.0f);
    ball("ball", 400.0f, 400.0f, 10.0f);
    attach("floor", "ContactLog");
    attach("ball", "DestroyOnHit");
    step(60);
    EXPECT_TRUE(isGone("ball"));
    EXPECT_EQ(engine().physics.bodyCount(), 1u);
    // The floor heard the ball arrive and, as it went, leave.
    EXPECT_EQ(takeLog(), "floor:collision-enter:ball destroying-self destroyed:True floor:collision-exit:ball");
    // A new body in the freed slot falls as any other.
    ball("second", 400.0f, 400.0f, 10.0f);
    step(60);
    EXPECT_NEAR(number("Y", "second"), 480.0f, 1.0f);
}

TEST_F(Physics, ResizingATouchingColliderKeepsItsContacts) {
    setGravity(0.0f, 980.0f);
    box("floor", 400.0f, 500.0f, 800.0f, 20.0f);
    ball("ball", 400.0f, 470.0f, 10.0f);
    attach("ball", "ContactLog");
    step(60);
    EXPECT_EQ(takeLog(), "ball:collision-enter:floor");
    static const Mono::Method<void(MonoString*, float, float)> resize(scenes(), "Resize");
    // Wider and thicker downwards: the top stays at 490.
    resize(nullptr, text("floor"), 900.0f, 40.0f);
    // Between the resize and this move the floor's top is at 500 - 20 = 480, inside the ball. No
    // frame runs in between, so the simulation only steps with the top back at 490.
    moveTo("floor", 400.0f, 510.0f);
    step(60);
    EXPECT_EQ(takeLog(), "") << "no contact ended or began";
    EXPECT_NEAR(number("Y", "ball"), 480.0f, 1.0f);
}

// The count drops without a frame in between, and the ray runs straight through the wall's old
// place, so a body still known to queries would be hit.
TEST_F(Physics, DestroyingAnObjectRemovesItsBody) {
    box("wall", 300.0f, 100.0f, 20.0f, 200.0f);
    EXPECT_EQ(engine().physics.bodyCount(), 1u);
    call("Destroy", "wall");
    EXPECT_EQ(engine().physics.bodyCount(), 0u);
    static const Mono::Method<MonoString*(float, float, float, float, float)> ray(scenes(), "Ray");
    EXPECT_EQ(toUtf8(ray(nullptr, 0.0f, 100.0f, 1.0f, 0.0f, 1000.0f)), "none");
}

// A ball 10 pixels across at 6000 pixels per second moves 100 pixels a step,
// far more than the wall is thick. Against a moving wall only a Continuous
// ball is checked along its way.
struct ThinWallCase {
    bool continuous;
    // Whether the ball is expected to end on the near side of the wall.
    bool stopped;
};

class ThinWall : public Physics, public ::testing::WithParamInterface<ThinWallCase> {};

// The wall covers x 398 to 402. Twenty steps of 100 pixels would carry an unhindered ball far
// beyond it, so a final x under 400 means that the wall stopped it.
TEST_P(ThinWall, OnlyAContinuousBodyIsStoppedByAThinMovingWall) {
    box("wall", 400.0f, 100.0f, 4.0f, 200.0f);
    call("MakeHeavyFloating", "wall");
    ball("ball", 100.0f, 100.0f, 5.0f);
    static const Mono::Method<void(MonoString*, Mono::Bool)> set_continuous(scenes(), "SetContinuous");
    set_continuous(nullptr, text("ball"), Mono::Bool(GetParam().continuous));
    setVelocity("ball", 6000.0f, 0.0f);
    step(20);
    EXPECT_EQ(number("X", "ball") < 400.0f, GetParam().stopped) << "ball at x " << number("X", "ball");
}

INSTANTIATE_TEST_SUITE_P(Physics, ThinWall, ::testing::Values(ThinWallCase{true, true}, ThinWallCase{false, false}));

// At 12000 pixels per second the ball moves 200 pixels a step towards a wall 2 pixels thick.
// Unlike the moving wall above, a static one must stop it without SetContinuous.
TEST_F(Physics, FastBodyDoesNotPassThroughAThinStaticWall) {
    box("wall", 400.0f, 100.0f, 2.0f, 200.0f);
    ball("ball", 100.0f, 100.0f, 5.0f);
    setVelocity("ball", 12000.0f, 0.0f);
    step(20);
    EXPECT_LT(number("X", "ball"), 400.0f);
}

// The velocity must survive the move: 60 steps of one pixel lead from 500 to 560, which is drawn
// as 559. An unchanged y shows that the jump added no motion of its own.
TEST_F(Physics, SettingTheTransformMovesTheBody) {
    ball("ball", 100.0f, 100.0f, 10.0f);
    setVelocity("ball", 60.0f, 0.0f);
    step(1);
    moveTo("ball", 500.0f, 300.0f);
    step(60);
    // A second at 60 pixels per second from where it was put, less the one
    // step that interpolation shows it behind.
    EXPECT_NEAR(number("X", "ball"), 559.0f, 0.1f);
    EXPECT_NEAR(number("Y", "ball"), 300.0f, 0.01f);
}

// No frame runs between the move and the queries, so the collider must follow its transform at
// once, and must be gone from the old place as well.
TEST_F(Physics, MovedStaticColliderIsFoundWhereItWasPut) {
    box("crate", 100.0f, 100.0f, 50.0f, 50.0f);
    moveTo("crate", 100.0f, 400.0f);
    static const Mono::Method<MonoString*(float, float)> point(scenes(), "Point");
    EXPECT_EQ(toUtf8(point(nullptr, 100.0f, 100.0f)), "[]");
    EXPECT_EQ(toUtf8(point(nullptr, 100.0f, 400.0f)), "[crate]");
}

TEST_F(Physics, TransformsAreInterpolatedBetweenStepsAtAnyFrameRate) {
    ball("ball", 100.0f, 100.0f, 10.0f);
    setVelocity("ball", 600.0f, 0.0f);
    // Two frames per step: each frame moves the drawn ball by half a step.
    std::vector<float> xs;
    for (int i = 0; i < 12; ++i) {
        step(1, frame / 2.0);
        xs.push_back(number("X", "ball"));
    }
    // Half of 1/60 second at 600 pixels per second is 5 pixels. The first difference is left out:
    // the second frame completes the first step, but drawing lags one step behind, so the ball
    // only starts to move on screen in the third frame.
    for (size_t i = 2; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 5.0f, 0.01f) << "frame " << i;
}

TEST_F(Physics, FixedUpdateRunsOncePerStepAfterStartWithACapOnSlowFrames) {
    ball("ball", 100.0f, 100.0f, 10.0f);
    attach("ball", "FixedCounter");
    const Mono::Method<int()> calls(fixtures().getClass("PhysicsTests", "Scenes"), "FixedCalls");
    // Two and a half frames of time give two steps and keep half a step. The logged 0 is the
    // number of fixed updates seen by Start, so Start came before the first of them.
    step(1, 2.5 * frame);
    EXPECT_EQ(takeLog(), "start-before:0");
    EXPECT_EQ(calls(nullptr), 2);
    // The half step left over makes a third with the next half.
    step(1, 0.5 * frame);
    EXPECT_EQ(calls(nullptr), 3);
    // A frame of a whole second takes no more than 8 steps, and lets the
    // rest go.
    step(1, 1.0);
    EXPECT_EQ(calls(nullptr), 11);
    // Had the rest of that second been kept, about 52 steps would still be due and the count would
    // rise here. It stays at 3 + 8 = 11.
    step(1, 0.5 * frame);
    EXPECT_EQ(calls(nullptr), 11);
}

// The ball has 10 pixels to fall and lands after about 9 frames, so the exception leaves step()
// well before its 30 frames are over.
TEST_F(Physics, FailingCallbackIsReportedWithItsLine) {
    setGravity(0.0f, 980.0f);
    box("floor", 400.0f, 500.0f, 800.0f, 20.0f);
    ball("ball", 400.0f, 470.0f, 10.0f);
    attach("ball", "ThrowOnHit");
    std::string description;
    try {
        step(30);
    } catch (const Mono::ManagedException_& failure) {
        description = failure.description;
    }
    // If nothing was thrown, the description is still empty and this check fails, so the try block
    // needs no failure of its own.
    EXPECT_TRUE(description.starts_with("System.InvalidOperationException: a callback failed")) << description;
    EXPECT_NE(description.find("at PhysicsTests.ThrowOnHit.OnCollisionEnter2D"), std::string::npos) << description;
    // The text stops at the colon before the line number, so edits that shift lines in the fixture
    // source don't break the test.
    EXPECT_NE(description.find(" in tests/physics/fixtures/PhysicsFixtures.cs:"), std::string::npos) << description;
    // The world goes on after it.
    step(5);
}

TEST_F(Physics, RestingAndMovingBodiesAllocateNoManagedMemoryPerFrame) {
    static const Mono::Method<void()> build(scenes(), "RestingAndMoving");
    static const Mono::Method<long long()> allocated(scenes(), "AllocatedBytes");
    static const Mono::Method<long long()> thousand(scenes(), "CountedBytesOfAThousand");
    // The count sees what is allocated.
    ASSERT_GE(thousand(nullptr), 1000);
    build(nullptr);
    // Five seconds for bodies to settle and for first-time allocations to happen outside the
    // measured span.
    step(300);
    takeLog();
    // Read after takeLog(), whose managed string would otherwise count. For the same reason the
    // second reading comes before the log is taken again.
    const long long before = allocated(nullptr);
    step(600);
    EXPECT_EQ(allocated(nullptr) - before, 0) << "bytes over 600 frames";
    EXPECT_EQ(takeLog(), "") << "no contact began while resting";
    EXPECT_NEAR(number("Y", "ball7"), 568.0f, 1.5f);
    // The bound is 540. It shows that the measured world really was moving and that the zero
    // wasn't won by a simulation at a standstill.
    EXPECT_GT(number("X", "mover3"), 120.0f + 30.0f * 14.0f);
}

// --- Queries ---------------------------------------------------------------

struct QueryCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table can't capture anything. They run in
    // the test body, when the runtime and the scene exist, not when the table is initialised.
    std::string (*run)();
    const char* expected;
};

// Gives the nearest hit as text with name, point, normal and distance, or "none". The direction
// may have any length but zero; the distance is in pixels whatever that length is.
std::string ray(float x, float y, float dx, float dy, float distance) {
    static const Mono::Method<MonoString*(float, float, float, float, float)> cast(scenes(), "Ray");
    return toUtf8(cast(nullptr, x, y, dx, dy, distance));
}

// Overlap queries give the names found as a bracketed list, so "[]" means that nothing was there.
std::string point(float x, float y) {
    static const Mono::Method<MonoString*(float, float)> at(scenes(), "Point");
    return toUtf8(at(nullptr, x, y));
}

std::string circleAt(float x, float y, float radius) {
    static const Mono::Method<MonoString*(float, float, float)> at(scenes(), "CircleAt");
    return toUtf8(at(nullptr, x, y, radius));
}

std::string boxAt(float x, float y, float width, float height) {
    static const Mono::Method<MonoString*(float, float, float, float)> at(scenes(), "BoxAt");
    return toUtf8(at(nullptr, x, y, width, height));
}

// The setting outlives the call. Cases that expect triggers to be ignored don't switch it off
// themselves, so they rely on finding it off at the start.
void hitTriggers(bool hit) {
    static const Mono::Method<void(Mono::Bool)> set(scenes(), "HitTriggers");
    set(nullptr, Mono::Bool(hit));
}

class Queries : public Physics, public ::testing::WithParamInterface<QueryCase> {
protected:
    // A box, a circle and a trigger in a row along y = 100.
    void SetUp() override {
        // The base must run first: its reset clears the world and would take these three shapes
        // with it.
        Physics::SetUp();
        box("box", 100.0f, 100.0f, 50.0f, 50.0f);
        circle("circle", 300.0f, 100.0f, 25.0f);
        trigger("trigger", 500.0f, 100.0f, 50.0f, 50.0f);
    }
};

TEST_P(Queries, FindWhatIsThere) { EXPECT_EQ(GetParam().run(), GetParam().expected) << GetParam().what; }

// The box covers x 75 to 125, the circle 275 to 325 and the trigger 475 to 525. From x 200 the box
// and the circle are both 75 pixels away, so radius 80 reaches both and 70 neither. Point
// (322,122) lies in the square around the circle, but is about 31 pixels from its centre, more
// than the radius of 25.
const QueryCase query_cases[] = {
    {"ray to the right hits the box's left side", [] { return ray(0, 100, 1, 0, 1000); },
     "box at (75,100) normal (-1,0) distance 75"},
    {"the direction's length doesn't matter", [] { return ray(0, 100, 40, 0, 1000); },
     "box at (75,100) normal (-1,0) distance 75"},
    {"ray from between hits the circle", [] { return ray(200, 100, 1, 0, 1000); },
     "circle at (275,100) normal (-1,0) distance 75"},
    {"ray to the left hits the box's right side", [] { return ray(200, 100, -1, 0, 1000); },
     "box at (125,100) normal (1,0) distance 75"},
    {"ray downwards onto the circle's top", [] { return ray(300, 0, 0, 1, 1000); },
     "circle at (300,75) normal (0,-1) distance 75"},
    {"ray too short", [] { return ray(200, 100, 1, 0, 50); }, "none"},
    {"ray of distance 0", [] { return ray(200, 100, 1, 0, 0); }, "none"},
    {"ray past everything", [] { return ray(0, 300, 1, 0, 1000); }, "none"},
    {"ray from inside the box", [] { return ray(100, 100, 0, 1, 1000); }, "none"},
    {"ray ignores the trigger", [] { return ray(400, 100, 1, 0, 1000); }, "none"},
    {"ray hits the trigger when asked",
     [] {
         // The trigger's left side is at 500 - 25 = 475, which is 75 pixels from the ray's start.
         hitTriggers(true);
         return ray(400, 100, 1, 0, 1000);
     },
     "trigger at (475,100) normal (-1,0) distance 75"},
    {"point in the box", [] { return point(100, 100); }, "[box]"},
    {"point in the box's corner", [] { return point(124, 124); }, "[box]"},
    {"point just outside the circle's bounds", [] { return point(322, 122); }, "[]"},
    {"point between", [] { return point(200, 100); }, "[]"},
    {"point in the trigger", [] { return point(500, 100); }, "[]"},
    {"point in the trigger when asked",
     [] {
         hitTriggers(true);
         return point(500, 100);
     },
     "[trigger]"},
    {"circle reaching both", [] { return circleAt(200, 100, 80); }, "[box,circle]"},
    {"circle reaching neither", [] { return circleAt(200, 100, 70); }, "[]"},
    {"circle over the trigger", [] { return circleAt(500, 100, 10); }, "[]"},
    {"box inside the box", [] { return boxAt(100, 100, 10, 10); }, "[box]"},
    {"box across all three", [] { return boxAt(300, 100, 500, 10); }, "[box,circle]"},
    {"box across all three with triggers",
     [] {
         // Centred on 300 and 500 wide, the box covers x 50 to 550 and so touches all three
         // shapes.
         hitTriggers(true);
         return boxAt(300, 100, 500, 10);
     },
     "[box,circle,trigger]"},
    {"box above everything", [] { return boxAt(300, 20, 500, 10); }, "[]"},
};

INSTANTIATE_TEST_SUITE_P(Physics, Queries, ::testing::ValuesIn(query_cases));

// --- Refusals ----------------------------------------------------------------

struct RefusalCase {
    // Passed to the managed Try method to choose the attempt, so it must match a name known there.
    const char* which;
    const char* expected;
};

class Refusals : public Physics, public ::testing::WithParamInterface<RefusalCase> {};

// The managed side answers with two parts around a bar: the exception's type and message, or
// "nothing" if none was thrown, and then whether the state is as before.
TEST_P(Refusals, ClearErrorAndNothingChanged) {
    static const Mono::Method<MonoString*(MonoString*)> attempt(fixtures().getClass("PhysicsTests", "Refusals"),
                                                                "Try");
    EXPECT_EQ(toUtf8(attempt(nullptr, text(GetParam().which))), GetParam().expected) << GetParam().which;
}

// The texts are compared whole, so a reworded managed message has to be changed here too. Numbers
// appear as .NET prints them, such as 1E+30. The size and offset rows above 1000000 test the upper
// limit, and the offset limit holds for negative values as well.
const RefusalCase refusal_cases[] = {
    {"velocity NaN", "ArgumentException: Velocity must have finite parts, not (NaN, 0). | unchanged"},
    {"velocity infinite", "ArgumentException: Velocity must have finite parts, not (0, Infinity). | unchanged"},
    {"angular velocity NaN", "ArgumentException: AngularVelocity must be a finite number, not NaN. | unchanged"},
    {"force NaN", "ArgumentException: force must have finite parts, not (NaN, 1). | unchanged"},
    {"impulse infinite", "ArgumentException: impulse must have finite parts, not (-Infinity, 1). | unchanged"},
    {"torque NaN", "ArgumentException: torque must be a finite number, not NaN. | unchanged"},
    {"gravity scale infinite", "ArgumentException: GravityScale must be a finite number, not Infinity. | unchanged"},
    {"damping negative", "ArgumentException: LinearDamping can't be negative: -1. | unchanged"},
    {"size zero", "ArgumentException: Size must have both parts greater than 0, not (0, 10). | unchanged"},
    {"size NaN", "ArgumentException: Size must have finite parts, not (10, NaN). | unchanged"},
    {"size negative", "ArgumentException: Size must have both parts greater than 0, not (-4, 10). | unchanged"},
    {"offset infinite", "ArgumentException: Offset must have finite parts, not (Infinity, 0). | unchanged"},
    {"radius zero", "ArgumentException: Radius must be greater than 0, not 0. | unchanged"},
    {"size huge",
     "ArgumentException: Size can be at most 1000000 across and down, not (1E+30, 1E+30). | unchanged"},
    {"offset huge", "ArgumentException: Offset can be at most 1000000 either way, not (0, -2000000). | unchanged"},
    {"radius huge", "ArgumentException: Radius can be at most 1000000, not 3000000. | unchanged"},
    // Taken, on a dynamic body, without Box2D stopping the process.
    {"size a sliver", "nothing | unchanged"},
    {"radius negative", "ArgumentException: Radius must be greater than 0, not -2.5. | unchanged"},
    {"density negative", "ArgumentException: Density can't be negative: -1. | unchanged"},
    {"gravity NaN", "ArgumentException: Gravity must have finite parts, not (0, NaN). | unchanged"},
    {"pixels per meter zero", "ArgumentException: PixelsPerMeter must be greater than 0, not 0. | unchanged"},
    {"pixels per meter with bodies",
     "InvalidOperationException: PixelsPerMeter can only change while no game object has a body | unchanged"},
    {"fixed step zero",
     "ArgumentException: FixedDeltaSeconds must be a finite number greater than 0, not 0. | unchanged"},
    {"ray direction zero", "ArgumentException: direction can't be (0, 0). | unchanged"},
    {"ray distance negative", "ArgumentException: distance can't be negative: -1. | unchanged"},
    {"overlap radius zero", "ArgumentException: radius must be greater than 0, not 0. | unchanged"},
    {"second rigidbody", "InvalidOperationException: the game object has a Rigidbody2D already | unchanged"},
    {"velocity from another thread",
     "InvalidOperationException: pelko's API belongs to the game's main thread, which runs the frame loop; this is "
     "another thread | unchanged"},
};

INSTANTIATE_TEST_SUITE_P(Physics, Refusals, ::testing::ValuesIn(refusal_cases));

}  // namespace
}  // namespace pelko::test
