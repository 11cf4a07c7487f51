// Links open with the desktop's handler (xdg-open) run as a child process: one that is missing
// fails at once, one that fails later is reported when it is reaped, one that works stays silent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdl/SdlApp.h"

namespace {

namespace fs = std::filesystem;

class OpenUrl : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("open_url_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        ::setenv("PATH", dir_.c_str(), 1);  // only the fake handler, if the case writes one
    }
    void TearDown() override {
        ::setenv("PATH", oldPath_.c_str(), 1);
        fs::remove_all(dir_);
    }
    // A handler that writes the link it was given, then exits with code.
    void fakeHandler(int code) {
        const fs::path script = dir_ / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (dir_ / "given").string() << "'\nexit " << code
                              << "\n";
        fs::permissions(script, fs::perms::owner_all);
    }
    // Polls until every handler has ended (a real child process: bounded, not timed).
    void reapAll() {
        for (int i = 0; i < 1000 && eng::sdl::pollOpenedUrls() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(eng::sdl::pollOpenedUrls(), 0u);
    }
    fs::path dir_;
    std::string oldPath_;
};

TEST_F(OpenUrl, AMissingOrFailingHandlerIsReportedAndAWorkingOneIsNot) {
    const std::string url = "https://example.com/a?b=c&d=e f";
    const struct {
        const char* name;
        int handler;  // exit code of the fake handler, -1 for none installed
        bool opened, reportedLater;
    } cases[] = {
        {"no handler", -1, false, false},
        {"handler opens it", 0, true, false},
        {"handler finds no application", 3, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir_ / "xdg-open");
        fs::remove(dir_ / "given");
        if (c.handler >= 0) fakeHandler(c.handler);
        std::vector<std::string> late;
        EXPECT_EQ(eng::sdl::openUrl(url, [&late](const std::string& u) { late.push_back(u); }), c.opened);
        reapAll();
        EXPECT_EQ(late, c.reportedLater ? std::vector<std::string>{url} : std::vector<std::string>{});
        if (c.handler >= 0) {
            std::ifstream given(dir_ / "given");
            std::string text((std::istreambuf_iterator<char>(given)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text, url) << "the link reaches the handler as one argument";
        }
    }
}

}  // namespace
