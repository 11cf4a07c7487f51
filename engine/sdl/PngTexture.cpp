/*
 * Decodes a PNG with libpng into an SDL texture, band by band. decodePngTexture opens the file,
 * checks its signature and sets up a Decoder, then decodeInto reads the rows and uploads them.
 * libpng reports errors by a long jump from onError back into decodeInto, so whatever must be
 * released belongs to the Decoder, whose destructor runs on each way out. The caller gets the
 * texture only after the last band is in.
 */
#include "engine/sdl/PngTexture.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/Log.h"

namespace eng::sdl {
namespace {

constexpr png_uint_32 kBandRows = 32;
// Keeps the sums below small: a row is at most 16384 * 4 = 65536 bytes and a band 2 MiB, so the
// casts to int cannot overflow.
constexpr png_uint_32 kMaxSide = 16384;

// What one decode owns. It lives on the heap and only its members change after setjmp, so
// everything in it keeps its value when libpng jumps back on an error.
struct Decoder {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    unsigned char* band = nullptr;
    SDL_Texture* texture = nullptr;
    // Tells a picture left to another decoder from a failed one, as decodeInto returns false for
    // both.
    bool unsupported = false;
    char error[200] = "";

    ~Decoder() {
        // Frees the info struct along with the read struct, so it needs no call of its own.
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        std::free(band);
        if (file) std::fclose(file);
        if (texture) SDL_DestroyTexture(texture);
    }
};

// libpng requires that an error handler never returns. The message is copied, cut to fit, before
// the jump, and decodePngTexture logs it.
void onError(png_structp png, png_const_charp message) {
    auto* d = static_cast<Decoder*>(png_get_error_ptr(png));
    std::snprintf(d->error, sizeof d->error, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// The same pixels SDL_image gives (8 bits a channel, no gamma applied), as B, G, R, A bytes.
void requestBgra(png_structp png, png_infop info, int depth, int color) {
    png_set_expand(png);  // palette and small grey depths to 8 bits, tRNS to alpha
    if (depth == 16) png_set_strip_16(png);
    if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Opaque alpha is added only when the file brings none. A tRNS chunk has already become an
    // alpha channel through png_set_expand, and either way a pixel ends up as four bytes.
    if (!(color & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_bgr(png);
}

// Between setjmp and its end nothing with a destructor lives here: an error jumps back to it.
bool decodeInto(Decoder* d, SDL_Renderer* renderer, bool streaming) {
    // setjmp gives 0 on the first pass; a libpng error below lands here again with a non-zero
    // value.
    if (setjmp(png_jmpbuf(d->png))) return false;
    png_init_io(d->png, d->file);
    // decodePngTexture has already read the 8 signature bytes, so libpng must not expect them
    // again.
    png_set_sig_bytes(d->png, 8);
    png_read_info(d->png, d->info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, color = 0, interlace = 0;
    png_get_IHDR(d->png, d->info, &w, &h, &depth, &color, &interlace, nullptr, nullptr);
    if (interlace != PNG_INTERLACE_NONE) {
        d->unsupported = true;  // its rows arrive in passes: SDL_image decodes it whole
        return false;
    }
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
        std::snprintf(d->error, sizeof d->error, "unusable size %ux%u", unsigned(w), unsigned(h));
        return false;
    }
    requestBgra(d->png, d->info, depth, color);
    // Must follow the requests above: only then does png_get_rowbytes tell the size of the
    // converted rows.
    png_read_update_info(d->png, d->info);
    const size_t pitch = size_t(w) * 4;
    // png_read_row writes this many bytes into the band, so a longer row would run past its end.
    if (png_get_rowbytes(d->png, d->info) != pitch) {
        std::snprintf(d->error, sizeof d->error, "rows of %zu bytes, not %zu", png_get_rowbytes(d->png, d->info), pitch);
        return false;
    }
    d->texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_BGRA32,
                                   streaming ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, int(w), int(h));
    d->band = static_cast<unsigned char*>(std::malloc(pitch * kBandRows));
    if (!d->texture || !d->band) {
        std::snprintf(d->error, sizeof d->error, "no %ux%u texture: %s", unsigned(w), unsigned(h), SDL_GetError());
        return false;
    }
    // A picture 70 rows high goes up in bands of 32, 32 and 6 rows, all through the same buffer.
    for (png_uint_32 y = 0; y < h; y += kBandRows) {
        const png_uint_32 rows = std::min(kBandRows, h - y);
        for (png_uint_32 r = 0; r < rows; ++r) png_read_row(d->png, d->band + r * pitch, nullptr);
        const SDL_Rect rect{0, int(y), int(w), int(rows)};
        if (SDL_UpdateTexture(d->texture, &rect, d->band, int(pitch)) != 0) {
            std::snprintf(d->error, sizeof d->error, "cannot fill the texture: %s", SDL_GetError());
            return false;
        }
    }
    return true;
}

}  // namespace

PngDecode decodePngTexture(SDL_Renderer* renderer, const std::string& path, bool streaming, SDL_Texture** out) {
    *out = nullptr;
    auto d = std::make_unique<Decoder>();
    d->file = std::fopen(path.c_str(), "rb");
    png_byte signature[8];
    if (!d->file || std::fread(signature, 1, sizeof signature, d->file) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        if (!d->file) {
            log("texture: cannot open %s", path.c_str());
            return PngDecode::Failed;
        }
        return PngDecode::Unsupported;
    }
    d->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, d.get(), onError, onWarning);
    if (d->png) d->info = png_create_info_struct(d->png);
    if (d->info && decodeInto(d.get(), renderer, streaming)) {
        // The decoder takes back the null in `*out`, so its destructor leaves the texture alone
        // and the caller now owns it.
        std::swap(*out, d->texture);
        return PngDecode::Done;
    }
    if (d->unsupported) return PngDecode::Unsupported;
    log("texture: %s: %s", path.c_str(), d->error[0] ? d->error : "cannot decode");
    return PngDecode::Failed;
}

}  // namespace eng::sdl
