#pragma once

#include <mono/metadata/appdomain.h>

#include <cstdint>
#include <functional>
#include <vector>

// The process's one managed runtime, for the GC handles of game objects.
namespace pelko::test {

MonoDomain* domain();

// A new managed object that nothing but the returned weak handle refers to.
MonoObject* newCollectableObject(std::vector<uint32_t>& weak_handles);
// A full collection, after clearing the stack below the caller so that stale
// copies of object pointers keep nothing alive.
void collectGarbage();
// Runs `work` on a thread of its own, attached to the runtime for the
// duration. What the work leaves in registers goes with the thread, where the
// conservative collector no longer sees it.
void onAttachedThread(const std::function<void()>& work);
// How many of the weakly referenced objects are still alive, asked on a thread
// of its own, so that the answer keeps nothing alive.
int countAlive(const std::vector<uint32_t>& weak_handles);

}  // namespace pelko::test
