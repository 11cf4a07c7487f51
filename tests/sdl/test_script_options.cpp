// The command line and the --script format.
#include <gtest/gtest.h>

#include "engine/sdl/Options.h"
#include "engine/sdl/Script.h"
#include "engine/sdl/SdlInput.h"
#include "tests/sdl/SdlTestSupport.h"

namespace eng::sdl::test {
namespace {

using Kind = ScriptEvent::Kind;

// The good command line gives each option once and must log no error. The bad ones are parsed one
// at a time, so each can be held to exactly one error and one log line.
TEST(Options, ParsesEveryOptionAndReportsBadOnes) {
    const char* argv[] = {"tabula", "--screenshot", "out.png", "--at", "2.5",    "--script", "s.txt", "--size",
                          "800x600", "--seed",      "42",      "--fullscreen", "--assets", "/a",
                          "--renderer", "opengles2", "--captured-frames-only"};
    // The program name is counted as argument 0, as in main. The bad cases below put "tabula" in
    // front for the same reason.
    ParsedOptions p = parseOptions(int(std::size(argv)), argv);
    EXPECT_TRUE(p.ok());
    const Options& o = p.options;
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_DOUBLE_EQ(o.at, 2.5);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.assets, "/a");
    EXPECT_EQ(o.renderer, "opengles2");
    EXPECT_TRUE(o.capturedFramesOnly);

