// Pelko.Native's debug lines, for this frame's drawing.
#include "api/NativeFunctions.h"
#include "game/Gizmos.h"

namespace pelko::api {

namespace {

// Nothing is drawn without an engine, or with the debug lines turned off.
game::Gizmos* gizmos() {
    if (target() == nullptr || !target()->gizmos.isEnabled()) return nullptr;
    return &target()->gizmos;
}

MonoBoolean areGizmosEnabled() { return gizmos() != nullptr; }

void drawGizmoLine(float from_x, float from_y, float to_x, float to_y, uint32_t rgba) {
    if (game::Gizmos* lines = gizmos()) lines->line({from_x, from_y}, {to_x, to_y}, unpackColor(rgba));
}

void drawGizmoCircle(float x, float y, float radius, uint32_t rgba) {
    if (game::Gizmos* lines = gizmos()) lines->circle({x, y}, radius, unpackColor(rgba));
}

}  // namespace

void registerGizmoFunctions() {
    add<areGizmosEnabled>("Pelko.Native::AreGizmosEnabled");
    add<drawGizmoLine>("Pelko.Native::DrawGizmoLine");
    add<drawGizmoCircle>("Pelko.Native::DrawGizmoCircle");
}

}  // namespace pelko::api
