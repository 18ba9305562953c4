#include "common/log.h"

#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <system_error>

namespace {

// Game threads log too: each line goes out whole.
std::mutex& lineLock() {
    static std::mutex lock;
    return lock;
}

// Where failure reports are copied, once asked for; opened with the first.
struct FailureFile {
    std::filesystem::path path;
    std::optional<std::ofstream> stream;
};

std::optional<FailureFile>& failureFile() {
    static std::optional<FailureFile> file;
    return file;
}

// Appends a report to the failure file, opening it (and marking the run's
// start, so that one run's reports stand apart from the last's) first.
void copyToFailureFile(std::string_view report) {
    std::optional<FailureFile>& file = failureFile();
    if (!file) return;
    if (!file->stream) {
        std::error_code error;
        std::filesystem::create_directories(file->path.parent_path(), error);
        file->stream.emplace(file->path, std::ios::app);
        const std::time_t now = std::time(nullptr);
        char stamp[32] = "";
        std::tm utc{};
        if (gmtime_r(&now, &utc) != nullptr) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S UTC", &utc);
        *file->stream << "--- run of " << stamp << '\n';
    }
    *file->stream << report << std::endl;
}

}  // namespace

void appendFailuresTo(const std::filesystem::path& file) {
    const std::lock_guard hold(lineLock());
    failureFile() = FailureFile{file, std::nullopt};
}

void logLine(std::string_view line) {
    const std::lock_guard hold(lineLock());
    std::cout << line << std::endl;
}

void logFailure(std::string_view report) {
    const std::lock_guard hold(lineLock());
    std::cerr << report << std::endl;
    copyToFailureFile(report);
}

void logUnflushed(std::string_view text) {
    const std::lock_guard hold(lineLock());
    std::cout << text;
}
