// Pelko.Native's sounds, music and asset preloading.
#include "api/NativeFunctions.h"
#include "audio/Audio.h"
#include "common/describeFailure.h"
#include "mono/toUtf8.h"

namespace pelko::api {

namespace {

// Runs `action` on the target; false with the reason in `failure`.
template <typename Action>
MonoBoolean withTarget(MonoString** failure, Action&& action) {
    // Checked before the try, so `action` can rely on a target and take it by reference.
    if (target() == nullptr) {
        storeString(failure, "no engine is running");
        return false;
    }
    // The callers convert the managed name inside `action`, not before it, so that a conversion
    // that throws also ends here as a reported failure.
    try {
        action(*target());
        return true;
    } catch (...) {
        storeString(failure, messageOfCurrentFailure());
        return false;
    }
}

MonoBoolean playSound(MonoString* name, float volume, MonoString** failure) {
    return withTarget(failure, [&](ApiTarget& game) { game.audio.play(Mono::toUtf8(name), volume); });
}

MonoBoolean playMusic(MonoString* name, MonoBoolean loop, MonoString** failure) {
    return withTarget(failure, [&](ApiTarget& game) { game.audio.playMusic(Mono::toUtf8(name), loop != 0); });
}

// Has no `failure` to fill: without an engine there is no music to stop, and the call does
// nothing.
void stopMusic() {
    if (target() != nullptr) target()->audio.stopMusic();
}

MonoBoolean setVolume(float volume, MonoString** failure) {
    return withTarget(failure, [&](ApiTarget& game) { game.audio.setVolume(volume); });
}

// Full volume stands in without an engine, while setVolume reports that case as a failure.
float getVolume() { return target() == nullptr ? 1.0f : target()->audio.getVolume(); }

// Goes through the actions, not the audio part, since the name may also be an image or a font.
MonoBoolean preload(MonoString* name, MonoString** failure) {
    return withTarget(failure, [&](ApiTarget& game) { game.actions.preload(Mono::toUtf8(name)); });
}

}  // namespace

// Mono finds an internal call by these exact names, so renaming a managed method means changing
// its string here too.
void registerAudioFunctions() {
    add<playSound>("Pelko.Native::PlaySound");
    add<playMusic>("Pelko.Native::PlayMusic");
    add<stopMusic>("Pelko.Native::StopMusic");
    add<setVolume>("Pelko.Native::SetVolume");
    add<getVolume>("Pelko.Native::GetVolume");
    add<preload>("Pelko.Native::Preload");
}

}  // namespace pelko::api
