#include "common/log.h"

#include <iostream>
#include <mutex>

namespace {

// Game threads log too: each line goes out whole.
std::mutex& lineLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

void logLine(std::string_view line) {
    const std::lock_guard hold(lineLock());
    std::cout << line << std::endl;
}

void logFailure(std::string_view report) {
    const std::lock_guard hold(lineLock());
    std::cerr << report << std::endl;
}

void logUnflushed(std::string_view text) {
    const std::lock_guard hold(lineLock());
    std::cout << text;
}
