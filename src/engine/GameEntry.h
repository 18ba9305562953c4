#pragma once

#include <string>

#include "mono/Assembly.h"

namespace pelko {

// The full class name of a game's entry component: the one component class
// of the game's assembly marked [Pelko.GameEntry], or, when none is marked,
// its Pelko.ExampleComponent. `api` is pelko's C# API, which declares the
// attribute and Component: the game's own assembly references it, or is it.
// No entry, two or more, or a marked class that is no component throws,
// naming what it found.
std::string findGameEntry(const Mono::Assembly& game, const Mono::Assembly& api);

}  // namespace pelko
