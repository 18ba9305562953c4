#pragma once

// pelko's log: one line per start-up stage on standard output, and failure
// reports on standard error. No time stamp, no level, no log file.

#include <string_view>

// Writes `line` and an end of line to standard output, and flushes, so that
// whoever reads the output sees each stage as it ends.
void logLine(std::string_view line);

// The same on standard error, for failure reports.
void logFailure(std::string_view report);

// Writes `text` to standard output as it stands: no end of line added and no
// flush, so it goes out with the next line that flushes.
void logUnflushed(std::string_view text);
