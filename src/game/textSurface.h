#pragma once

// A text's image: its lines rendered by SDL_ttf one below the other.

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>

namespace pelko::game {

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// `text` (UTF-8, lines broken at '\n') in `font` and `color`, each line
// rendered once on its own and placed `anchor` of the way across the widest
// (0 left, 0.5 centred, 1 right), one line skip below the line before: time
// and memory linear in the text's length. Null for a text with nothing to
// draw, line breaks alone. A text whose image would be wider or higher than
// `limit` is refused before it is rendered, saying which and the limit;
// SDL_ttf's own failures are "TTFException: can't render text: ...".
SurfacePtr renderTextSurface(TTF_Font* font, const std::string& text, SDL_Color color, float anchor,
                             SDL_Point limit);

}  // namespace pelko::game
