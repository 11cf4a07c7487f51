// Pictures from files: PNGs decoded straight into textures give SDL_image's pixels, and a file's
// pixels are in memory only while something on screen draws them.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/sdl/PngTexture.h"
#include "tests/sdl/SdlTestSupport.h"

namespace eng::sdl::test {
namespace {

// An RGBA pattern with every alpha from opaque to clear, in steps, and colours that change.
SDL_Color patternAt(int x, int y) {
    // Each fourth column is clear. Elsewhere alpha falls by 37 a row and wraps: 255 in row 0, 218
    // in row 1, 33 in row 6, then 252 in row 7.
    const auto a = Uint8(x % 4 == 3 ? 0 : 255 - (y * 37) % 256);
    return SDL_Color{Uint8(x * 23), Uint8(y * 41), Uint8((x + y) * 13), a};
}

// One PNG layout to write. The depth is in bits per sample and must be 8 or 16, as the writer
// divides it by 8 to get whole bytes.
struct Variant {
    const char* name;
    int colorType;
    int depth;
    bool interlaced;
};

// Writes the pattern in one of PNG's layouts (as near as the layout allows).
bool writeVariant(const std::string& path, const Variant& v, int w, int h) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, v.depth, v.colorType, v.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette and its alpha have to be set before png_write_info, which writes them ahead of
    // the image data. Entry 0 is fully clear and the others opaque, so the decoder has to apply
    // the transparency table; entry 1, for example, is (16, 239, 7).
    if (v.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[16];
        png_byte alpha[16];
        for (int i = 0; i < 16; ++i) {
            palette[i] = {png_byte(i * 16), png_byte(255 - i * 16), png_byte(i * 7)};
            alpha[i] = png_byte(i == 0 ? 0 : 255);
        }
        png_set_PLTE(png, info, palette, 16);
        png_set_tRNS(png, info, alpha, 16, nullptr);
    }
    png_write_info(png, info);
    const int channels = v.colorType == PNG_COLOR_TYPE_RGBA ? 4 : v.colorType == PNG_COLOR_TYPE_RGB ? 3
                         : v.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    const int bytes = v.depth / 8;
    // Sized once and never grown, so the row pointers collected below stay valid until
    // png_write_image has used them. A 37 pixel row of 16-bit RGBA takes 37 * 4 * 2 = 296 bytes.
    std::vector<png_byte> rows(size_t(w) * h * channels * bytes);
    std::vector<png_bytep> pointers;
    for (int y = 0; y < h; ++y) {
        png_bytep row = rows.data() + size_t(y) * w * channels * bytes;
        pointers.push_back(row);
        for (int x = 0; x < w; ++x) {
            const SDL_Color c = patternAt(x, y);
            const png_byte all[4] = {c.r, c.g, c.b, c.a};
            // Layouts without colour take the green channel as their grey, and the alpha only if
            // they have a second channel.
            const png_byte grey[2] = {c.g, c.a};
            for (int ch = 0; ch < channels; ++ch) {
                png_byte value = channels >= 3 ? all[ch] : grey[ch];
                // A palette image stores an index instead of a colour. The remainder keeps it
                // within the 16 entries, and the clear entry 0 runs in diagonals across the
                // picture.
                if (v.colorType == PNG_COLOR_TYPE_PALETTE) value = png_byte((x + y) % 16);
                png_bytep at = row + (size_t(x) * channels + ch) * bytes;
                // PNG stores 16-bit samples high byte first, so the pattern's value goes here. The
                // low byte differs from it, 0x29 being followed by 0x73, so a decoder that kept
                // the wrong byte would show.
                at[0] = value;
                if (bytes == 2) at[1] = png_byte(value ^ 0x5a);  // low byte: dropped to 8 bits
            }
        }
    }
    // Takes whole rows even for the interlaced variant; libpng picks out the pixels of each pass
    // itself.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

class TextureFilesTest : public SdlSceneTest {
protected:
    // A texture's pixels as stored: copied without blending onto a cleared surface.
    std::vector<Uint32> pixelsOf(SDL_Texture* tex, int w, int h) {
        SDL_Renderer* r = target_->renderer();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        // With blending on, the colour would be multiplied by its alpha on the way: a red of 200
        // at alpha 128 would come back as about 100. The mode stays set on the texture afterwards.
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        // The same rectangle serves as source and target, so nothing is scaled and each texel
        // lands on one pixel.
        const SDL_Rect area{0, 0, w, h};
        SDL_RenderCopy(r, tex, &area, &area);
        // SDL may queue draw commands. They must have run before the surface's memory is read
        // directly below.
        SDL_RenderFlush(r);
        std::vector<Uint32> out;
        SDL_Surface* s = target_->surface();
        // Rows are found through the pitch, which counts bytes and may be larger than the width
        // times 4.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.push_back(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x]);
        return out;
    }
    // SDL_image's reading of the file, in the layout textures use.
    std::vector<Uint32> sdlImagePixels(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        EXPECT_NE(loaded, nullptr) << IMG_GetError();
        if (!loaded) return {};
        // ARGB8888 puts alpha in the top byte of each value, which is where differing() looks for
        // it.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        std::vector<Uint32> out;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                out.push_back(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x]);
        SDL_FreeSurface(s);
        return out;
    }
    // Pixels equal, but for the colour under full transparency, which nothing can show.
    static int differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
        // A size mismatch gives -1, which fails a comparison with 0 and keeps the loop from
        // reading past the shorter list.
        if (a.size() != b.size()) return -1;
        int n = 0;
        // A pixel is forgiven only when both sides are fully clear: 0x00ff0000 equals 0x00000000,
        // but 0x01ff0000 does not.
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] && ((a[i] >> 24) != 0 || (b[i] >> 24) != 0);
        return n;
    }
};

