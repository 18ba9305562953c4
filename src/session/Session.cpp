/*
 * Writes a play session to a text file, one record a line, and reads it back. Three header lines
 * give the format version, the build and the random seed; after them each frame line is followed
 * by the events that belong to it. SessionWriter and readSession mirror each other, so a change to
 * a record's fields has to be made in both. isRecordedEvent selects what gets written, and a
 * record that can't be parsed ends the reading with a SessionError naming its line.
 */
#include "session/Session.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "game/GameAssemblies.h"

namespace pelko::session {

namespace {

// The game's input numbers its buttons left, right, middle.
int buttonIndex(Uint8 button) {
    // -1 stands for a button the file has no number for, such as SDL_BUTTON_X1; isRecordedEvent
    // uses it to leave those events out.
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// The inverse of buttonIndex. The index is not checked here and must be 0 to 2; readSession
// ensures that by the range it gives to number.
Uint8 sdlButton(int index) {
    static constexpr Uint8 buttons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    return buttons[index];
}

[[noreturn]] void damaged(const std::string& path, size_t line, const std::string& why) {
    throw SessionError("session file '" + path + "' is damaged at line " + std::to_string(line) + ": " + why);
}

// Reads a decimal integer from the stream, within [low, high].
long long number(std::istringstream& fields, long long low, long long high, const std::string& path, size_t line,
                 const char* what) {
    long long value = 0;
    // A missing field, a word and a value too large for long long all fail the extraction, so they
    // get the same message as a number out of range.
    if (!(fields >> value) || value < low || value > high)
        damaged(path, line, std::string("expected ") + what + " from " + std::to_string(low) + " to " +
                                std::to_string(high));
    return value;
}

// Also catches the rest of a half-numeric field: from '12x' number takes 12 and leaves 'x' to be
// found here.
void noMore(std::istringstream& fields, const std::string& path, size_t line) {
    std::string extra;
    if (fields >> extra) damaged(path, line, "unexpected '" + extra + "' at the end");
}

// Well inside Sint32, so casting a checked coordinate loses nothing.
constexpr long long coordinate_limit = 1 << 24;

float wheelAmount(std::istringstream& fields, const std::string& path, size_t line) {
    std::string text;
    fields >> text;
    char* end = nullptr;
    const float amount = std::strtof(text.c_str(), &end);
    // The comparison is written as a negated range because NaN fails both halves and is thus
    // refused. The test of end refuses a number with something behind it, such as '1.5x'.
    if (text.empty() || *end != '\0' || !(amount >= -1e6f && amount <= 1e6f))
        damaged(path, line, "expected a wheel's amount from -1000000 to 1000000");
    return amount;
}

}  // namespace

bool isRecordedEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        // The same range readSession accepts for a scancode, so that a written key can be read
        // back.
        case SDL_KEYUP: return event.key.keysym.scancode >= 0 && event.key.keysym.scancode < SDL_NUM_SCANCODES;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return buttonIndex(event.button.button) >= 0;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_TEXTINPUT: return true;
        default: return false;
    }
}

std::string currentBuildId() {
    // FNV-1a over the assemblies' bytes: an identity, not a secret.
    uint64_t hash = 14695981039346656037ull;
    // One hash runs on through all the files, so their order in the list is part of the identity.
    // A file that can't be opened adds nothing to it.
    for (const char* name : game::game_assembly_files) {
        std::ifstream file(name, std::ios::binary);
        char buffer[65536];
        // The last block is usually short: read then fails, but gcount still tells how many bytes
        // came, and they are hashed too. The next round gets 0 bytes and ends the loop.
        while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
            for (std::streamsize i = 0; i < file.gcount(); ++i) {
                hash ^= static_cast<unsigned char>(buffer[i]);
                hash *= 1099511628211ull;
            }
        }
    }
    // 16 hex digits and the terminating NUL.
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

