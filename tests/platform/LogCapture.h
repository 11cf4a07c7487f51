#pragma once
// Collects the engine's log lines while alive (and keeps them off stderr).
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace testutil {

class LogCapture {
public:
    LogCapture() {
        eng::setLogQuiet(true);
        eng::setLogSink([this](const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~LogCapture() {
        eng::setLogSink(nullptr);
        eng::setLogQuiet(false);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    /// Lines that begin with prefix, in order.
    std::vector<std::string> starting(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& l : lines())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace testutil
