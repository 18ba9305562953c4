#pragma once

#include <mono/metadata/object.h>

#include <atomic>
#include <thread>

namespace pelko {

// The game's main thread: the thread that built the Engine, runs its frame
// loop and is the only one that may call into the engine. Other threads of
// the game (its own threads, timers, the thread pool, the finalizer) reach
// none of the engine's state through the game API: they are refused with an
// InvalidOperationException.
class EngineThread {
public:
    // Makes the calling thread the engine's. It stays so after the Engine is
    // gone: no other thread becomes the game's main thread by outliving it.
    static void claim() noexcept { owner.store(std::this_thread::get_id(), std::memory_order_release); }
    static bool isCurrent() noexcept {
        return owner.load(std::memory_order_acquire) == std::this_thread::get_id();
    }
    // Makes the native function returning now raise the refusal in its
    // managed caller.
    static void refuseCaller();

    // The native function `function`, guarded: on any thread but the
    // engine's it reads and changes nothing and its managed caller gets the
    // refusal.
    template <auto function>
    struct Guarded;

    template <typename R, typename... Args, R (*function)(Args...)>
    struct Guarded<function> {
        static R call(Args... args) {
            if (!isCurrent()) [[unlikely]] {
                refuseCaller();
                return R();
            }
            return function(args...);
        }
    };

private:
    static inline std::atomic<std::thread::id> owner{};
};

}  // namespace pelko
