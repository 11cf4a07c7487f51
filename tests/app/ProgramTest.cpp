// The real program: --help, --version, a bad option, an offscreen run that writes its log to a
// file and a screenshot at the window size asked for, where it finds its data, and its man page.
#ifdef TABULA_BINARY
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "engine/PngHeader.h"
#include "engine/Store.h"
#include "tests/store/RawStore.h"
#include "tests/support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// Starts the built program as a separate process and judges it from outside, by its exit code, its
// two output streams and the files it leaves. Every run goes through Program::run(), which works
// in the test's own folder dir_, sends both streams to files there and reads them back into this
// struct. The same folder holds the private data folder, so a test can prepare the store before a
// run or open it afterwards, once the program has ended and let go of it.
struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

// A file that cannot be opened gives an empty string and no error, so callers that need content
// have to check for it.
std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::freshTestFolder("app_program");
    }
    // Takes the logs, screenshots, linked programs and the store of the test with it.
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the program from the test's own folder with a private data folder and a time limit;
    // output goes to files.
    Outcome run(const std::string& args, const std::string& program = TABULA_BINARY) {
        // Paths are wrapped in single quotes, so they may contain spaces but no single quote. The
        // arguments go in as they are and the shell splits them, so callers quote their own paths.
        // The dummy audio driver lets the program run on a machine without a sound device.
        std::string cmd = "cd '" + dir_.string() + "' && XDG_DATA_HOME='" + (dir_ / "data").string() +
                          "' SDL_AUDIODRIVER=dummy timeout 120 '" + program + "' " + args + " >'" +
                          (dir_ / "out").string() + "' 2>'" + (dir_ / "err").string() + "'";
        int status = std::system(cmd.c_str());
        Outcome r;
        // std::system returns a wait status, not an exit code. A run that exceeds the 120 s yields
        // 124 from the timeout command, and a shell ended by a signal yields -1, so neither can
        // pass for a success.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = slurp(dir_ / "out");
        r.err = slurp(dir_ / "err");
        return r;
    }
    fs::path dir_;
};