// The first three lines are recognised by their position, the rest by their first word. Events are
// appended to the latest frame, so the order of the lines carries meaning.
Session readSession(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw SessionError("can't read session file '" + path + "': " + std::strerror(errno));
    std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (contents.empty()) throw SessionError("session file '" + path + "' is empty");
    // Each record is written with its newline, so a missing one shows that the file was cut.
    // Without this test 'mouse 120 45' cut to 'mouse 120 4' would pass as a valid record with a
    // wrong position.
    if (contents.back() != '\n') damaged(path, static_cast<size_t>(std::count(contents.begin(), contents.end(), '\n')) + 1,
                                         "the last line is cut short");

    Session session;
    std::istringstream lines(contents);
    std::string text;
    size_t line = 0;
    while (std::getline(lines, text)) {
        ++line;
        std::istringstream fields(text);
        std::string kind;
        fields >> kind;
        if (line == 1) {
            std::string word;
            long long version = 0;
            if (kind != "pelko" || !(fields >> word) || word != "session" || !(fields >> version))
                throw SessionError("'" + path + "' is no pelko session file");
            // Checked before any other record is parsed, so that a file of another version is
            // reported as such and not as damaged.
            if (version != format_version)
                throw SessionError("session file '" + path + "' is of version " + std::to_string(version) +
                                   "; this pelko reads version " + std::to_string(format_version));
            noMore(fields, path, line);
        } else if (line == 2) {
            if (kind != "game" || !(fields >> session.build_id)) damaged(path, line, "expected 'game BUILD-ID'");
            noMore(fields, path, line);
        } else if (line == 3) {
            if (kind != "seed") damaged(path, line, "expected 'seed NUMBER'");
            session.random_seed = static_cast<int32_t>(number(fields, INT32_MIN, INT32_MAX, path, line, "a seed"));
            noMore(fields, path, line);
        } else if (kind == "frame") {
            Frame frame;
            std::string seconds;
            fields >> seconds;
            char* end = nullptr;
            frame.delta_seconds = std::strtod(seconds.c_str(), &end);
            // The negated test refuses NaN as well as negative times; infinity is caught by the
            // upper bound.
            if (seconds.empty() || *end != '\0' || !(frame.delta_seconds >= 0.0) || frame.delta_seconds > 3600.0)
                damaged(path, line, "expected a frame time in seconds, from 0 to 3600");
            frame.keys_taken = number(fields, 0, 1, path, line, "keys taken") != 0;
            frame.mouse_taken = number(fields, 0, 1, path, line, "mouse taken") != 0;
            noMore(fields, path, line);
            session.frames.push_back(std::move(frame));
        } else if (kind == "key" || kind == "button" || kind == "mouse" || kind == "wheel" || kind == "text") {
            // Events are stored in frames.back(), which is undefined on an empty vector.
            if (session.frames.empty()) damaged(path, line, "an event before the first frame");
            SDL_Event event{};
            if (kind == "wheel") {
                event.type = SDL_MOUSEWHEEL;
                // The writer has already applied a flipped direction to the amounts, so they are
                // replayed as they stand.
                event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
                event.wheel.preciseX = wheelAmount(fields, path, line);
                event.wheel.preciseY = wheelAmount(fields, path, line);
                // The whole steps are cut towards zero: an amount of 0.75 gives 0 here, while
                // preciseX keeps the fraction.
                event.wheel.x = static_cast<Sint32>(event.wheel.preciseX);
                event.wheel.y = static_cast<Sint32>(event.wheel.preciseY);
            } else if (kind == "text") {
                std::string hex;
                fields >> hex;
                // Two digits make a byte, and the byte count must stay below the array's size: the
                // event was zeroed, so the byte left over ends the text.
                if (hex.empty() || hex.size() % 2 != 0 || hex.size() / 2 >= sizeof event.text.text)
                    damaged(path, line, "expected typed text as 2 to 62 hex digits");
                event.type = SDL_TEXTINPUT;
                for (size_t i = 0; i < hex.size(); i += 2) {
                    char* end = nullptr;
                    const std::string digits = hex.substr(i, 2);
                    const long byte = std::strtol(digits.c_str(), &end, 16);
                    // The pair '48' gives 0x48, the letter H. A zero byte would end the text
                    // early, and a pair such as '4g' stops strtol before its end.
                    if (*end != '\0' || byte == 0) damaged(path, line, "expected typed text as hex digits, no 00");
                    event.text.text[i / 2] = static_cast<char>(byte);
                }
            } else if (kind == "mouse") {
                event.type = SDL_MOUSEMOTION;
                event.motion.x = static_cast<Sint32>(number(fields, -coordinate_limit, coordinate_limit, path, line, "x"));
                event.motion.y = static_cast<Sint32>(number(fields, -coordinate_limit, coordinate_limit, path, line, "y"));
            } else {
                std::string direction;
                fields >> direction;
                if (direction != "down" && direction != "up") damaged(path, line, "expected 'down' or 'up'");
                const bool down = direction == "down";
                if (kind == "key") {
                    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
                    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
                    event.key.keysym.scancode =
                        static_cast<SDL_Scancode>(number(fields, 0, SDL_NUM_SCANCODES - 1, path, line, "a scancode"));
                    // The file holds only the scancode; the key symbol comes from the keyboard
                    // layout in force during the replay.
                    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
                    // Only a 'key down' line has a repeat field, so reading one for 'up' would
                    // fail on every release.
                    if (down) event.key.repeat = static_cast<Uint8>(number(fields, 0, 1, path, line, "repeat"));
                } else {
                    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
                    event.button.button = sdlButton(static_cast<int>(number(fields, 0, 2, path, line, "a button")));
                    // The click count isn't recorded, so a replayed double click arrives as two
                    // single ones.
                    event.button.clicks = 1;
                    event.button.x = static_cast<Sint32>(number(fields, -coordinate_limit, coordinate_limit, path, line, "x"));
                    event.button.y = static_cast<Sint32>(number(fields, -coordinate_limit, coordinate_limit, path, line, "y"));
                }
            }
            noMore(fields, path, line);
            session.frames.back().events.push_back(event);
        } else {
            damaged(path, line, "unknown record '" + kind + "'");
        }
    }
    if (line < 3) damaged(path, line, "no 'seed' line");
    return session;
}

