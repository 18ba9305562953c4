#include "RuntimeEnvironment.h"

#include <gtest/gtest.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>
#include <mono/metadata/threads.h>

#include <cstring>
#include <memory>
#include <thread>

#include "mono/Runtime.h"

namespace pelko::test {

namespace {

std::unique_ptr<Mono::RuntimeJIT> the_runtime;

class RuntimeEnvironment : public ::testing::Environment {
public:
    void SetUp() override { the_runtime = std::make_unique<Mono::RuntimeJIT>("GameTestDomain"); }
};

// gtest owns the environment it is given.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new RuntimeEnvironment);

// explicit_bzero, unlike memset, is never dropped as a dead store: the
// scratch array is not read again.
[[gnu::noinline]] void scrubStack() {
    unsigned char scratch[64 * 1024];
    explicit_bzero(scratch, sizeof scratch);
}

}  // namespace

MonoDomain* domain() { return the_runtime->domain; }

MonoObject* newCollectableObject(std::vector<uint32_t>& weak_handles) {
    MonoObject* object = mono_object_new(domain(), mono_get_object_class());
    weak_handles.push_back(mono_gchandle_new_weakref(object, false));
    return object;
}

void collectGarbage() {
    scrubStack();
    mono_gc_collect(mono_gc_max_generation());
}

void onAttachedThread(const std::function<void()>& work) {
    std::thread thread([&] {
        MonoThread* attached = mono_thread_attach(domain());
        work();
        mono_thread_detach(attached);
    });
    thread.join();
}

int countAlive(const std::vector<uint32_t>& weak_handles) {
    // Asking for a target leaves its address behind: on a thread of its own
    // the address goes when the thread does, and the next collection still
    // sees only the handles under test.
    int alive = 0;
    onAttachedThread([&] {
        for (const uint32_t handle : weak_handles) alive += mono_gchandle_get_target(handle) != nullptr ? 1 : 0;
    });
    return alive;
}

}  // namespace pelko::test
