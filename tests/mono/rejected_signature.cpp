// Compiled, not run: a handle whose signature leaves the native-to-managed
// type table must not compile. The build's checks pass a signature in
// PELKO_SIGNATURE and expect the compiler's message.
#include "mono/mono.h"

#include <string>

Mono::Method<PELKO_SIGNATURE> handle;
