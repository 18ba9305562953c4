// Image decoding through Texture: any bytes either become a texture of the
// decoded size, which can then be drawn, or fail with an "IMGException: "
// that leaves SDL's error text cleared. Nothing else may happen: no other
// failure, no crash, no leak. The renderer is SDL's software renderer on a
// small surface, so no display is needed.
//
// libpng prints a line to stderr for every damaged chunk, thousands per
// input, so scripts/fuzz runs this target with -close_fd_mask=2: the
// library's chatter goes nowhere, while libFuzzer and the sanitizers keep
// their own copy of stderr for their reports, and so does fail().
#include <SDL.h>
#include <SDL_image.h>
#include <sanitizer/common_interface_defs.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/SDLException.h"
#include "resources/MemoryStream.h"
#include "resources/textures.h"

namespace {

[[noreturn]] void fail(const std::string& what) {
    // Written where the sanitizers write, which stays open when stderr is
    // closed; the abort then brings libFuzzer's report and the input.
    __sanitizer_report_error_summary(("texture fuzzer: " + what).c_str());
    std::abort();
}

SDL_Renderer* softwareRenderer() {
    static SDL_Surface* const surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA8888);
    static SDL_Renderer* const renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer == nullptr) fail(std::string("no software renderer: ") + SDL_GetError());
    return renderer;
}

// The formats whose damaged files are fuzzed: PNG, pelko's own, and JPEG
// and BMP, the other formats of game art, decoded by libpng, libjpeg-turbo
// and SDL itself. SDL_image 2.6.3's own small parsers for the rest go wrong
// on damaged files whatever stream they read, SDL's own memory stream
// included: GIF's writes through a null pointer, XPM's reads through one,
// XCF's reads uninitialised memory and loses blocks. Bytes that one of
// those formats' probes takes are left out; bytes that no probe takes go
// through, as every non-image must fail cleanly.
bool takenByAnUnfuzzedLoader(const std::vector<char>& image) {
    if (image.empty()) return false;  // SDL makes no stream of nothing
    using Probe = int (*)(SDL_RWops*);
    static constexpr Probe unfuzzed[] = {IMG_isAVIF, IMG_isCUR, IMG_isICO, IMG_isGIF,  IMG_isJXL, IMG_isLBM,
                                         IMG_isPCX,  IMG_isPNM, IMG_isSVG, IMG_isTIF,  IMG_isXCF, IMG_isXPM,
                                         IMG_isXV,   IMG_isWEBP, IMG_isQOI};
    SDL_RWops* rw = SDL_RWFromConstMem(image.data(), static_cast<int>(image.size()));
    if (rw == nullptr) fail(std::string("no memory stream: ") + SDL_GetError());
    bool taken = false;
    for (const Probe probe : unfuzzed) {
        if (probe(rw) != 0) {
            taken = true;
            break;
        }
    }
    SDL_RWclose(rw);
    return taken;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SDL_Renderer* renderer = softwareRenderer();
    // The first byte says how to draw the image, the rest is the image.
    if (size == 0) return 0;
    const float angle = static_cast<float>(static_cast<int>(data[0]) - 128) * 0.1f;
    const bool whole_target = (data[0] & 1) != 0;
    const std::vector<char> image(data + 1, data + size);
    if (takenByAnUnfuzzedLoader(image)) return 0;

    pelko::resources::MemoryStreamRead stream(image.data(), image.size());
    try {
        pelko::resources::Texture texture(stream, image.size(), renderer);
        if (texture.width <= 0 || texture.height <= 0 || !texture.texture) fail("a texture without pixels");
        int width = 0, height = 0;
        SDL_QueryTexture(texture.texture.get(), nullptr, nullptr, &width, &height);
        if (width != texture.width || height != texture.height) fail("a texture whose size is not its own");

        // SDL 2.26's software renderer stretches in 16.16 fixed point and
        // crashes on a source side of 32768 pixels or more (a window's GL
        // renderer refuses such textures when they are made).
        if (texture.width >= 32768 || texture.height >= 32768) return 0;
        pelko::resources::SDL_RenderCopyExF_Params params;
        if (!whole_target) params.dstrect = SDL_FRect{8.0f, 8.0f, 24.0f, 24.0f};
        params.angle = angle;
        texture.render(params);
    } catch (const pelko::gui::IMGException_& failure) {
        if (!std::string_view(failure.what()).starts_with("IMGException: "))
            fail(std::string("an image failure without its prefix: ") + failure.what());
        if (*SDL_GetError() != '\0') fail(std::string("a stale SDL error text: ") + SDL_GetError());
    } catch (const std::exception& failure) {
        fail(std::string("a failure other than an image failure: ") + failure.what());
    }
    return 0;
}
