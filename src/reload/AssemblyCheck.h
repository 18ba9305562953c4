#pragma once

#include <string>

namespace pelko::reload {

// Whether the runtime can load the managed assembly `file` (a name in the
// working directory), found out in a process of its own, pelko-check-assembly
// beside the running program: a damaged assembly can make the runtime abort
// the process that loads it. Empty when it loads, or when the checker isn't
// there; otherwise what is wrong with it.
std::string damageOfAssembly(const std::string& file);

}  // namespace pelko::reload
