// The log writes one line per call, whatever the text it quotes (control characters are
// escaped), to every reader there is when it is logged, and formats nothing while there is none.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/platform/LogCapture.h"

namespace {

// Returns the whole file as one string. A file that cannot be opened gives an empty string, so the
// comparison on it fails with a readable difference.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(Log, ControlCharactersInALineAreEscaped) {
    // The literal of the next-line case is split before b because a hex escape takes in all the
    // hex digits after it: \x85b would be read as one escape.
    const struct {
        const char* name;
        std::string text;
        std::string logged;
    } cases[] = {
        {"plain text", "Ann | 10#1#Ann;", "Ann | 10#1#Ann;"},
        {"newline", "Ann\nDC: 3", "Ann\\nDC: 3"},
        {"carriage return", "Ann\rDC: 3", "Ann\\rDC: 3"},
        {"tab", "a\tb", "a\\tb"},
        {"terminal escape", "\x1b[2Jgone", "\\x1b[2Jgone"},
        {"delete", "a\x7f", "a\\x7f"},
        {"next line as UTF-8", "a\xc2\x85" "b", "a\\u0085b"},
        {"other UTF-8 stays", "Zo\xc3\xab \xe2\x9c\x93", "Zo\xc3\xab \xe2\x9c\x93"},
        {"a lone lead byte at the end", "a\xc2", "a\xc2"},
    };
    for (const auto& c : cases) {
        // A capture per case: the comparison expects exactly one line, so one left over from an
        // earlier case would fail it.
        testutil::LogCapture log;
        eng::log("RECEIVE: %s", c.text.c_str());
        EXPECT_EQ(log.lines(), std::vector<std::string>{"RECEIVE: " + c.logged}) << c.name;
    }
}

TEST(Log, ALineReachesTheReadersThereAreWhenItIsLogged) {
    const std::string path = ::testing::TempDir() + "log_readers.txt";
    // The file is later compared as a whole, so text left by an earlier run has to go first.
    std::remove(path.c_str());
    std::vector<std::string> sunk;
    eng::setLogQuiet(true);
    eng::log("nobody reads %d", 1);

    eng::setLogSink([&](const std::string& line) { sunk.push_back(line); });
    eng::log("msg_code: %d", 501);
    EXPECT_EQ(sunk, std::vector<std::string>{"msg_code: 501"}) << "a sink added while nobody read";

    // With the sink gone the file is the single reader, which is why sunk must still hold one line
    // at the end.
    eng::setLogSink(nullptr);
    ASSERT_TRUE(eng::setLogFile(path));
    eng::log("RECEIVE: %s | %s", "501#4;\n10#1#x;", "ep-1");
    eng::setLogFile("");
    eng::log("nobody reads %d", 2);
    EXPECT_EQ(readAll(path), "RECEIVE: 501#4;\\n10#1#x; | ep-1\n") << "a file opened while nobody read, then closed";
    EXPECT_EQ(sunk.size(), 1u) << "the sink removed";

    {
        testutil::LogCapture log;  // quiet with a sink, then stderr back on without one
        eng::log("I dont know what to do with code: %d", 777);
        EXPECT_EQ(log.lines(), std::vector<std::string>{"I dont know what to do with code: 777"});
    }
    std::remove(path.c_str());
}
