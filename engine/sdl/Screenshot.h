#pragma once
// Writing what a renderer has drawn to a PNG file.
#include <SDL.h>

#include <string>

namespace eng::sdl {

/// Reads the renderer's output (call before presenting) and writes it as a PNG; false, logged,
/// when the pixels cannot be read or the file cannot be written.
bool saveScreenshot(SDL_Renderer* renderer, const std::string& file);

}  // namespace eng::sdl
