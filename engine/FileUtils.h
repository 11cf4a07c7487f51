#pragma once
// Where files are looked up and written.
#include <string>
#include <vector>
#include <optional>

namespace eng {

/// Folder that resource names ("tpack/Wendlo-0.plist", "sfx/touch.ogg") are resolved against.
void setResourceRoot(const std::string& dir);
const std::string& resourceRoot();
/// Full path of a resource name (absolute names pass through).
std::string fullPath(const std::string& name);
bool fileExists(const std::string& path);
std::optional<std::string> readFile(const std::string& path);
/// The user's writable folder: $XDG_DATA_HOME/tabula (default ~/.local/share/tabula), created on
/// first use. setWritablePath overrides it (tests use a temporary folder).
const std::string& writablePath();
void setWritablePath(const std::string& dir);

}  // namespace eng
