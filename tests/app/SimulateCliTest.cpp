// The program's headless mode: its arguments, exit codes and printout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/SimulateCli.h"

// Each row runs the headless mode in this process, with both output streams captured, and compares
// the exit code. The bad rows cover a missing or malformed count, a negative seed and wrong seat
// lists; they exit with 2, yet still count as simulate requests.
TEST(SimulateCli, CommandLine) {
    struct Case {
        const char* name;
        std::vector<const char*> args;
        int code;
    };
    const Case cases[] = {
        {"plain", {"tabula", "--simulate", "20", "--seed", "3", "--seats", "2,2,0,2"}, 0},
        {"default seats and seed", {"tabula", "--simulate", "5"}, 0},
        {"other arguments are left alone", {"tabula", "--assets", "x", "--simulate", "5"}, 0},
        {"missing count", {"tabula", "--simulate"}, 2},
        {"count not a number", {"tabula", "--simulate", "ten"}, 2},
        {"count zero", {"tabula", "--simulate", "0"}, 2},
        {"negative seed", {"tabula", "--simulate", "5", "--seed", "-1"}, 2},
        {"three seats", {"tabula", "--simulate", "5", "--seats", "2,2,2"}, 2},
        {"bad seat type", {"tabula", "--simulate", "5", "--seats", "2,3,2,2"}, 2},
        {"one seat in play", {"tabula", "--simulate", "5", "--seats", "0,0,2,0"}, 2},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        // The entry points take argv as main does, with non-const char pointers, so the literals'
        // constness is cast away; the callee must not write to them.
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = cli::runSimulateCli(static_cast<int>(argv.size()), argv.data());
        // Both captures end before the first expectation, or a failure message printed to stdout
        // would be swallowed.
        const std::string out = testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_TRUE(cli::isSimulateRequest(static_cast<int>(argv.size()), argv.data())) << c.name;
        if (c.code == 0) {
            EXPECT_NE(out.find("seat 3 wins:"), std::string::npos) << c.name << "\n" << out;
            EXPECT_NE(out.find("matches per second:"), std::string::npos) << c.name;
        }
    }
    char prog[] = "tabula";
    char* plain[] = {prog};
    EXPECT_FALSE(cli::isSimulateRequest(1, plain));
}

TEST(SimulateCli, SameSeedSamePrintout) {
    char a0[] = "t", a1[] = "--simulate", a2[] = "50", a3[] = "--seed", a4[] = "77";
    char* argv[] = {a0, a1, a2, a3, a4};
    std::string outs[2];
    for (std::string& out : outs) {
        testing::internal::CaptureStdout();
        cli::runSimulateCli(5, argv);
        out = testing::internal::GetCapturedStdout();
        // Drops everything from the timing line on, so only the text before it is compared.
        // Without that line find gives npos and the whole printout is kept.
        out = out.substr(0, out.find("matches per second"));  // the one line that depends on speed
    }
    EXPECT_EQ(outs[0], outs[1]);
}
