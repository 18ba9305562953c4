#pragma once

#include <cstddef>
#include <string>

#include "session/Session.h"

namespace pelko::session {

// A session being played back, one recorded frame per updated frame.
class Playback {
public:
    // Plays `session`, named `name` in what it says; warns when the game
    // recorded is another build than the one running.
    void start(Session recorded, const std::string& name);
    bool active() const { return playing; }
    // The next recorded frame; only while active.
    const Frame& next() { return session.frames[played++]; }
    // Every frame played: says so, and ends the playback.
    bool exhausted() const { return played >= session.frames.size(); }
    void finish();
    size_t framesPlayed() const { return played; }

private:
    Session session;
    std::string name;
    size_t played = 0;
    bool playing = false;
};

}  // namespace pelko::session