TEST_F(Program, HelpListsTheOptionsAndVersionPrintsTheVersion) {
    Outcome help = run("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option :
         {"Usage: tabula", "--help", "--version", "--log FILE", "--size WxH", "--screenshot", "bottom-left corner"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    Outcome version = run("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "tabula " TABULA_VERSION "\n");
}

TEST_F(Program, BadOptionsAreErrorsOnStandardError) {
    // The second case is a known option with its value left out, which has to be reported as such
    // and not as an unknown option.
    const struct {
        const char* args;
        const char* said;
    } cases[] = {{"--no-such-option", "--no-such-option"}, {"--log", "--log needs a file name"}};
    for (const auto& c : cases) {
        Outcome r = run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find("tabula --help"), std::string::npos) << c.args << ": " << r.err;
    }
}

TEST_F(Program, AnOffscreenRunLogsToTheFileAndWritesTheScreenshot) {
    const fs::path shot = dir_ / "menu.png", log = dir_ / "run.log";
    // At 5.6 s the splash is over and the menu has started, which is why both scenes must appear
    // in the log.
    Outcome r = run("--assets '" TABULA_ASSET_DIR "' --seed 3 --size 1024x768 --screenshot '" + shot.string() +
                "' --at 5.6 --log '" + log.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string logged = slurp(log);
    for (const char* line : {"ANALYTICS: screen SceneSplash", "ANALYTICS: screen SceneMenu"}) {
        EXPECT_NE(logged.find(line), std::string::npos) << line << " in the log file";
        EXPECT_NE(r.err.find(line), std::string::npos) << line << " on standard error";
    }
    std::optional<eng::PngSize> size = eng::readPngSize(shot.string());
    // Stops the test here if the file is missing or no PNG, as the size is read through the
    // optional below.
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, 1024);
    EXPECT_EQ(size->height, 768);
}

TEST_F(Program, TheFirstRunNameIsKeptAndTheExitDialogEndsTheProgram) {
    const fs::path script = dir_ / "run.txt", late = dir_ / "late.png";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the program reads it. Tap positions are in the 1366x768 layout and not in window
    // pixels: 683 is the middle of the width, and 720 would lie outside a window 384 high.
    std::ofstream(script) << "13.6 tap 683 404\n"  // the name field of the first-run panel
                             "13.7 text Budi\n"
                             "13.8 key enter\n"
                             "14.0 tap 683 225\n"  // its check button
                             "15.5 key escape\n"   // Back: the exit dialog
                             "16.2 tap 111 720\n"  // its exit button
                             "40.0 screenshot " + late.string() + "\n";
    Outcome r = run("--assets '" TABULA_ASSET_DIR "' --seed 3 --size 683x384 --script '" + script.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(fs::exists(late)) << "the program ended at the exit button, before the late screenshot";
    std::unique_ptr<eng::Store> store = eng::Store::open((dir_ / "data" / "tabula" / "store.db").string());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->getBool("has_saved_offline_name", false));
    // The program adds an underscore and a further part to the typed name, so only the first five
    // characters are compared. A missing name gives an empty string, which fails the check without
    // throwing.
    EXPECT_EQ(store->getString("saved_offline_name", "").substr(0, 5), "Budi_");
}

// The program at `at` under dir_, linked (or copied) from the built one.
fs::path placeProgram(const fs::path& at) {
    fs::create_directories(at.parent_path());
    std::error_code ec;
    // A hard link is a path in its own right, whereas a symbolic link could be resolved back to
    // the build tree, and the program would then find its data there. Hard links do not work
    // across file systems, so a copy takes over in that case; if that fails too, copy_file throws.
    fs::create_hard_link(TABULA_BINARY, at, ec);
    if (ec) fs::copy_file(TABULA_BINARY, at);
    return at;
}

TEST_F(Program, FindsItsDataBesideItselfOrNamesTheFoldersItLookedIn) {
    // The program's message is compared as text, so the path must have no "." or ".." parts left
    // in it.
    const std::string assets = fs::path(TABULA_ASSET_DIR).lexically_normal().string();
    fs::create_directories(dir_ / "usr/share/games");
    fs::create_directory_symlink(assets, dir_ / "usr/share/games/tabula");
    fs::create_directories(dir_ / "empty");
    // The installed program stands in usr/games and its data in usr/share/games/tabula, one folder
    // up and then down. The other has nothing around it, so every place it looks in comes up
    // empty.
    const fs::path installed = placeProgram(dir_ / "usr/games/tabula"), alone = placeProgram(dir_ / "alone/bin/tabula");
    const std::string shot = " --size 320x180 --screenshot '" + (dir_ / "shot.png").string() + "'";
    const struct {
        const char* name;
        std::string program, args;
        int exitCode;
        std::vector<std::string> said, notSaid;
    } cases[] = {
        {"the build tree", TABULA_BINARY, shot, 0, {"data: " + assets}, {}},
        {"an installed tree", installed.string(), shot, 0, {"data: " + (dir_ / "usr/share/games/tabula").string()}, {}},
        {"no data anywhere", alone.string(), shot, 1,
         {"tpack/Wendlo-0.plist", (dir_ / "alone/assets").string(), (dir_ / "alone/share/games/tabula").string(),
          "--assets DIR"},
         {}},
        {"an empty --assets folder", alone.string(), "--assets '" + (dir_ / "empty").string() + "'" + shot, 1,
         {(dir_ / "empty").string() + " (given with --assets)"}, {(dir_ / "alone/assets").string()}},
    };
    for (const auto& c : cases) {
        // The cases share one screenshot path; a file left by an earlier case would make a later
        // failure look like a success.
        fs::remove(dir_ / "shot.png");
        Outcome r = run(c.args, c.program);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err;
        EXPECT_EQ(fs::exists(dir_ / "shot.png"), c.exitCode == 0) << c.name;
        for (const std::string& s : c.said) EXPECT_NE(r.err.find(s), std::string::npos) << c.name << ": " << s << " in\n" << r.err;
        // A folder given with --assets is the only one tried: when it is empty, the usual places
        // must not be named as searched.
        for (const std::string& s : c.notSaid) EXPECT_EQ(r.err.find(s), std::string::npos) << c.name << ": " << s;
    }
}

TEST_F(Program, TheManPageDescribesEveryOptionOfTheHelp) {
    const std::string man = slurp(TABULA_MAN_PAGE), help = run("--help").out;
    ASSERT_FALSE(man.empty()) << TABULA_MAN_PAGE;
    int options = 0;
    // Each "--" in the help starts an option whose name runs up to the first character that is
    // neither a lower-case letter nor a dash. From "--size WxH" this takes "size", which the man
    // page must contain as \-\-size. An option mentioned twice is checked and counted twice.
    for (size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
        size_t end = help.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
        const std::string option = help.substr(at + 2, end - at - 2);
        ++options;
        // roff spells a dash as \-.
        EXPECT_NE(man.find("\\-\\-" + option), std::string::npos) << "--" << option << " is not in the man page";
    }
    // Without this, an empty help text would pass, as the loop would have nothing to compare.
    EXPECT_GT(options, 5) << help;
}

// The store is read as the program starts: one held by another program, or one holding names of
// megabytes, costs the player nothing but a log line, and the file stays as it was.
TEST_F(Program, StartsWithALockedOrDamagedStore) {
    // This is where the program puts its store under the data folder that run() gives it.
    const fs::path store = dir_ / "data" / "tabula" / "store.db";
    struct Case {
        const char* name;
        std::string hold;  // SQL another program keeps running while the game starts
        size_t nameBytes;  // a stored offline and seat name of this size
        const char* logged;
    };
    // The first case keeps the names at 4 bytes so that only the lock is tested; its DELETE
    // matches no row and leaves the data alone. In the second nothing is locked, and 8 << 20 gives
    // the 8388608 bytes that the log line must name.
    const Case cases[] = {
        {"held by another program", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM kv WHERE 0;", 4,
         "is locked by another program"},
        {"names of 8 MiB", "", 8u << 20, "holds a string of 8388608 bytes"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir_ / "data");
        fs::create_directories(store.parent_path());
        // Opening the store creates the file and its table, which the raw insert below relies on.
        // The temporary closes it again at the end of the statement.
        eng::Store::open(store.string())->setBool("has_saved_offline_name", true);
        {
            // The inner block closes this connection before the next one takes its lock and before
            // the program starts.
            testutil::RawDb db(store.string());
            db.exec("INSERT INTO kv VALUES('saved_offline_name', 3, ''), ('PLAYER_NAME_1', 3, '')");
            const std::string name(c.nameBytes, 'W');
            db.setRaw("saved_offline_name", 0, &name);
            db.setRaw("PLAYER_NAME_1", 0, &name);
        }
        // Lives until the end of the loop body, so the lock is held for the whole run and is
        // released before the next case deletes the folder.
        testutil::RawDb other(store.string());
        if (!c.hold.empty()) other.exec(c.hold);
        const fs::path shot = dir_ / "menu.png";
        fs::remove(shot);
        Outcome r = run("--assets '" TABULA_ASSET_DIR "' --seed 3 --size 683x384 --screenshot '" + shot.string() +
                        "' --at 12");
        // Only the first 2000 characters go into the failure message, as the log of a run with
        // huge names could be very long.
        EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.err.substr(0, 2000);
        EXPECT_TRUE(fs::exists(shot)) << c.name;
        EXPECT_NE(r.err.find(c.logged), std::string::npos) << c.name << ": " << r.err.substr(0, 2000);
        // A file with this suffix would mean that the store had been set aside as corrupt, and the
        // player's data with it.
        EXPECT_FALSE(fs::exists(store.string() + ".corrupt-1")) << c.name;
    }
}

TEST_F(Program, ALogFileThatCannotBeOpenedStopsTheStart) {
    // The folder "missing" is never created, so the log file cannot be opened; the exit code is
    // the same 2 as for a bad option.
    Outcome r = run("--log '" + (dir_ / "missing" / "run.log").string() + "'");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("cannot open log file"), std::string::npos) << r.err;
}

}  // namespace
#endif
