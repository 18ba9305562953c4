#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Counts the allocations made on the thread that started the program (the
// engine's one thread): every global operator new of this binary, and Dear
// ImGui's allocations once its allocator is installed. Other threads (the
// managed runtime's, the GL driver's workers) are not the engine's and are
// not counted.
namespace alloc_test {

uint64_t allocationCount();

// Dear ImGui allocates through these after installImGuiAllocator(); it must
// run before the UI context is created.
void installImGuiAllocator();

// While recording, the call stacks of the first few counted allocations are
// kept, so that a failure can say where they came from.
void startRecording();
void stopRecording();
std::string recordedStacks();

}  // namespace alloc_test
