#include "reload/AssemblyCheck.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "common/pelko_format.h"

extern char** environ;

namespace pelko::reload {

namespace {

constexpr const char* checker_name = "pelko-check-assembly";
// Loading even a large assembly takes the checker a fraction of a second; one
// that takes longer than this is taken as hung on its damage.
constexpr auto check_limit = std::chrono::seconds(10);

std::string checkerPath() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "";
    const std::filesystem::path checker = program.parent_path() / checker_name;
    return std::filesystem::exists(checker, error) ? checker.string() : "";
}

// The last line the checker wrote, without its line break.
std::string lastLine(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r')) trimmed.pop_back();
    const size_t start = trimmed.find_last_of('\n');
    return start == std::string::npos ? trimmed : trimmed.substr(start + 1);
}

}  // namespace

std::string damageOfAssembly(const std::string& file) {
    static const std::string checker = checkerPath();
    if (checker.empty()) return "";
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    // The file is passed as an argument of its own, never through a shell.
    std::string program = checker;
    std::string argument = file;
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, checker.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        return "";
    }
    // The checker writes little; what it wrote is read once it has ended.
    fcntl(output[0], F_SETFL, O_NONBLOCK);
    std::string written;
    const auto read_some = [&] {
        char buffer[4096];
        ssize_t count = 0;
        while ((count = read(output[0], buffer, sizeof(buffer))) > 0) written.append(buffer, static_cast<size_t>(count));
    };
    const auto deadline = std::chrono::steady_clock::now() + check_limit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        read_some();
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            close(output[0]);
            return _pelko_format("loading it took more than %d s", 1, static_cast<int>(check_limit.count()));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    read_some();
    close(output[0]);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
    const std::string said = lastLine(written.substr(0, written.find("\n\n")));
    if (WIFSIGNALED(status))
        return _pelko_format("the runtime ended on signal %d loading it: %s", 2, WTERMSIG(status), said.c_str());
    return said.empty() ? _pelko_format("the runtime can't load it (status %d)", 1, WEXITSTATUS(status)) : said;
}

}  // namespace pelko::reload
