#pragma once

// TrueType fonts opened through SDL_ttf for drawing text, one per asset name
// and pixel size.

#include <SDL_ttf.h>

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

    // The asset `name` at `pixel_size`, opened on first use and kept. Throws
    // "can't find resource '...'" or "TTFException: <SDL_ttf's reason>".
    TTF_Font* get(const std::string& name, int pixel_size);
    // Reads and checks the font file without choosing a size.
    void preload(const std::string& name);
    // Closes the font `name` at every size and lets its file go: the next
    // use reads the asset again. The faces it gave out are gone.
    void forget(const std::string& name);

private:
    const std::vector<unsigned char>& bytesOf(const std::string& name);

    bool ttf_started = false;
    // A font reads its file as it draws, so the bytes stay as long as it.
    std::map<std::string, std::vector<unsigned char>> files;
    std::map<std::pair<std::string, int>, TTF_Font*> faces;
};

}  // namespace pelko::resources
