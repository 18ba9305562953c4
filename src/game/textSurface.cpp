#include "game/textSurface.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/UsefulException.h"
#include "common/pelko_format.h"

namespace pelko::game {

namespace {

[[noreturn]] void throwTtfFailure() {
    PELKO_THROW(UsefulException_, _pelko_format("TTFException: can't render text: %s", 1, TTF_GetError()));
}

[[noreturn]] void refuseWidth(int64_t width, int limit) {
    PELKO_THROW(UsefulException_,
                _pelko_format("can't render a text %li pixels wide: the renderer's textures are at most %i pixels wide",
                              2, static_cast<long>(width), limit));
}

[[noreturn]] void refuseHeight(int64_t height, size_t lines, int limit) {
    PELKO_THROW(UsefulException_,
                _pelko_format("can't render a text %li pixels high (%lu %s): the renderer's textures are at most %i "
                              "pixels high",
                              4, static_cast<long>(height), static_cast<unsigned long>(lines),
                              lines == 1 ? "line" : "lines", limit));
}

size_t codePoints(std::string_view line) {
    // Every byte that does not continue a UTF-8 sequence begins a character.
    return static_cast<size_t>(
        std::count_if(line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Refuses a line wider than the limit. Measuring shapes the whole line, as
// rendering does again, so it is done only for lines long enough to reach
// the limit with glyphs of twice the font's height.
void checkWidth(TTF_Font* font, const std::string& line, int limit) {
    if (static_cast<int64_t>(codePoints(line)) * 2 * TTF_FontHeight(font) <= limit) return;
    int width = 0, height = 0;
    if (TTF_SizeUTF8(font, line.c_str(), &width, &height) != 0) throwTtfFailure();
    if (width > limit) refuseWidth(width, limit);
}

SurfacePtr renderLine(TTF_Font* font, const std::string& line, SDL_Color color, SDL_Point limit) {
    checkWidth(font, line, limit.x);
    // Glyphs the font lacks come out as its missing-glyph box.
    SurfacePtr surface{TTF_RenderUTF8_Blended(font, line.c_str(), color), SDL_FreeSurface};
    if (surface == nullptr) throwTtfFailure();
    // A font whose glyphs are wider than the check above allows.
    if (surface->w > limit.x) refuseWidth(surface->w, limit.x);
    return surface;
}

}  // namespace

SurfacePtr renderTextSurface(TTF_Font* font, const std::string& text, SDL_Color color, float anchor,
                             SDL_Point limit) {
    const int font_height = TTF_FontHeight(font);
    if (text.find('\n') == std::string::npos) {
        if (text.empty()) return {nullptr, SDL_FreeSurface};
        if (font_height > limit.y) refuseHeight(font_height, 1, limit.y);
        return renderLine(font, text, color, limit);
    }

    std::vector<std::string_view> lines;
    for (size_t begin = 0;;) {
        const size_t end = text.find('\n', begin);
        lines.push_back(std::string_view(text).substr(begin, end == std::string::npos ? end : end - begin));
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    if (std::all_of(lines.begin(), lines.end(), [](std::string_view line) { return line.empty(); }))
        return {nullptr, SDL_FreeSurface};
    const int line_skip = TTF_FontLineSkip(font);
    const int64_t height = static_cast<int64_t>(lines.size() - 1) * line_skip + font_height;
    if (height > limit.y) refuseHeight(height, lines.size(), limit.y);

    std::vector<SurfacePtr> rendered;
    rendered.reserve(lines.size());
    int width = 0;
    for (const std::string_view line : lines) {
        rendered.emplace_back(line.empty() ? SurfacePtr{nullptr, SDL_FreeSurface}
                                           : renderLine(font, std::string(line), color, limit));
        if (rendered.back()) width = std::max(width, rendered.back()->w);
    }
    SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, width, static_cast<int>(height), 32, SDL_PIXELFORMAT_ARGB8888),
                       SDL_FreeSurface};
    if (surface == nullptr)
        PELKO_THROW(UsefulException_, _pelko_format("SDLException: can't make the text's image: %s", 1, SDL_GetError()));
    // The colour itself, transparent, as SDL_ttf's own background: the
    // texture's filtering blends nothing darker into the glyphs' edges.
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, 0));
    for (size_t index = 0; index < rendered.size(); ++index) {
        SDL_Surface* line = rendered[index].get();
        if (line == nullptr) continue;
        SDL_Rect place{static_cast<int>(static_cast<float>(width - line->w) * anchor),
                       static_cast<int>(index) * line_skip, line->w, line->h};
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        if (SDL_BlitSurface(line, nullptr, surface.get(), &place) != 0)
            PELKO_THROW(UsefulException_, _pelko_format("SDLException: can't place a line of text: %s", 1, SDL_GetError()));
    }
    return surface;
}

}  // namespace pelko::game
