/*
 * Holds the session being replayed and the count of frames handed out; start resets both, so one
 * object can play several sessions in turn.
 */
#include "session/Playback.h"

#include <utility>

#include "common/log.h"

namespace pelko::session {

void Playback::start(Session recorded, const std::string& session_name) {
    session = std::move(recorded);
    name = session_name;
    played = 0;
    playing = true;
    const std::string running = currentBuildId();
    if (session.build_id != running)
        logFailure("replay: '" + name + "' was recorded with another build of the game (" + session.build_id +
                   ", this one is " + running + "); playing it all the same");
}

void Playback::finish() {
    // A repeated call does nothing, so the summary is logged once per playback.
    if (!playing) return;
    playing = false;
    logLine("replay: played " + std::to_string(played) + " frames of '" + name + "'");
}

}  // namespace pelko::session
