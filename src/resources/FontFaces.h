#pragma once

// TrueType fonts opened through SDL_ttf for drawing text, one per asset name
// and pixel size.

#include <SDL_ttf.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pelko::resources {

class FontFaces {
public:
    // The font the engine's UI uses, and text without a font of its own.
    static constexpr const char* default_font = "fonts/DroidSans.ttf";

    FontFaces() = default;
    ~FontFaces();
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;

    // At most this many faces stay open, the least recently used closed
    // first: each size of a font is a face of its own, with a glyph cache
    // of its own, and a text whose size is animated asks for hundreds.
    static constexpr size_t max_open_faces = 16;

    // The asset `name` at `pixel_size`, opened on first use and kept among
    // the max_open_faces used last. Throws "can't find resource '...'" or
    // "TTFException: <SDL_ttf's reason>". The face stays valid until the
    // next call that opens another.
    TTF_Font* get(const std::string& name, int pixel_size);
    // Reads and checks the font file without choosing a size.
    void preload(const std::string& name);
    // Closes the font `name` at every size and lets its file go: the next
    // use reads the asset again. The faces it gave out are gone.
    void forget(const std::string& name);

    size_t openFaces() const { return faces.size(); }

private:
    const std::vector<unsigned char>& bytesOf(const std::string& name);

    bool ttf_started = false;
    // A font reads its file as it draws, so the bytes stay as long as it.
    std::map<std::string, std::vector<unsigned char>> files;
    using FaceKey = std::pair<std::string, int>;
    struct OpenFace {
        TTF_Font* font;
        std::list<FaceKey>::iterator use;
    };
    std::map<FaceKey, OpenFace> faces;
    // The open faces' keys, the one used last first.
    std::list<FaceKey> uses;
};

}  // namespace pelko::resources