    struct Case {
        const char* name;
        std::vector<const char*> args;
    } bad[] = {
        {"unknown option", {"--fly"}},
        {"missing value", {"--at"}},
        {"renderer without a name", {"--renderer"}},
        {"negative time", {"--at", "-1"}},
        {"size without x", {"--size", "800"}},
        {"zero size", {"--size", "0x600"}},
        {"size with junk", {"--size", "800x600px"}},
        {"seed not a number", {"--seed", "abc"}},
    };
    // A LogCapture per case keeps the counts apart, so a message logged for one case can't satisfy
    // the next.
    for (const Case& c : bad) {
        LogCapture logs;
        std::vector<const char*> args{"tabula"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ParsedOptions q = parseOptions(int(args.size()), args.data());
        EXPECT_EQ(q.errors.size(), 1u) << c.name;
        EXPECT_EQ(logs.count("options:"), 1) << c.name;
        // A size must be taken whole or not at all: "800x600px" starts with a usable 800, yet the
        // width has to stay 1366.
        EXPECT_EQ(q.options.width, 1366) << c.name << ": a bad value kept the default";
    }
}

TEST(Script, ParsesEachKindOfLine) {
    // The lines stand out of time order on purpose: the ones at 1 to 1.2 seconds follow 3.2, and
    // the expected list below is sorted by time. Nine event lines give ten events, since a tap
    // becomes a Down and, a sixtieth of a second later, an Up. The spaces around the screenshot
    // path are trimmed, while the one inside "Ana Maria" is kept.
    const std::string text =
        "# reach the name dialog\n"
        "\n"
        "2.5 tap 512 384\n"
        "3 key back\n"
        "3.2 text Ana Maria\n"
        "1 down 10 20\n"
        "1.1 move 15.5 20\n"
        "1.2 up 15.5 20\n"
        "4 key A\n"
        "4.5 screenshot  shots/menu.png \n"
        "5 quit\n";
    std::vector<ScriptEvent> ev = parseScript(text, "t");
    struct Want {
        double time;
        Kind kind;
        Vec2 pos;
        KeyCode key;
        std::string text;
    } want[] = {
        {1, Kind::Down, {10, 20}, KeyCode::Unknown, ""},
        {1.1, Kind::Move, {15.5f, 20}, KeyCode::Unknown, ""},
        {1.2, Kind::Up, {15.5f, 20}, KeyCode::Unknown, ""},
        {2.5, Kind::Down, {512, 384}, KeyCode::Unknown, ""},
        {2.5 + 1.0 / 60, Kind::Up, {512, 384}, KeyCode::Unknown, ""},
        {3, Kind::Key, {}, KeyCode::Back, ""},
        {3.2, Kind::Text, {}, KeyCode::Unknown, "Ana Maria"},
        {4, Kind::Key, {}, KeyCode::A, ""},
        {4.5, Kind::Screenshot, {}, KeyCode::Unknown, "shots/menu.png"},
        {5, Kind::Quit, {}, KeyCode::Unknown, ""},
    };
    ASSERT_EQ(ev.size(), std::size(want));
    for (size_t i = 0; i < ev.size(); ++i) {
        EXPECT_NEAR(ev[i].time, want[i].time, 1e-9) << "event " << i;
        EXPECT_EQ(ev[i].kind, want[i].kind) << "event " << i;
        EXPECT_EQ(ev[i].pos, want[i].pos) << "event " << i;
        EXPECT_EQ(ev[i].key, want[i].key) << "event " << i;
        EXPECT_EQ(ev[i].text, want[i].text) << "event " << i;
    }
    // The last capture is the screenshot at 4.5, not the quit that ends the script at 5.
    EXPECT_DOUBLE_EQ(ScriptPlayer(ev).lastCaptureTime(), 4.5);
}

TEST(Script, BadLinesAreLoggedWithTheirNumberAndSkipped) {
    const char* bad[] = {"tap 1 2", "x tap 1 2", "-1 tap 1 2", "1 tap 1", "1 tap 1 2 3", "1 tap a b",
                         "1 key", "1 key hyper", "1 text", "1 screenshot", "1 fly"};
    for (const char* line : bad) {
        LogCapture logs;
        std::vector<ScriptEvent> ev = parseScript(std::string("0 key back\n") + line + "\n", "s.txt");
        EXPECT_EQ(ev.size(), 1u) << line;
        EXPECT_EQ(logs.count("s.txt:2:"), 1) << line;
    }
}

TEST(Script, EveryKeyTheWindowDeliversHasAKeyLine) {
    // SDL's key codes are characters or scan codes with bit 30 set: walking both meets them all.
    std::vector<SDL_Keycode> codes;
    // The letter a is code 97 and comes from this loop; the left arrow, scan code 80 with bit 30
    // set, is 0x40000050 and comes from the next.
    for (SDL_Keycode c = 0; c < 128; ++c) codes.push_back(c);
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) codes.push_back(SDL_SCANCODE_TO_KEYCODE(SDL_Scancode(sc)));
    int delivered = 0;
    for (SDL_Keycode c : codes) {
        const KeyCode key = keyFromSdl(c);
        if (key == KeyCode::Unknown) continue;
        ++delivered;
        // The name goes out through keyName and back in through the parser, so the two must agree
        // on each key. An empty name stops the test here, before it could make a broken line.
        const std::string name = keyName(key);
        ASSERT_FALSE(name.empty()) << "SDL key " << c << " has no name in a script";
        std::vector<ScriptEvent> ev = parseScript("1 key " + name + "\n", "keys");
        ASSERT_EQ(ev.size(), 1u) << name;
        EXPECT_EQ(ev[0].key, key) << name;
    }
    // Without this floor of 47 the test would pass if keyFromSdl knew no key, because the loop
    // would skip every code.
    EXPECT_GE(delivered, 26 + 10 + 11) << "letters, digits and the named keys";
}

TEST(Script, PlayerHandsOutDueEventsInOrder) {
    ScriptPlayer p(parseScript("1 key a\n1 key b\n2 key c\n", "t"));
    EXPECT_EQ(p.peekDue(0.5), nullptr);
    std::string seen;
    // At 1.0 the inner loop takes both a and b, at 1.5 it finds nothing, and at 2.0 it takes c.
    for (double now : {1.0, 1.5, 2.0})
        while (const ScriptEvent* e = p.peekDue(now)) {
            // Subtracting KeyCode::A relies on the letter codes being consecutive: b is 1 above it
            // and gives 'b'.
            seen += char('a' + (int(e->key) - int(KeyCode::A)));
            // peekDue leaves the event in place, so this pop is what moves the loop on. The event
            // is read before it.
            p.pop();
        }
    EXPECT_EQ(seen, "abc");
    EXPECT_TRUE(p.finished());
    // A script without screenshots answers -1.
    EXPECT_EQ(p.lastCaptureTime(), -1);
}

}  // namespace
}  // namespace eng::sdl::test
