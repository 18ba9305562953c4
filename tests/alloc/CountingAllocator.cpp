/*
 * Replaces the global operator new and delete with versions that count and then use malloc and
 * free. The allocating paths pass through noteAllocation, which ignores other threads, adds to a
 * running total and, while recording is on, stores a raw call stack in a fixed table. Callers
 * subtract two readings of the total. The stacks become text after recording has stopped, since
 * building that text allocates too.
 */
#include "CountingAllocator.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <imgui.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace alloc_test {

namespace {

// Static initialisation runs on the thread that starts the program.
const pthread_t counted_thread = pthread_self();

std::atomic<uint64_t> count{0};

// The tables have a fixed size so that keeping a stack takes no memory from the allocator being
// measured.
constexpr int max_stacks = 6;
constexpr int max_depth = 32;
std::atomic<bool> recording{false};
void* stacks[max_stacks][max_depth];
int depths[max_stacks];
int recorded = 0;
// Set while backtrace runs. An allocation made from inside it is still counted but not recorded,
// which would otherwise re-enter backtrace for the same table entry.
thread_local bool inside_hook = false;

void noteAllocation() {
    // This test comes first, so other threads neither count nor touch the tables, which have no
    // lock.
    if (!pthread_equal(pthread_self(), counted_thread)) return;
    count.fetch_add(1, std::memory_order_relaxed);
    // Once the table is full, further allocations are counted without a stack.
    if (!recording.load(std::memory_order_relaxed) || inside_hook || recorded >= max_stacks) return;
    inside_hook = true;
    depths[recorded] = backtrace(stacks[recorded], max_depth);
    ++recorded;
    inside_hook = false;
}

void* allocate(std::size_t size) {
    noteAllocation();
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // return a real pointer even for size 0.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

// With an alignment of 64, 100 bytes become 163 / 64 * 64 = 128. Size 0 rounds to 0 and is raised
// to one whole alignment, for the same reason as in allocate.
void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    noteAllocation();
    const std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return memory;
    throw std::bad_alloc();
}

// Goes to malloc directly, not through operator new, so one request counts once. Failure comes
// back as null, not as an exception.
void* imguiAlloc(size_t size, void*) {
    noteAllocation();
    return std::malloc(size);
}

void imguiFree(void* memory, void*) { std::free(memory); }

// "binary(mangled+0x12) [0x...]" becomes "demangled +0x12 (binary)".
std::string readable(const char* line) {
    const std::string text = line;
    const size_t open = text.find('(');
    const size_t plus = text.find('+', open);
    const size_t close = text.find(')', open);
    // A frame without a symbol name, "binary(+0x12)", has the plus right after the bracket; such a
    // line is returned as it came.
    if (open == std::string::npos || plus == std::string::npos || close == std::string::npos || plus == open + 1)
        return text;
    const std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    // A name that isn't mangled C++, such as main, gives a nonzero status and is shown unchanged.
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates its result with malloc. It is null after a failure, which free
    // accepts.
    std::free(demangled);
    return name + " " + text.substr(plus, close - plus) + " (" + text.substr(0, open) + ")";
}

}  // namespace

// The total is never reset, so a single reading means little without an earlier one to subtract.
uint64_t allocationCount() { return count.load(std::memory_order_relaxed); }

void installImGuiAllocator() { ImGui::SetAllocatorFunctions(imguiAlloc, imguiFree, nullptr); }

void startRecording() {
    // The first backtrace loads the unwinder; that must not happen mid-frame.
    void* warm[4];
    backtrace(warm, 4);
    // Drops the stacks of the previous recording before new ones can arrive.
    recorded = 0;
    recording = true;
}

void stopRecording() { recording = false; }

std::string recordedStacks() {
    std::string text;
    for (int i = 0; i < recorded; ++i) {
        text += "allocation " + std::to_string(i + 1) + ":\n";
        // One malloc'd block holds the array and its strings, so the single free below releases
        // them together. On failure it is null and each frame prints as "?".
        char** symbols = backtrace_symbols(stacks[i], depths[i]);
        // Frame 0 and 1 are the counter itself.
        for (int frame = 2; frame < depths[i]; ++frame)
            text += "    " + (symbols ? readable(symbols[frame]) : std::string("?")) + "\n";
        std::free(symbols);
    }
    return text;
}

}  // namespace alloc_test

// The replaceable global allocation functions. Every form ends in the two
// allocators above, and every release in free().
void* operator new(std::size_t size) { return alloc_test::allocate(size); }
void* operator new[](std::size_t size) { return alloc_test::allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The function is noexcept, so a bad_alloc that got out would end the program; null is what
    // the nothrow form promises.
    try {
        return alloc_test::allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return alloc_test::allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return alloc_test::allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return alloc_test::allocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return alloc_test::allocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return alloc_test::allocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

// Memory from malloc and from aligned_alloc alike may go to free, so the forms below can ignore
// size and alignment.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
