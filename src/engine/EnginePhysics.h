#pragma once

namespace pelko {

class Engine;

// The managed FixedUpdate pass and contact dispatch of the game's code,
// bound beside the update pass and forgotten with it.
void bindPhysicsPasses(Engine& engine);
void unbindPhysicsPasses(Engine& engine);
// One frame of physics, run by the update pass before the game's Update.
void advancePhysics(Engine& engine, double delta_seconds);

}  // namespace pelko
