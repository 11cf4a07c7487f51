/*
 * Supplies the skeleton tests with known input, both as text in memory and as files on disk. The
 * atlas and JSON texts go either straight to the parsers, which knownSkeleton does in the needed
 * order, atlas first, or through ResourceFolder into a temporary directory that the engine's
 * loaders then read from. ResourceFolder works by replacing the engine's global resource root, so
 * it must outlive every load that depends on it. Its destructor puts the old root back.
 */
#pragma once
// A small known skeleton, and a temporary resource folder to load files from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/FileUtils.h"
#include "engine/SkeletonData.h"
#include "tests/platform/LogCapture.h"

namespace skeltest {

// Two slots: a 20 x 20 square on the root and a 10 x 4 bar 15 units right of it, on "arm".
inline const char* kAtlas = "tex.png 64 64\nsq 0 0 32 32\nbar 32 0 32 16\n";
// Expected numbers in the tests are worked out from these values, so a change here has to be
// carried over to them. "dot" borrows the region "sq", while "sq" and "bar" use the region of
// their own name. Apart from "grow", the animations give no duration and get it from their last
// key, 1 s in each case.
inline const char* kJson = R"({
 "skeleton": {"x": -50, "y": -50, "width": 100, "height": 100},
 "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10, "y": 0}],
 "slots": [{"name": "base", "bone": "root", "attachment": "sq", "color": "ffffffff"},
           {"name": "tip", "bone": "arm", "attachment": "bar", "color": "ff000080"}],
 "attachments": {"base": {"sq": {"width": 20, "height": 20}},
                 "tip": {"bar": {"x": 5, "width": 10, "height": 4},
                         "dot": {"region": "sq", "width": 2, "height": 2}}},
 "animations": {
  "turn": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}}},
  "step": {"bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"},
                                           {"time": 1, "x": 10, "y": 20}]}}},
  "grow": {"duration": 2, "bones": {"root": {"scale": [{"time": 0, "x": 1, "y": 1},
                                                       {"time": 2, "x": 3, "y": 2}]}}},
  "ease": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0, "curve": "smooth"},
                                        {"time": 1, "value": 100}]}}},
  "fade": {"slots": {"tip": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "00000000"}],
                             "attachment": [{"time": 0, "name": "bar"}, {"time": 0.5, "name": null},
                                            {"time": 0.75, "name": "dot"}]}}}
 }
})";

inline eng::SkeletonData knownSkeleton() {
    // The checks here do not stop the function, because gtest's fatal ones need a void return
    // type. value_or therefore supplies an empty object after a failure, and the test goes on to
    // fail without reading an empty optional.
    std::string error;
    auto atlas = eng::parseSkeletonAtlas(kAtlas, "test/known.atlas", error);
    EXPECT_TRUE(atlas) << error;
    auto data = eng::parseSkeletonData(kJson, atlas.value_or(eng::SkeletonAtlas{}), 1, error);
    EXPECT_TRUE(data) << error;
    return data.value_or(eng::SkeletonData{});
}

/// A folder of its own as the resource root for the test's lifetime.
class ResourceFolder {
public:
    ResourceFolder() {
        // A writable array and not a pointer to a literal, because mkdtemp fills in the X
        // characters in place.
        char pattern[] = "/tmp/skeleton_tests_XXXXXX";
        const char* made = mkdtemp(pattern);
        dir_ = made ? made : "/tmp";
        // Has to be read before the root is replaced, or there would be nothing to restore.
        previous_ = eng::resourceRoot();
        eng::setResourceRoot(dir_);
    }
    ~ResourceFolder() {
        eng::setResourceRoot(previous_);
        // With an error code remove_all reports trouble through it and does not throw a filesystem
        // error, which would end the program if it left a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void write(const std::string& name, const std::string& text) const {
        const std::filesystem::path path = std::filesystem::path(dir_) / name;
        // Lets a name contain a subfolder, as in "spine/a.json".
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps line endings as given. The stream is a temporary, so the file is
        // flushed and closed by the end of the statement and can be read at once.
        std::ofstream(path, std::ios::binary) << text;
    }
    /// The 24 bytes a PNG-header texture backend reads for the size.
    void writePngHeader(const std::string& name, int w, int h) const {
        std::string png = "\x89PNG\r\n\x1a\n";
        // The length is passed explicitly because the text starts with zero bytes, and a plain C
        // string would end at the first one.
        png += std::string("\0\0\0\x0dIHDR", 8);
        // Width and height follow as four bytes each, highest first: 300 is written as 00 00 01
        // 2c. With the 16 bytes before them that makes 24.
        for (int v : {w, h})
            for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xff);
        write(name, png);
    }

private:
    std::string dir_, previous_;
};

}  // namespace skeltest