SessionWriter::SessionWriter(const std::string& path, const std::string& build_id, int32_t random_seed)
    : path(path) {
    // Mode "w" empties a file that already exists at the path.
    file = std::fopen(path.c_str(), "w");
    if (file == nullptr) throw SessionError("can't write session file '" + path + "': " + std::strerror(errno));
    std::fprintf(file, "pelko session %d\ngame %s\nseed %d\n", format_version, build_id.c_str(), random_seed);
    // Puts the header on its way to the file at once, so that a crash before the first frame still
    // leaves a readable session.
    std::fflush(file);
}

// The constructor throws when the file can't be opened, so the destructor only ever runs with an
// open one.
SessionWriter::~SessionWriter() { std::fclose(file); }

void SessionWriter::writeFrame(double delta_seconds, bool keys_taken, bool mouse_taken,
                               const std::vector<SDL_Event>& events) {
    // The frame line goes first because the reader attaches events to the latest frame. 17
    // significant digits bring back the same double: 0.1 is written as 0.10000000000000001 and
    // read as 0.1 again.
    std::fprintf(file, "frame %.17g %d %d\n", delta_seconds, keys_taken ? 1 : 0, mouse_taken ? 1 : 0);
    for (const SDL_Event& event : events) {
        // Filtering first also guarantees that buttonIndex below doesn't return -1, which the
        // reader would refuse.
        if (!isRecordedEvent(event)) continue;
        switch (event.type) {
            case SDL_KEYDOWN:
                // Reduced to 0 or 1, the only values the reader takes.
                std::fprintf(file, "key down %d %d\n", event.key.keysym.scancode, event.key.repeat != 0 ? 1 : 0);
                break;
            case SDL_KEYUP: std::fprintf(file, "key up %d\n", event.key.keysym.scancode); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                std::fprintf(file, "button %s %d %d %d\n", event.type == SDL_MOUSEBUTTONDOWN ? "down" : "up",
                             buttonIndex(event.button.button), event.button.x, event.button.y);
                break;
            case SDL_MOUSEMOTION: std::fprintf(file, "mouse %d %d\n", event.motion.x, event.motion.y); break;
            case SDL_MOUSEWHEEL: {
                // As the game reads it: a flipped wheel the other way round.
                const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                // Nine significant digits are enough to restore a float exactly. A flipped wheel
                // at 1 is written as -1.
                std::fprintf(file, "wheel %.9g %.9g\n", sign * event.wheel.preciseX, sign * event.wheel.preciseY);
                break;
            }
            case SDL_TEXTINPUT: {
                // An empty text would leave a line without digits, which the reader refuses as
                // damage.
                if (event.text.text[0] == '\0') break;
                std::fputs("text ", file);
                // Hex keeps spaces and line breaks in the text from splitting the record: 'Hi'
                // becomes 4869. The cast to unsigned char keeps a byte above 0x7f at two digits
                // where char is signed.
                for (const char* c = event.text.text; *c != '\0'; ++c)
                    std::fprintf(file, "%02x", static_cast<unsigned char>(*c));
                std::fputc('\n', file);
                break;
            }
            default: break;
        }
    }
    // A crash keeps every frame before it.
    std::fflush(file);
}

}  // namespace pelko::session
