/*
 * Formats a message into one line and writes it to standard error, the open file and the installed
 * sink. Settings and output share one state and one mutex, so lines from different threads do not
 * interleave. The sink runs with that mutex held and must not log or change log settings itself,
 * since std::mutex cannot be locked twice by one thread.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {

struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    LogSink sink;
    bool quiet = false;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void log(const char* fmt, ...) {
    char buf[2048];
    va_list args;
    va_start(args, fmt);
    int n = vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    if (n < 0) return;
    // vsnprintf returns the length the full text needed, so a 3000-character message is cut to its
    // first 2047.
    std::string line(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);

    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.quiet) std::fprintf(stderr, "%s\n", line.c_str());
    if (s.file) {
        std::fprintf(s.file, "%s\n", line.c_str());
        std::fflush(s.file);
    }
    if (s.sink) s.sink(line);
}

bool setLogFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The old file closes before the new one opens, so a failed open leaves file logging off.
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void setLogSink(LogSink sink) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sink = std::move(sink);
}

void setLogQuiet(bool quiet) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.quiet = quiet;
}

}  // namespace eng
