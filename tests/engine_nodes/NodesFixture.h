/*
 * Points the engine at a folder of the test's own, collects its log lines and undoes those global
 * settings afterwards. Tests write files below that folder with writeFile or writePng, let the
 * engine load them by relative name and then count matching log lines. The plist and frame
 * builders only assemble strings, so frame2 results are nested inside plist before being written
 * or parsed. A derived fixture must run the base SetUp before it calls runner().
 */
#pragma once
// Shared set-up for the node tests: a headless engine over a private resource folder, tiny PNG
// files written on demand, and the log lines of the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessRunner.h"
#include "tests/support/TestFolder.h"

namespace nodes_test {

// Returns the raw register without the final inversion, which the caller applies with ~. Passing
// an earlier result as crc continues the sum over a further block.
inline uint32_t crc32(const unsigned char* data, size_t n, uint32_t crc = 0xffffffffu) {
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        // The subtraction gives all ones when the low bit is set and zero otherwise, which applies
        // the polynomial without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc;
}

/// Signature, IHDR (with its CRC) and IEND: enough for anything that reads sizes.
inline std::string pngBytes(uint32_t w, uint32_t h) {
    auto be32 = [](std::string& s, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) s.push_back(char((v >> shift) & 0xff));
    };
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr = "IHDR";
    be32(ihdr, w);
    be32(ihdr, h);
    // The length is spelled out because a plain conversion would stop at the first zero byte.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
    // Counts the data alone: 4 + 4 + 5 bytes, without the four letters of the chunk type.
    be32(out, 13);
    out += ihdr;
    // The checksum covers type and data but not the length, which is why both were gathered in
    // ihdr first.
    be32(out, ~crc32(reinterpret_cast<const unsigned char*>(ihdr.data()), ihdr.size()));
    be32(out, 0);
    out += "IEND";
    be32(out, 0xae426082u);
    return out;
}

class NodesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = testsupport::freshTestFolder("tabula-nodes");
        eng::setResourceRoot(root_.string());
        eng::setLogQuiet(true);
        // The sink captures this, so TearDown has to remove it before the fixture is destroyed.
        eng::setLogSink([this](const std::string& line) { logs_.push_back(line); });
        runner_ = std::make_unique<eng::HeadlessRunner>();
    }
    void TearDown() override {
        // The runner goes while the sink is still set, so whatever it logs on its way out lands in
        // logs_, which still exists.
        runner_.reset();
        eng::setLogSink(nullptr);
        eng::setLogQuiet(false);
        eng::setResourceRoot(".");
        std::filesystem::remove_all(root_);
    }

    void writeFile(const std::string& name, const std::string& bytes) {
        auto path = root_ / name;
        // An output stream does not create folders, and names such as "gfx/b.png" need one.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void writePng(const std::string& name, uint32_t w, uint32_t h) { writeFile(name, pngBytes(w, h)); }

    size_t logsContaining(const std::string& part) const {
        size_t n = 0;
        for (const auto& l : logs_) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    eng::HeadlessRunner& runner() { return *runner_; }

    std::filesystem::path root_;
    std::vector<std::string> logs_;
    std::unique_ptr<eng::HeadlessRunner> runner_;
};

/// A texture-packer plist around the given frame entries ("<key>name</key><dict>...</dict>").
inline std::string plist(int format, const std::string& frames, const std::string& texture = "pack.png",
                         const std::string& size = "{64,64}") {
    // The arguments are pasted in unescaped, so they must already be valid XML text.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>frames</key><dict>)" + frames + R"(</dict>
<key>metadata</key><dict>
<key>format</key><integer>)" + std::to_string(format) + R"(</integer>
<key>textureFileName</key><string>)" + texture + R"(</string>
<key>size</key><string>)" + size + R"(</string>
</dict></dict></plist>)";
}

inline std::string frame2(const std::string& name, const std::string& rect, bool rotated = false,
                          const std::string& offset = "{0,0}", const std::string& source = "") {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + "<key>sourceColorRect</key><string>{{0,0},{1,1}}</string>" +
           (source.empty() ? "" : "<key>sourceSize</key><string>" + source + "</string>") + "</dict>";
}

}  // namespace nodes_test
