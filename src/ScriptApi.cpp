// The native half of the game API: every function managed code can call,
// registered in one place. Each is thin: it checks what managed code passes
// (a slot in range and used, holding the object with the id given, so that a
// stale managed object never reaches another's slot), then calls the Engine.
// None lets a C++ exception into managed frames: failures are results, which
// the managed side turns into exceptions of its own types.
#include "ScriptApi.h"

#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include <cmath>
#include <cstdint>
#include <mutex>
#include <string>

#include "Engine.h"
#include "EngineThread.h"
#include "preloadAsset.h"
#include "common/UsefulException.h"
#include "common/describeFailure.h"
#include "common/log.h"
#include "mono/toUtf8.h"

namespace pelko {

namespace {

Engine* the_engine = nullptr;

// The game object in slot `index` if it is the live object `id`, else null.
game::GameObject* liveObject(uint32_t index, uint64_t id) {
    if (the_engine == nullptr) return nullptr;
    game::GameObjectPool& pool = the_engine->game_object_pool;
    if (index >= pool.getCapacity() || !pool.isIndexUsed(index)) return nullptr;
    game::GameObject& object = pool.get(index);
    return object.id == id ? &object : nullptr;
}

// Stores a new managed string in a reference that managed code passed.
void storeString(MonoString** target, const std::string& text) {
    MonoString* string = mono_string_new_len(mono_domain_get(), text.data(), static_cast<uint32_t>(text.size()));
    mono_gc_wbarrier_generic_store(target, reinterpret_cast<MonoObject*>(string));
}

// --- Pelko.Native: game objects ---------------------------------------------

MonoObject* createGameObject(MonoString** failure) {
    if (the_engine == nullptr) {
        storeString(failure, "no engine is running");
        return nullptr;
    }
    try {
        return the_engine->createGameObject().getManagedObject();
    } catch (...) {
        storeString(failure, messageOfCurrentFailure());
        return nullptr;
    }
}

void* bindSlot(MonoObject* managed, uint32_t index, uint64_t id, void** slot_id) {
    game::GameObject* object = liveObject(index, id);
    // Only the object the engine made for this slot, not one made otherwise
    // with the same id and index.
    if (object == nullptr || object->getManagedObject() != managed) return nullptr;
    *slot_id = &object->id;
    return &object->transform;
}

MonoBoolean destroyGameObject(uint32_t index, uint64_t id) {
    if (liveObject(index, id) == nullptr) return false;
    try {
        the_engine->destroyGameObject(index);
        return true;
    } catch (...) {
        return false;
    }
}

// The pool's bitmap of used slots, which managed code reads in place during
// its update pass; null without an engine.
const uint64_t* getUsedSlotFlags() {
    return the_engine == nullptr ? nullptr : the_engine->game_object_pool.getUsedFlags();
}

// --- Pelko.Native: input, time and log -------------------------------------

// Nothing is down and the pointer is at the origin without an engine.
const gui::GameInput* input() { return the_engine == nullptr ? nullptr : &the_engine->main_window.game_input; }

MonoBoolean isKeyDown(int32_t key) { return input() != nullptr && input()->isKeyDown(key); }
MonoBoolean wasKeyPressed(int32_t key) { return input() != nullptr && input()->wasKeyPressed(key); }
MonoBoolean isMouseButtonDown(int32_t button) { return input() != nullptr && input()->isMouseButtonDown(button); }
MonoBoolean wasMouseButtonPressed(int32_t button) {
    return input() != nullptr && input()->wasMouseButtonPressed(button);
}

void getMousePosition(game::Vector2* position) {
    const gui::GameInput::Position at = input() == nullptr ? gui::GameInput::Position{} : input()->mousePosition();
    *position = {at.x, at.y};
}

const game::GameClock& clock() {
    static const game::GameClock stopped;
    return the_engine == nullptr ? stopped : the_engine->game_clock;
}

double getDeltaSeconds() { return clock().delta_seconds; }
double getTotalSeconds() { return clock().total_seconds; }
int64_t getFrameCount() { return clock().frame_count; }

void writeLine(MonoString* line, MonoBoolean to_standard_error) {
    try {
        const std::string text = Mono::toUtf8(line);
        if (to_standard_error) {
            logFailure(text);
        } else {
            logLine(text);
        }
    } catch (...) {
        // A line that can't be written is lost, like one the terminal dropped.
    }
}

// --- Pelko.Native: sprites -------------------------------------------------

// The sprites of the Engine when slot `index` holds the live object `id`
// with a sprite, else null.
game::Sprites* spritesOf(uint32_t index, uint64_t id) {
    if (liveObject(index, id) == nullptr || !the_engine->sprites.has(index)) return nullptr;
    return &the_engine->sprites;
}

MonoBoolean addSprite(uint32_t index, uint64_t id, MonoString** failure) {
    if (liveObject(index, id) == nullptr) return false;
    try {
        the_engine->sprites.add(index);
        return true;
    } catch (...) {
        storeString(failure, messageOfCurrentFailure());
        return false;
    }
}

MonoBoolean getSpriteTexture(uint32_t index, uint64_t id, MonoString** name) {
    game::Sprites* sprites = spritesOf(index, id);
    if (sprites == nullptr) return false;
    if (const resources::Resource* image = sprites->get(index).image) storeString(name, image->name);
    return true;
}

MonoBoolean setSpriteTexture(uint32_t index, uint64_t id, MonoString* name, MonoString** failure) {
    game::Sprites* sprites = spritesOf(index, id);
    if (sprites == nullptr) return false;
    try {
        if (name == nullptr) {
            sprites->clearTexture(index);
        } else {
            sprites->setTexture(index, Mono::toUtf8(name));
        }
        return true;
    } catch (...) {
        storeString(failure, messageOfCurrentFailure());
        return false;
    }
}

MonoBoolean getSpriteSize(uint32_t index, uint64_t id, game::Vector2* size) {
    game::Sprites* sprites = spritesOf(index, id);
    if (sprites == nullptr) return false;
    *size = sprites->get(index).size;
    return true;
}

MonoBoolean setSpriteSize(uint32_t index, uint64_t id, float x, float y) {
    game::Sprites* sprites = spritesOf(index, id);
    if (sprites == nullptr) return false;
    sprites->setSize(index, {x, y});
    return true;
}

MonoBoolean getSpriteVisible(uint32_t index, uint64_t id, MonoBoolean* visible) {
    game::Sprites* sprites = spritesOf(index, id);
    if (sprites == nullptr) return false;
    *visible = sprites->get(index).visible;
    return true;
}

MonoBoolean setSpriteVisible(uint32_t index, uint64_t id, MonoBoolean visible) {
    game::Sprites* sprites = spritesOf(index, id);
    if (sprites == nullptr) return false;
    sprites->setVisible(index, visible != 0);
    return true;
}

// --- Pelko.Native: screen and application ---------------------------------

// Nothing without an engine.
void getScreenSize(int32_t* width, int32_t* height) {
    *width = 0;
    *height = 0;
    if (the_engine != nullptr) the_engine->main_window.getSize(width, height);
}

MonoString* getScreenTitle() {
    const std::string title = the_engine == nullptr ? std::string() : the_engine->main_window.getTitle();
    return mono_string_new_len(mono_domain_get(), title.data(), static_cast<uint32_t>(title.size()));
}

MonoBoolean setScreenTitle(MonoString* title) {
    if (the_engine == nullptr) return false;
    try {
        the_engine->main_window.setTitle(Mono::toUtf8(title));
        return true;
    } catch (...) {
        return false;
    }
}

// Colours cross as one word: R in its lowest byte, A in its highest.
SDL_Color unpackColor(uint32_t rgba) {
    return {static_cast<Uint8>(rgba), static_cast<Uint8>(rgba >> 8), static_cast<Uint8>(rgba >> 16),
            static_cast<Uint8>(rgba >> 24)};
}

uint32_t packColor(SDL_Color color) {
    return uint32_t{color.r} | uint32_t{color.g} << 8 | uint32_t{color.b} << 16 | uint32_t{color.a} << 24;
}

MonoBoolean getSpriteColor(uint32_t index, uint64_t id, uint32_t* rgba) {
    game::Sprites* sprites = spritesOf(index, id);
    if (sprites == nullptr) return false;
    *rgba = packColor(sprites->get(index).color);
    return true;
}

MonoBoolean setSpriteColor(uint32_t index, uint64_t id, uint32_t rgba) {
    game::Sprites* sprites = spritesOf(index, id);
    if (sprites == nullptr) return false;
    sprites->setColor(index, unpackColor(rgba));
    return true;
}

// The source set, or the whole image: x, y, width and height, laid out as
// Pelko.Rect.
MonoBoolean getSpriteSource(uint32_t index, uint64_t id, float* source) {
    game::Sprites* sprites = spritesOf(index, id);
    if (sprites == nullptr) return false;
    const game::Sprite& sprite = sprites->get(index);
    const SDL_Rect rect = sprite.source_set ? sprite.source : SDL_Rect{0, 0, sprite.image_size.x, sprite.image_size.y};
    source[0] = static_cast<float>(rect.x);
    source[1] = static_cast<float>(rect.y);
    source[2] = static_cast<float>(rect.w);
    source[3] = static_cast<float>(rect.h);
    return true;
}

MonoBoolean setSpriteSource(uint32_t index, uint64_t id, float x, float y, float width, float height,
                            MonoString** failure) {
    game::Sprites* sprites = spritesOf(index, id);
    if (sprites == nullptr) return false;
    // Image pixels are whole: the rectangle goes to the nearest ones. What
    // no int holds is outside any image.
    const auto pixel = [](float value) {
        return std::isfinite(value) && std::fabs(value) < 1e9f ? static_cast<int>(std::lround(value)) : INT32_MIN;
    };
    try {
        sprites->setSource(index, {pixel(x), pixel(y), pixel(width), pixel(height)});
        return true;
    } catch (...) {
        storeString(failure, messageOfCurrentFailure());
        return false;
    }
}

// --- Pelko.Native: texts ----------------------------------------------------

game::Texts* textsOf(uint32_t index, uint64_t id) {
    if (liveObject(index, id) == nullptr || !the_engine->texts.has(index)) return nullptr;
    return &the_engine->texts;
}

MonoBoolean addText(uint32_t index, uint64_t id, MonoString** failure) {
    if (liveObject(index, id) == nullptr) return false;
    try {
        the_engine->texts.add(index);
        return true;
    } catch (...) {
        storeString(failure, messageOfCurrentFailure());
        return false;
    }
}

MonoBoolean setText(uint32_t index, uint64_t id, MonoString* text) {
    game::Texts* texts = textsOf(index, id);
    if (texts == nullptr) return false;
    try {
        texts->setText(index, Mono::toUtf8(text));
    } catch (...) {
        // Only memory can run out here; the text stays as it was.
    }
    return true;
}

// `font` null: the default font.
MonoBoolean setTextFont(uint32_t index, uint64_t id, MonoString* font, int32_t font_size, MonoString** failure) {
    game::Texts* texts = textsOf(index, id);
    if (texts == nullptr) return false;
    try {
        texts->setFont(index, font == nullptr ? resources::FontFaces::default_font : Mono::toUtf8(font), font_size);
        return true;
    } catch (...) {
        storeString(failure, messageOfCurrentFailure());
        return false;
    }
}

MonoBoolean setTextColor(uint32_t index, uint64_t id, uint32_t rgba) {
    game::Texts* texts = textsOf(index, id);
    if (texts == nullptr) return false;
    texts->setColor(index, unpackColor(rgba));
    return true;
}

MonoBoolean setTextAlignment(uint32_t index, uint64_t id, int32_t alignment) {
    game::Texts* texts = textsOf(index, id);
    if (texts == nullptr) return false;
    if (alignment < 0 || alignment > 2) alignment = 0;
    texts->setAlignment(index, static_cast<game::TextAlignment>(alignment));
    return true;
}

// --- Pelko.Native: audio and assets ------------------------------------------

// Runs `action` on the engine's audio; false with the reason in `failure`.
template <typename Action>
MonoBoolean withAudio(MonoString** failure, Action&& action) {
    if (the_engine == nullptr) {
        storeString(failure, "no engine is running");
        return false;
    }
    try {
        action(the_engine->audio);
        return true;
    } catch (...) {
        storeString(failure, messageOfCurrentFailure());
        return false;
    }
}

MonoBoolean playSound(MonoString* name, float volume, MonoString** failure) {
    return withAudio(failure, [&](audio::Audio& audio) { audio.play(Mono::toUtf8(name), volume); });
}

MonoBoolean playMusic(MonoString* name, MonoBoolean loop, MonoString** failure) {
    return withAudio(failure, [&](audio::Audio& audio) { audio.playMusic(Mono::toUtf8(name), loop != 0); });
}

void stopMusic() {
    if (the_engine != nullptr) the_engine->audio.stopMusic();
}

MonoBoolean setVolume(float volume, MonoString** failure) {
    return withAudio(failure, [&](audio::Audio& audio) { audio.setVolume(volume); });
}

float getVolume() { return the_engine == nullptr ? 1.0f : the_engine->audio.getVolume(); }

MonoBoolean preload(MonoString* name, MonoString** failure) {
    if (the_engine == nullptr) {
        storeString(failure, "no engine is running");
        return false;
    }
    try {
        preloadAsset(*the_engine, Mono::toUtf8(name));
        return true;
    } catch (...) {
        storeString(failure, messageOfCurrentFailure());
        return false;
    }
}

void quit() {
    if (the_engine != nullptr) the_engine->quit();
}

// --- Pelko.Native: the engine's thread -------------------------------------

MonoBoolean isEngineThread() { return EngineThread::isCurrent(); }
// Its guard does the work: it raises the refusal on other threads.
void requireEngineThread() {}

// Every native function belongs to the engine's thread: called on another it
// raises InvalidOperationException in its caller and does nothing.
template <auto function>
void add(const char* name) {
    mono_add_internal_call(name, reinterpret_cast<const void*>(&EngineThread::Guarded<function>::call));
}

// For the few that touch nothing of the engine's and serve every thread.
template <auto function>
void addForEveryThread(const char* name) {
    mono_add_internal_call(name, reinterpret_cast<const void*>(function));
}

void registerFunctions() {
    add<createGameObject>("Pelko.Native::CreateGameObject");
    add<bindSlot>("Pelko.Native::BindSlot");
    add<destroyGameObject>("Pelko.Native::DestroyGameObject");
    add<getUsedSlotFlags>("Pelko.Native::GetUsedSlotFlags");
    add<isKeyDown>("Pelko.Native::IsKeyDown");
    add<wasKeyPressed>("Pelko.Native::WasKeyPressed");
    add<isMouseButtonDown>("Pelko.Native::IsMouseButtonDown");
    add<wasMouseButtonPressed>("Pelko.Native::WasMouseButtonPressed");
    add<getMousePosition>("Pelko.Native::GetMousePosition");
    add<getDeltaSeconds>("Pelko.Native::GetDeltaSeconds");
    add<getTotalSeconds>("Pelko.Native::GetTotalSeconds");
    add<getFrameCount>("Pelko.Native::GetFrameCount");
    // A line is written whole whichever thread writes it.
    addForEveryThread<writeLine>("Pelko.Native::WriteLine");
    addForEveryThread<isEngineThread>("Pelko.Native::IsEngineThread");
    add<requireEngineThread>("Pelko.Native::RequireEngineThread");
    add<addSprite>("Pelko.Native::AddSprite");
    add<getSpriteTexture>("Pelko.Native::GetSpriteTexture");
    add<setSpriteTexture>("Pelko.Native::SetSpriteTexture");
    add<getSpriteSize>("Pelko.Native::GetSpriteSize");
    add<setSpriteSize>("Pelko.Native::SetSpriteSize");
    add<getSpriteVisible>("Pelko.Native::GetSpriteVisible");
    add<setSpriteVisible>("Pelko.Native::SetSpriteVisible");
    add<getScreenSize>("Pelko.Native::GetScreenSize");
    add<getScreenTitle>("Pelko.Native::GetScreenTitle");
    add<setScreenTitle>("Pelko.Native::SetScreenTitle");
    add<quit>("Pelko.Native::Quit");
    add<getSpriteColor>("Pelko.Native::GetSpriteColor");
    add<setSpriteColor>("Pelko.Native::SetSpriteColor");
    add<getSpriteSource>("Pelko.Native::GetSpriteSource");
    add<setSpriteSource>("Pelko.Native::SetSpriteSource");
    add<addText>("Pelko.Native::AddText");
    add<setText>("Pelko.Native::SetText");
    add<setTextFont>("Pelko.Native::SetTextFont");
    add<setTextColor>("Pelko.Native::SetTextColor");
    add<setTextAlignment>("Pelko.Native::SetTextAlignment");
    add<playSound>("Pelko.Native::PlaySound");
    add<playMusic>("Pelko.Native::PlayMusic");
    add<stopMusic>("Pelko.Native::StopMusic");
    add<setVolume>("Pelko.Native::SetVolume");
    add<getVolume>("Pelko.Native::GetVolume");
    add<preload>("Pelko.Native::Preload");
}

}  // namespace

ScriptApi::ScriptApi(Engine& engine) {
    // The runtime keeps registrations for the whole process.
    static std::once_flag registered;
    std::call_once(registered, registerFunctions);
    EngineThread::claim();
    the_engine = &engine;
}

ScriptApi::~ScriptApi() { the_engine = nullptr; }

}  // namespace pelko
