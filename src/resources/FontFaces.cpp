/*
 * Opens fonts from asset bytes held in memory and keeps a bounded set of sized faces. A request
 * first looks for an open face; failing that, it takes the file's bytes, read and probed only when
 * not yet held, and opens a face over them. The face map and the recency list hold the same keys
 * and change together.
 */
#include "resources/FontFaces.h"

#include "common/UsefulException.h"
#include "common/pelko_format.h"
#include "resources/assetBytes.h"

namespace pelko::resources {

namespace {

[[noreturn]] void throwTtfFailure(const std::string& name) {
    PELKO_THROW(UsefulException_, _pelko_format("TTFException: '%s': %s", 2, name.c_str(), TTF_GetError()));
}

}  // namespace

FontFaces::~FontFaces() {
    // Faces close before TTF_Quit, and the bytes they read go after both, when the members are
    // destroyed.
    for (auto& [key, face] : faces) TTF_CloseFont(face.font);
    if (ttf_started) TTF_Quit();
}

const std::vector<unsigned char>& FontFaces::bytesOf(const std::string& name) {
    if (const auto found = files.find(name); found != files.end()) return found->second;
    if (!ttf_started) {
        if (TTF_Init() != 0) throwTtfFailure(name);
        ttf_started = true;
    }
    std::vector<unsigned char> bytes = readAssetBytes(name);
    // Opened once here so that a file that is no font fails now, by name.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* probe = rw == nullptr ? nullptr : TTF_OpenFontRW(rw, 1, 16);
    if (probe == nullptr) throwTtfFailure(name);
    TTF_CloseFont(probe);
    return files.emplace(name, std::move(bytes)).first->second;
}

void FontFaces::preload(const std::string& name) { bytesOf(name); }

void FontFaces::forget(const std::string& name) {
    for (auto face = faces.begin(); face != faces.end();) {
        if (face->first.first != name) {
            ++face;
            continue;
        }
        TTF_CloseFont(face->second.font);
        // The list node goes first, while the map entry still holds its iterator.
        uses.erase(face->second.use);
        face = faces.erase(face);
    }
    files.erase(name);
}

TTF_Font* FontFaces::get(const std::string& name, int pixel_size) {
    FaceKey key(name, pixel_size);
    if (const auto found = faces.find(key); found != faces.end()) {
        // Splicing moves the node without invalidating the iterator stored in the face.
        uses.splice(uses.begin(), uses, found->second.use);
        return found->second.font;
    }
    const std::vector<unsigned char>& bytes = bytesOf(name);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* face = rw == nullptr ? nullptr : TTF_OpenFontRW(rw, 1, pixel_size);
    if (face == nullptr) throwTtfFailure(name);
    // Evicting only after the open succeeded means a failed one costs no face; with 16 open, a
    // seventeenth closes the key at the back.
    if (faces.size() >= max_open_faces) {
        const auto oldest = faces.find(uses.back());
        TTF_CloseFont(oldest->second.font);
        faces.erase(oldest);
        uses.pop_back();
    }
    uses.push_front(key);
    faces.emplace(std::move(key), OpenFace{face, uses.begin()});
    return face;
}

}  // namespace pelko::resources
