#include "engine/Log.h"

#include <atomic>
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

// Whether anything reads a line (stderr, the file or the sink): when nothing does, a line is not
// even formatted. Written under the state's mutex, read without it.
constinit std::atomic<bool> g_read{true};

void update(const LogState& s) { g_read.store(!s.quiet || s.file || s.sink, std::memory_order_relaxed); }

LogState& state() {
    static LogState s;
    return s;
}

// C0 controls, DEL, and C1 controls as UTF-8 (0xC2 0x80 to 0x9F, where NEL ends a line for some
// readers).
bool isControl(const std::string& s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7f) return true;
    return c == 0xc2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
           static_cast<unsigned char>(s[i + 1]) <= 0x9f;
}

// Text from other devices and files ends up in lines: a newline or a terminal escape in it must
// not start a line of its own or rewrite the screen, so control characters are written escaped.
std::string escapeControls(std::string line) {
    size_t i = 0;
    while (i < line.size() && !isControl(line, i)) ++i;
    if (i == line.size()) return line;
    std::string out = line.substr(0, i);
    for (; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (!isControl(line, i)) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        char buf[8];
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == 0xc2) {
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(line[++i]));
            out += buf;
        } else {
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

}  // namespace

void log(const char* fmt, ...) {
    if (!g_read.load(std::memory_order_relaxed)) return;
    char buf[2048];
    va_list args;
    va_start(args, fmt);
    int n = vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    if (n < 0) return;
    const std::string line =
        escapeControls(std::string(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1));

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
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    update(s);
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    update(s);
    return s.file != nullptr;
}

void setLogSink(LogSink sink) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sink = std::move(sink);
    update(s);
}

void setLogQuiet(bool quiet) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.quiet = quiet;
    update(s);
}

}  // namespace eng
