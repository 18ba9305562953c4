#pragma once

#include <string>

#include "mono/Assembly.h"

namespace pelko {

// The full class name of a game's entry component: the one component class
// of the game assembly marked [Pelko.GameEntry], or, when none is marked,
// Pelko.ExampleComponent. No entry, two or more, or a marked class that is
// no component throws, naming what it found.
std::string findGameEntry(const Mono::Assembly& game);

}  // namespace pelko
