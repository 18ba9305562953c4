#pragma once

#include <string>
#include <utility>

#include <mono/metadata/appdomain.h>

namespace Mono {

// The application domain the game's code runs in, a child of the runtime's
// root domain. Everything the game assembly loads lives in it, and unloading
// it takes all of that away at once, which is how new game code replaces
// the old. The one place where the current domain changes.
class GameDomain {
public:
    GameDomain() = default;
    GameDomain(const GameDomain&) = delete;
    GameDomain& operator=(const GameDomain&) = delete;

    // A new child domain of the root, made current. Throws when one is
    // entered already or the runtime refuses.
    void enter(const std::string& name);
    // Unloads the child with all it loaded; nothing when none is entered.
    // When the child was current the root is current afterwards, otherwise
    // the current domain stays. Throws with the runtime's account when the
    // unload failed (the current domain is as said all the same).
    void unload();
    // Makes this domain current again; nothing when none is entered.
    void makeCurrent() const;
    // Two game domains trade places: a reload keeps the old code's domain
    // aside while the new code's takes the game over.
    void swap(GameDomain& other) noexcept { std::swap(domain, other.domain); }

    // Null while none is entered.
    MonoDomain* get() const { return domain; }

private:
    MonoDomain* domain = nullptr;
};

}  // namespace Mono
