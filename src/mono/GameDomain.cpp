/*
 * Creates the game's child domain, makes it current and unloads it again. The member is set only
 * after the domain was entered and cleared before the unload begins, so a failed unload still
 * leaves this object free to enter another.
 */
#include "mono/GameDomain.h"

#include <mono/metadata/threads.h>

#include "common/UsefulException.h"
#include "common/pelko_format.h"
#include "mono/mono.h"

namespace Mono {

void GameDomain::enter(const std::string& name) {
    if (domain != nullptr) PELKO_THROW(UsefulException_, "a game domain is entered already");
    // The name is for the runtime's messages only; a domain takes its own
    // copy of it.
    MonoDomain* child = mono_domain_create_appdomain(const_cast<char*>(name.c_str()), nullptr);
    if (child == nullptr) PELKO_THROW(UsefulException_, _pelko_format("can't create domain '%s'", 1, name.c_str()));
    if (!mono_domain_set(child, false)) PELKO_THROW(UsefulException_, "can't enter the game domain");
    domain = child;
}

void GameDomain::unload() {
    if (domain == nullptr) return;
    MonoDomain* const leaving = domain;
    domain = nullptr;
    // A domain can't be unloaded from inside itself.
    MonoDomain* const current = mono_domain_get();
    mono_domain_set(mono_get_root_domain(), false);
    MonoObject* exception = nullptr;
    mono_domain_try_unload(leaving, &exception);
    // A caller that stood in another domain goes back to it; one that stood in the domain being
    // left stays in the root.
    if (current != leaving) mono_domain_set(current, false);
    if (exception != nullptr)
        PELKO_THROW(UsefulException_,
                    _pelko_format("can't unload the game domain: %s", 1, printManagedException(exception).c_str()));
}

void GameDomain::makeCurrent() const {
    if (domain != nullptr) mono_domain_set(domain, false);
}

}  // namespace Mono