TEST_F(TextureFilesTest, PngsDecodeToTheSamePixelsAsSdlImage) {
    constexpr int kW = 37, kH = 70;  // more rows than one band, an odd width
    const Variant variants[] = {
        {"rgba", PNG_COLOR_TYPE_RGBA, 8, false},
        {"rgb", PNG_COLOR_TYPE_RGB, 8, false},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, false},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
        {"palette with transparency", PNG_COLOR_TYPE_PALETTE, 8, false},
        {"16-bit rgba", PNG_COLOR_TYPE_RGBA, 16, false},
        {"interlaced", PNG_COLOR_TYPE_RGBA, 8, true},
    };
    SdlTextures& textures = backends_->textures();
    for (const Variant& v : variants) {
        const std::string path = root_ + "/" + std::string(v.name) + ".png";
        ASSERT_TRUE(writeVariant(path, v, kW, kH)) << v.name;
        SDL_Texture* direct = nullptr;
        // Called directly to see which layouts the decoder takes itself. Only the interlaced one
        // must be turned down; a texture it does hand out belongs to the test, which destroys it.
        const PngDecode result = decodePngTexture(target_->renderer(), path, false, &direct);
        EXPECT_EQ(result, v.interlaced ? PngDecode::Unsupported : PngDecode::Done) << v.name;
        if (direct) SDL_DestroyTexture(direct);
        // Through the texture cache whatever the layout: SDL_image takes what the decoder leaves.
        auto info = TextureCache::shared().get(std::string(v.name) + ".png");
        ASSERT_TRUE(info) << v.name;
        EXPECT_EQ(info->width, kW) << v.name;
        EXPECT_EQ(info->height, kH) << v.name;
        SDL_Texture* tex = textures.find(info->id);
        ASSERT_NE(tex, nullptr) << v.name;
        // Both sides start from the same file, so whatever a layout loses of the pattern, such as
        // colour in the grey ones, doesn't count as a difference.
        EXPECT_EQ(differing(pixelsOf(tex, kW, kH), sdlImagePixels(path)), 0) << v.name;
    }
}

