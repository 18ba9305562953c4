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

[[gnu::noinline]] void scrubStack() {
    volatile unsigned char scratch[64 * 1024];
    std::memset(const_cast<unsigned char*>(scratch), 0, sizeof scratch);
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
    int alive = 0;
    for (const uint32_t handle : weak_handles) alive += mono_gchandle_get_target(handle) != nullptr ? 1 : 0;
    return alive;
}

}  // namespace pelko::test
