#pragma once

// pelko's log: one line per start-up stage on standard output, and failure
// reports on standard error, which a shipped game also appends to a file.
// No time stamp, no level.

#include <filesystem>
#include <string_view>

// Writes `line` and an end of line to standard output, and flushes, so that
// whoever reads the output sees each stage as it ends.
void logLine(std::string_view line);

// The same on standard error, for failure reports.
void logFailure(std::string_view report);

// From now on every failure report is also appended to `file`, which (with
// its folder) is made when the first report comes. A file that can't be
// written loses the reports; standard error still has them.
void appendFailuresTo(const std::filesystem::path& file);

// Writes `text` to standard output as it stands: no end of line added and no
// flush, so it goes out with the next line that flushes.
void logUnflushed(std::string_view text);
