#pragma once
// The engine's log: printf-style lines to standard error and, on request, to a file.
// Tests can install a sink to read what was logged. Control characters in a line (newlines,
// terminal escapes) are written escaped, so a line is always one line whatever text it quotes.
#include <functional>
#include <string>

namespace eng {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// Also append every line to this file (empty path: stop). Returns false if it cannot be opened.
bool setLogFile(const std::string& path);

/// Receives every line (without the trailing newline) in addition to stderr; nullptr removes it.
/// Called on whichever thread logged; the sink must be thread-safe.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

/// Silences standard error (tests that log thousands of lines). With stderr silenced and no file or
/// sink, log() returns before formatting anything.
void setLogQuiet(bool quiet);

}  // namespace eng
