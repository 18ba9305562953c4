// Pelko.Native's texts: a game object's string, font, colour and alignment.
#include "api/NativeFunctions.h"
#include "common/describeFailure.h"
#include "game/Texts.h"
#include "mono/toUtf8.h"
#include "resources/FontFaces.h"

namespace pelko::api {

namespace {

// The texts when slot `index` holds the live object `id` with a text, else null. The setters below
// go through it, so a stale id never changes the text of the slot's next occupant.
game::Texts* textsOf(uint32_t index, uint64_t id) {
    if (liveObject(index, id) == nullptr || !target()->texts.has(index)) return nullptr;
    return &target()->texts;
}

// Works on an object that has no text yet, hence liveObject alone rather than textsOf.
MonoBoolean addText(uint32_t index, uint64_t id, MonoString** failure) {
    if (liveObject(index, id) == nullptr) return false;
    try {
        target()->texts.add(index);
        return true;
    } catch (...) {
        storeString(failure, messageOfCurrentFailure());
        return false;
    }
}

// False means only that the object or its text is gone; a caught failure still gives true.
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
        // The default is put in before the conversion, so toUtf8 never sees a null `font`.
        // `font_size` goes on as given, and anything setFont throws over it reaches the caller
        // through `failure`.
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
    // Only 0, 1 and 2 are cast to TextAlignment; -1 or 3, say, falls back to 0 instead of becoming
    // a value the switch-like users of the enum don't expect.
    if (alignment < 0 || alignment > 2) alignment = 0;
    texts->setAlignment(index, static_cast<game::TextAlignment>(alignment));
    return true;
}

}  // namespace

// Bound by name for the managed side, and for the engine's thread only, as add does it.
void registerTextFunctions() {
    add<addText>("Pelko.Native::AddText");
    add<setText>("Pelko.Native::SetText");
    add<setTextFont>("Pelko.Native::SetTextFont");
    add<setTextColor>("Pelko.Native::SetTextColor");
    add<setTextAlignment>("Pelko.Native::SetTextAlignment");
}

}  // namespace pelko::api
