#pragma once
// PNG files decoded straight into SDL textures.
#include <SDL.h>

#include <string>

namespace eng::sdl {

enum class PngDecode { Done, Failed, Unsupported };

/// Decodes the PNG at `path` into a new ARGB8888 texture on `renderer` (streaming, so drawing
/// can read it back, or static), a band of rows at a time, so no decoded copy of the whole
/// picture exists beside the texture. Failed is logged; Unsupported (not a PNG, or interlaced)
/// is left to SDL_image, unlogged.
PngDecode decodePngTexture(SDL_Renderer* renderer, const std::string& path, bool streaming, SDL_Texture** out);

}  // namespace eng::sdl
