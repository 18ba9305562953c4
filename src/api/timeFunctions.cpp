// Pelko.Native's clock settings: how fast game time runs.
#include "api/NativeFunctions.h"
#include "game/GameClock.h"

namespace pelko::api {

namespace {

double getTimeScale() { return target() == nullptr ? 1.0 : target()->clock.scale; }

// Checked by the managed side: finite and not negative.
void setTimeScale(double scale) {
    if (target() != nullptr) target()->clock.scale = scale;
}

double getUnscaledDeltaSeconds() { return target() == nullptr ? 0.0 : target()->clock.unscaled_delta_seconds; }

}  // namespace

void registerTimeFunctions() {
    add<getTimeScale>("Pelko.Native::GetTimeScale");
    add<setTimeScale>("Pelko.Native::SetTimeScale");
    add<getUnscaledDeltaSeconds>("Pelko.Native::GetUnscaledDeltaSeconds");
}

}  // namespace pelko::api
