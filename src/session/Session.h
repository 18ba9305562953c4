#pragma once

#include <SDL.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A played session, frame by frame, as `scripts/run DIR --record FILE`
// writes it and `--replay FILE` and GameTest.Replay play it back. Only the
// frames that updated the game are kept: each with its frame time, whether
// the debug UI took the keys or the mouse in it, and the input events the
// game received since the frame before.
//
// The file is text, one record a line, so that a bug report can carry it
// and a person can read it:
//
//   pelko session 1                the format and its version
//   game 5f1c0e2a9b7d3c44          the build id of the game recorded
//   seed 1234567                   the Rng seed the game started with
//   frame 0.016671 0 0             a frame: seconds, keys taken, mouse taken
//   key down 79 0                  scancode, repeat (0 or 1)
//   key up 79
//   button down 0 300 200          button 0-2 (left, right, middle), x, y
//   button up 0 300 200
//   mouse 310 204                  the pointer moved, x, y
//   wheel 0 -1.5                   scrolled, x, y
//   text 68c3a9                    typed text, its UTF-8 bytes in hex
//
// An event line belongs to the frame line above it. Numbers are decimal;
// frame times are written with 17 significant digits, which give the same
// double back.
namespace pelko::session {

constexpr int format_version = 1;

// A session file that can't be read: damaged, cut short, or of another
// version. The message says which, and where.
class SessionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Frame {
    double delta_seconds = 0.0;
    bool keys_taken = false;
    bool mouse_taken = false;
    std::vector<SDL_Event> events;
};

struct Session {
    std::string build_id;
    int32_t random_seed = 0;
    std::vector<Frame> frames;
};

// Whether an event is one a session keeps: what the game's input reads.
bool isRecordedEvent(const SDL_Event& event);

// The build id of the game in the working directory: a hash of its
// assemblies' bytes, so that any rebuild with other code has another.
std::string currentBuildId();

// Throws SessionError.
Session readSession(const std::string& path);

// Writes a session as it is played: the header on open, then each frame as
// it ends, flushed, so that a crash keeps every frame before it.
class SessionWriter {
public:
    // Throws SessionError when the file can't be made.
    SessionWriter(const std::string& path, const std::string& build_id, int32_t random_seed);
    ~SessionWriter();
    SessionWriter(const SessionWriter&) = delete;
    SessionWriter& operator=(const SessionWriter&) = delete;

    // The events not kept by a session are left out.
    void writeFrame(double delta_seconds, bool keys_taken, bool mouse_taken, const std::vector<SDL_Event>& events);

private:
    std::FILE* file = nullptr;
    std::string path;
};

}  // namespace pelko::session