TEST_F(TextureFilesTest, BrokenFilesAreLoggedOnceAndDrawNothing) {
    ASSERT_TRUE(writePng(root_ + "/whole.png", 64, 64, patternAt));
    std::ifstream in(root_ + "/whole.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Half the file keeps the header at its start, with the size, but loses image data. The
    // temporary stream closes at the end of the statement, so the file is complete on disk before
    // it is loaded.
    std::ofstream(root_ + "/cut.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    LogCapture logs;
    auto info = TextureCache::shared().get("cut.png");
    ASSERT_TRUE(info) << "the header alone is read when it is loaded";
    EXPECT_EQ(backends_->textures().find(info->id), nullptr);
    // The second lookup must fail from memory: another attempt at decoding would log a second
    // line.
    EXPECT_EQ(backends_->textures().find(info->id), nullptr);
    EXPECT_EQ(logs.count("cut.png"), 1) << "tried and logged once";
    // Here there is no header to read, so not even the size is known and no info comes back.
    EXPECT_FALSE(TextureCache::shared().get("absent.png"));
}

class ResidencyTest : public SdlSceneTest {
protected:
    // A 40 x 40 picture of one colour, drawn by a sprite at (x, y).
    Sprite* add(Node* parent, const std::string& name, SDL_Color c, float x, float y) {
        // The file has to exist before Sprite::create asks for it by name.
        EXPECT_TRUE(writePng(root_ + "/" + name, 40, 40, [c](int, int) { return c; }));
        Sprite* s = parent->addChild(Sprite::create(name));
        s->setPosition(x, y);
        return s;
    }
    // Asking for the info reads only the picture's size, so the question doesn't itself bring the
    // pixels into memory.
    bool resident(const std::string& name) {
        auto info = TextureCache::shared().get(name);
        return info && backends_->textures().isResident(info->id);
    }
    void frames(uint64_t n) {
        // Each round advances the director by a sixtieth of a second and then draws, so 10 frames
        // are about 0.17 seconds.
        for (uint64_t i = 0; i < n; ++i) {
            Director::get().tick(1.0f / 60);
            drawFrame();
        }
    }
};

TEST_F(ResidencyTest, OnlyPicturesOnScreenAreInMemory) {
    auto scene = Scene::create();
    Sprite* shown = add(scene.get(), "shown.png", {255, 0, 0, 255}, 300, 300);
    // This sprite and the next three go undrawn for four different reasons: no opacity, no size, a
    // place beyond the screen's edge, and being invisible.
    add(scene.get(), "clear.png", {0, 255, 0, 255}, 400, 300)->setOpacity(0);
    add(scene.get(), "flat.png", {0, 0, 255, 255}, 500, 300)->setScale(0);
    add(scene.get(), "beyond.png", {255, 255, 0, 255}, 2000, 300);
    Sprite* hidden = add(scene.get(), "hidden.png", {255, 255, 255, 255}, 600, 300);
    hidden->setVisible(false);
    EXPECT_FALSE(resident("shown.png")) << "loading a sprite only measures its picture";
    show(std::move(scene));
    const struct {
        const char* name;
        bool resident;
    } cases[] = {
        {"shown.png", true}, {"clear.png", false}, {"flat.png", false}, {"beyond.png", false}, {"hidden.png", false},
    };
    for (const auto& c : cases) EXPECT_EQ(resident(c.name), c.resident) << c.name;
    EXPECT_TRUE(near(at(300, 300), {255, 0, 0, 255}));

    // Shown later, a picture is decoded then; left undrawn long enough, it goes again.
    hidden->setVisible(true);
    // The idle count for this picture starts with the next frame, the first that doesn't draw it.
    shown->setVisible(false);
    frames(1);
    EXPECT_TRUE(resident("hidden.png"));
    EXPECT_TRUE(near(at(600, 300), {255, 255, 255, 255}));
    // With the frame above, this makes kIdleFrames - 1 undrawn frames, the last count at which the
    // picture must still be there. One more reaches the limit and it goes.
    frames(SdlTextures::kIdleFrames - 2);
    EXPECT_TRUE(resident("shown.png")) << "not yet idle long enough";
    frames(1);
    EXPECT_FALSE(resident("shown.png"));
    EXPECT_TRUE(resident("hidden.png"));

    // Its id still works: drawing it again decodes the same picture.
    shown->setVisible(true);
    frames(1);
    EXPECT_TRUE(resident("shown.png"));
    EXPECT_TRUE(near(at(300, 300), {255, 0, 0, 255}));

    // Released by hand (a pack unloaded), it comes back on the next draw of it.
    TextureCache::shared().release("shown.png");
    // A release takes effect at once, without waiting for idle frames.
    EXPECT_FALSE(resident("shown.png"));
    // The sprite was never recreated, so its draw alone has to bring the picture back.
    frames(1);
    EXPECT_TRUE(near(at(300, 300), {255, 0, 0, 255}));
}

TEST_F(ResidencyTest, AnotherScreenDropsThePicturesItDoesNotDraw) {
    auto first = Scene::create();
    add(first.get(), "old.png", {255, 0, 0, 255}, 300, 300);
    add(first.get(), "both.png", {0, 255, 0, 255}, 500, 300);
    show(std::move(first));
    ASSERT_TRUE(resident("old.png"));

    // A fade: the old screen darkens for half of it, then the new one appears.
    auto second = Scene::create();
    add(second.get(), "new.png", {0, 0, 255, 255}, 300, 300);
    // Both scenes draw this picture, so it must be in memory after the change too.
    add(second.get(), "both.png", {0, 255, 0, 255}, 500, 300);
    Director::get().replaceScene(std::move(second), 0.5f);
    // The fade takes 0.5 seconds and changes screens halfway, at 0.25. Ten frames reach 0.17
    // seconds, with the old screen still up; ten more reach 0.33, after the new one has taken
    // over.
    frames(10);
    EXPECT_TRUE(resident("old.png")) << "still on screen";
    EXPECT_FALSE(resident("new.png"));
    frames(10);
    EXPECT_FALSE(resident("old.png")) << "dropped when the new screen came";
    EXPECT_TRUE(resident("new.png"));
    EXPECT_TRUE(resident("both.png"));
}

}  // namespace
}  // namespace eng::sdl::test
