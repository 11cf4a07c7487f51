/*
 * Resolves resource names against a root folder, reads whole files and picks the folder the
 * program writes to. Both folders sit in function-local statics, so each exists from its first
 * use, even during static initialisation. The writable folder starts empty, which means not chosen
 * yet, and the first writablePath() call fills it in.
 */
#include "engine/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

std::string& rootDir() {
    static std::string dir = ".";
    return dir;
}

std::string& writableDir() {
    static std::string dir;
    return dir;
}

std::string defaultWritableDir() {
    std::string base;
    // A variable that is set but empty counts as unset: with XDG_DATA_HOME empty and HOME=/home/u
    // the result is /home/u/.local/share/tabula.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.local/share";
    } else {
        base = fs::temp_directory_path().string();
    }
    return base + "/tabula";
}

}  // namespace

void setResourceRoot(const std::string& dir) { rootDir() = dir.empty() ? "." : dir; }
const std::string& resourceRoot() { return rootDir(); }

std::string fullPath(const std::string& name) {
    if (name.empty() || name[0] == '/') return name;
    return rootDir() + "/" + name;
}

bool fileExists(const std::string& path) {
    // The error_code overload does not throw on a filesystem error; the answer is then false.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

const std::string& writablePath() {
    std::string& dir = writableDir();
    // Since empty is the unset mark, setWritablePath("") makes the next call work out the default
    // again.
    if (dir.empty()) {
        dir = defaultWritableDir();
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) log("FileUtils: cannot create %s: %s", dir.c_str(), ec.message().c_str());
    }
    return dir;
}

void setWritablePath(const std::string& dir) {
    writableDir() = dir;
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);
}

}  // namespace eng
