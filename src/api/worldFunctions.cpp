// Pelko.Native's world: the camera, parents and children, names, and the
// scene's restart.
#include "api/NativeFunctions.h"
#include "game/Sprites.h"
#include "game/Texts.h"
#include "gui/MainWindow.h"
#include "mono/toUtf8.h"
#include "world/World.h"

namespace pelko::api {

namespace {

// What the game sees as its screen now.
world::Camera::Size screenSize() {
    // Needs an engine: target() is dereferenced unchecked. The functions below call this only in
    // the branch where camera() was not null. The window's size goes through the camera because
    // the game may have set a logical size that differs from it.
    int width = 0, height = 0;
    target()->window.getSize(&width, &height);
    return target()->world.camera.screenSize({width, height});
}

// Null without an engine. The callers then answer with a neutral value, such as zoom 1 or rotation
// 0, and the setters do nothing.
world::Camera* camera() { return target() == nullptr ? nullptr : &target()->world.camera; }

void getCameraPosition(double* x, double* y) {
    const world::Point at = camera() == nullptr ? world::Point{} : camera()->position(screenSize());
    *x = at.x;
    *y = at.y;
}

// The screen's size goes along with each change of position, zoom or rotation, and is asked for
// anew every time, since the window may have been resized between two calls.
void setCameraPosition(double x, double y) {
    if (camera() != nullptr) camera()->setPosition({x, y}, screenSize());
}

double getCameraZoom() { return camera() == nullptr ? 1.0 : camera()->zoom(); }
void setCameraZoom(double zoom) {
    if (camera() != nullptr) camera()->setZoom(zoom, screenSize());
}

double getCameraRotation() { return camera() == nullptr ? 0.0 : camera()->rotationDegrees(); }
void setCameraRotation(double degrees) {
    if (camera() != nullptr) camera()->setRotationDegrees(degrees, screenSize());
}

// True without an engine, unlike the usual false: with no camera, none has been moved away from
// the window.
MonoBoolean getCameraFollowsWindow() { return camera() == nullptr || camera()->followsWindow(); }

void resetCamera() {
    if (camera() != nullptr) camera()->reset();
}

// Without an engine the point comes back as it went in, here and in worldToScreen, so (12, 34)
// stays (12, 34) both ways and the two remain each other's inverse.
void screenToWorld(double x, double y, double* world_x, double* world_y) {
    const world::Point at = camera() == nullptr ? world::Point{x, y} : camera()->screenToWorld({x, y}, screenSize());
    *world_x = at.x;
    *world_y = at.y;
}

void worldToScreen(double x, double y, double* screen_x, double* screen_y) {
    const world::Point at = camera() == nullptr ? world::Point{x, y} : camera()->worldToScreen({x, y}, screenSize());
    *screen_x = at.x;
    *screen_y = at.y;
}

// Results of the hierarchy's changes, as Transform turns them into
// exceptions.
enum LinkResult : int32_t {
    // These numbers cross to managed code as a plain int32_t, so changing one here means changing
    // it there too.
    done = 0,
    object_gone = 1,
    parent_gone = 2,
    own_ancestor = 3,
    parent_scale_zero = 4,
};

// Both ids are checked before the hierarchy is touched, as it works on slot indices alone and
// would link whoever holds the slot now. The child comes first: with both gone the result is
// object_gone. With `has_parent` false the parent's index and id are ignored and the object is
// detached.
int32_t setParent(uint32_t index, uint64_t id, MonoBoolean has_parent, uint32_t parent_index, uint64_t parent_id) {
    if (liveObject(index, id) == nullptr) return object_gone;
    if (has_parent && liveObject(parent_index, parent_id) == nullptr) return parent_gone;
    switch (target()->world.hierarchy.setParent(index, has_parent ? parent_index : world::Hierarchy::none)) {
        case world::Hierarchy::Refusal::own_ancestor: return own_ancestor;
        case world::Hierarchy::Refusal::parent_not_invertible: return parent_scale_zero;
        case world::Hierarchy::Refusal::none: break;
    }
    return done;
}

// `value` 0, 1, 2: the world position, rotation or scale; 3, 4, 5: the
// same relative to the parent.
int32_t setTransformValue(uint32_t index, uint64_t id, int32_t value, float x, float y, double degrees) {
    // A `value` outside 0 to 5 shares the result object_gone, and is turned away before the cast
    // below could make an invalid enum value of it.
    if (liveObject(index, id) == nullptr || value < 0 || value > 5) return object_gone;
    world::Hierarchy& hierarchy = target()->world.hierarchy;
    // Relies on Hierarchy::Value counting position, rotation, scale from 0. For example 4 gives 4
    // % 3 = 1, the rotation, and being at least 3 it takes the local branch; 1 is the same
    // rotation in world terms.
    const auto which = static_cast<world::Hierarchy::Value>(value % 3);
    if (value >= 3) {
        hierarchy.setLocal(index, which, {x, y}, degrees);
        return done;
    }
    // A world value has to be turned into one relative to the parent, which takes the inverse of
    // the parent's transform; a parent scaled to zero has none, and setWorld returns false. Local
    // values need no inverse, so the branch above can't fail this way.
    return hierarchy.setWorld(index, which, {x, y}, degrees) ? done : parent_scale_zero;
}

MonoBoolean getLocalTransform(uint32_t index, uint64_t id, double* rotation_degrees, game::Vector2* scale,
                              game::Vector2* position) {
    // The three results are written only when this returns true.
    if (liveObject(index, id) == nullptr) return false;
    const game::Transform local = target()->world.hierarchy.localOf(index);
    *rotation_degrees = local.rotation_degrees;
    *scale = local.scale;
    *position = local.position;
    return true;
}

MonoBoolean setObjectName(uint32_t index, uint64_t id, MonoString* name) {
    if (liveObject(index, id) == nullptr) return false;
    target()->world.names.set(index, Mono::toUtf8(name));
    return true;
}

// A sprite or text placed in screen pixels; false when the slot does not
// hold the live object `id` with one.
MonoBoolean getSpriteScreenSpace(uint32_t index, uint64_t id, MonoBoolean* screen_space) {
    // The same test as the sprite functions make: first the live id, then whether the slot has a
    // sprite at all, before get is called.
    if (liveObject(index, id) == nullptr || !target()->sprites.has(index)) return false;
    *screen_space = target()->sprites.get(index).screen_space;
    return true;
}

MonoBoolean setSpriteScreenSpace(uint32_t index, uint64_t id, MonoBoolean screen_space) {
    if (liveObject(index, id) == nullptr || !target()->sprites.has(index)) return false;
    target()->sprites.setScreenSpace(index, screen_space);
    return true;
}

MonoBoolean setTextScreenSpace(uint32_t index, uint64_t id, MonoBoolean screen_space) {
    if (liveObject(index, id) == nullptr || !target()->texts.has(index)) return false;
    target()->texts.setScreenSpace(index, screen_space);
    return true;
}

// Only raises a flag, so nothing is torn down during the call and the game code that asked runs
// on. Asking again before the flag is read changes nothing.
void requestSceneRestart() {
    if (target() != nullptr) target()->world.restart_requested = true;
}

}  // namespace

// Bound by name, for the engine's thread only; the functions above read and change the world
// without a lock on that ground.
void registerWorldFunctions() {
    add<getCameraPosition>("Pelko.Native::GetCameraPosition");
    add<setCameraPosition>("Pelko.Native::SetCameraPosition");
    add<getCameraZoom>("Pelko.Native::GetCameraZoom");
    add<setCameraZoom>("Pelko.Native::SetCameraZoom");
    add<getCameraRotation>("Pelko.Native::GetCameraRotation");
    add<setCameraRotation>("Pelko.Native::SetCameraRotation");
    add<getCameraFollowsWindow>("Pelko.Native::GetCameraFollowsWindow");
    add<resetCamera>("Pelko.Native::ResetCamera");
    add<screenToWorld>("Pelko.Native::ScreenToWorld");
    add<worldToScreen>("Pelko.Native::WorldToScreen");
    add<setParent>("Pelko.Native::SetParent");
    add<setTransformValue>("Pelko.Native::SetTransformValue");
    add<getLocalTransform>("Pelko.Native::GetLocalTransform");
    add<setObjectName>("Pelko.Native::SetObjectName");
    add<getSpriteScreenSpace>("Pelko.Native::GetSpriteScreenSpace");
    add<setSpriteScreenSpace>("Pelko.Native::SetSpriteScreenSpace");
    add<setTextScreenSpace>("Pelko.Native::SetTextScreenSpace");
    add<requestSceneRestart>("Pelko.Native::RequestSceneRestart");
}

}  // namespace pelko::api
