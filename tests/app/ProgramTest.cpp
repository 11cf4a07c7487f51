// The real program: --help, --version, a bad option, and an offscreen run that writes its log to
// a file and a screenshot at the window size asked for.
#ifdef TABULA_BINARY
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "engine/PngHeader.h"
#include "engine/Store.h"

namespace {

namespace fs = std::filesystem;

// An exit code of -1 stands for "no normal exit"; a program that exits cannot return it, so it
// matches no expected code.
struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

// A file that cannot be opened gives an empty string, so a missing log shows up as text not found.
std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets its own folder, named after the process and the test, so parallel runs do not
// share a store, a log or a screenshot.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("app_program_" + std::to_string(::getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A folder left by an earlier run with the same process number would bring an old store
        // along, and a first-run test would then not be a first run.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the program with a private data folder and a time limit; output goes to files.
    Outcome run(const std::string& args) {
        // The arguments are pasted in as they are, so callers put their own quotes around paths.
        // If the time limit strikes, timeout ends with 124, which the tests see as a wrong exit
        // code instead of hanging.
        std::string cmd = "XDG_DATA_HOME='" + (dir_ / "data").string() + "' SDL_AUDIODRIVER=dummy timeout 120 '" +
                          std::string(TABULA_BINARY) + "' " + args + " >'" + (dir_ / "out").string() + "' 2>'" +
                          (dir_ / "err").string() + "'";
        int status = std::system(cmd.c_str());
        Outcome r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Read after system has returned, when the program has ended and both files are complete.
        r.out = slurp(dir_ / "out");
        r.err = slurp(dir_ / "err");
        return r;
    }
    fs::path dir_;
};

TEST_F(Program, HelpListsTheOptionsAndVersionPrintsTheVersion) {
    Outcome help = run("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"Usage: tabula", "--help", "--version", "--log FILE", "--size WxH", "--screenshot"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    Outcome version = run("--version");
    EXPECT_EQ(version.exitCode, 0);
    // The whole output is compared, so any extra line on standard output fails.
    EXPECT_EQ(version.out, "tabula " TABULA_VERSION "\n");
}

TEST_F(Program, BadOptionsAreErrorsOnStandardError) {
    // One option that does not exist and one that lacks its value. Both must be named in the
    // message, together with a pointer to the help.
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
    // The shot is due at 5.6 s because the menu replaces the splash at 5.3 s; an earlier one would
    // end the run before the SceneMenu line is logged.
    Outcome r = run("--assets '" TABULA_ASSET_DIR "' --seed 3 --size 1024x768 --screenshot '" + shot.string() +
                "' --at 5.6 --log '" + log.string() + "'");
    // Stops here on failure, since the checks below read files that only a complete run leaves
    // behind.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string logged = slurp(log);
    for (const char* line : {"ANALYTICS: screen SceneSplash", "ANALYTICS: screen SceneMenu"}) {
        EXPECT_NE(logged.find(line), std::string::npos) << line << " in the log file";
        EXPECT_NE(r.err.find(line), std::string::npos) << line << " on standard error";
    }
    std::optional<eng::PngSize> size = eng::readPngSize(shot.string());
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, 1024);
    EXPECT_EQ(size->height, 768);
}

TEST_F(Program, TheFirstRunNameIsKeptAndTheExitDialogEndsTheProgram) {
    const fs::path script = dir_ / "run.txt", late = dir_ / "late.png";
    // Tap points are scene coordinates, not window pixels: 720 would lie outside the 384 high
    // window. The unnamed stream closes at the end of this statement, so the script is fully on
    // disk before the program reads it.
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
    // Opened only after the program has ended. The path lies under the data folder that run sets
    // through XDG_DATA_HOME.
    std::unique_ptr<eng::Store> store = eng::Store::open((dir_ / "data" / "tabula" / "store.db").string());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->getBool("has_saved_offline_name", false));
    // Only the first five characters are fixed: the typed name and an underscore, with a further
    // part behind them.
    EXPECT_EQ(store->getString("saved_offline_name", "").substr(0, 5), "Budi_");
}

// The folder "missing" is never created, so the log file cannot be opened. The start must then
// stop with code 2, as for a bad option.
TEST_F(Program, ALogFileThatCannotBeOpenedStopsTheStart) {
    Outcome r = run("--log '" + (dir_ / "missing" / "run.log").string() + "'");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("cannot open log file"), std::string::npos) << r.err;
}

}  // namespace
#endif
