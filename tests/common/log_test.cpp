/*
 * Checks which stream log text reaches, and when. Arrived points a descriptor at a temporary file
 * for as long as it lives, the log functions write as usual, and now() reads back what has left
 * the stdio buffers so far, which makes a missing flush show up as missing text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "common/log.h"

namespace {

// What reaches a file descriptor while it is redirected to a file, read
// from the file without flushing anything on the way.
class Arrived {
public:
    explicit Arrived(int fd) : fd(fd), saved(dup(fd)), file(std::tmpfile()) {
        // Text buffered earlier has to leave for the real stream before the switch, or it would be
        // counted as the test's own.
        std::fflush(nullptr);
        dup2(fileno(file), fd);
    }
    ~Arrived() {
        std::fflush(nullptr);
        dup2(saved, fd);
        close(saved);
        std::fclose(file);
    }
    Arrived(const Arrived&) = delete;
    Arrived& operator=(const Arrived&) = delete;

    std::string now() const {
        std::string bytes(4096, '\0');
        // After dup2 the descriptor shares this file's offset. pread does not move it, so later
        // writes still append; at most 4096 bytes come back.
        const ssize_t got = pread(fileno(file), bytes.data(), bytes.size(), 0);
        bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return bytes;
    }

private:
    int fd;
    int saved;
    std::FILE* file;
};

TEST(Log, ALineArrivesWholeOnItsOwnStreamAtOnce) {
    struct Case {
        const char* what;
        std::function<void(std::string_view)> log;
        int fd;
        int other_fd;
        std::string text;
    };
    const Case cases[] = {
        {"start-up line", logLine, STDOUT_FILENO, STDERR_FILENO, "initialized game engine"},
        {"failure report", logFailure, STDERR_FILENO, STDOUT_FILENO,
         "Catched exception: loop is running already\n    at src/engine/Engine.cpp:25 in startLoop"},
        {"empty line", logLine, STDOUT_FILENO, STDERR_FILENO, ""},
    };
    for (const Case& c : cases) {
        const Arrived on(c.fd), other(c.other_fd);
        c.log(c.text);
        EXPECT_EQ(on.now(), c.text + "\n") << c.what;
        // The first check must see the line without help, so this flush comes after it; it brings
        // out text left in the other stream's buffer.
        std::fflush(nullptr);
        EXPECT_EQ(other.now(), "") << c.what;
    }
}

TEST(Log, UnflushedTextGoesOutAsItStandsWithTheNextLine) {
    const Arrived out(STDOUT_FILENO);
    logUnflushed("SDL version: 2.26.5\n");
    logLine("Current SDL_Renderer driver: opengl");
    EXPECT_EQ(out.now(), "SDL version: 2.26.5\nCurrent SDL_Renderer driver: opengl\n");
}

}  // namespace
