/*
 * Drives the store through real files: typed reads and writes, reopening, recovery from a damaged
 * or unopenable file, and batches that are committed, rolled back or cut off by process death. The
 * fixture gives each test an empty directory and collects log lines through a sink, so a test can
 * check both what a call returned and what was reported. Persistence is proved by destroying one
 * store and opening another on the same path.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Store.h"

namespace fs = std::filesystem;

namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep runs that overlap apart; the removal below clears what
        // an earlier run with the same id left.
        dir_ = fs::temp_directory_path() / ("tabula-store-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "store.db").string();
        // The sink holds a pointer to this fixture, so TearDown must unset it before lines_ goes
        // away.
        eng::setLogSink([this](const std::string& line) { lines_.push_back(line); });
        eng::setLogQuiet(true);
    }
    void TearDown() override {
        eng::setLogSink(nullptr);
        eng::setLogQuiet(false);
        fs::remove_all(dir_);
    }
    bool logged(const std::string& part) const {
        for (const auto& l : lines_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    fs::path dir_;
    std::string path_;
    std::vector<std::string> lines_;
};

TEST_F(StoreTest, ValuesSurviveReopen) {
    {
        // The inner scope destroys this store, so the reads after it must come from the file.
        auto s = eng::Store::open(path_);
        EXPECT_TRUE(s->setBool("MUSIC", false));
        EXPECT_TRUE(s->setInt("save_step", 6));
        EXPECT_TRUE(s->setString("PLAYER_NAME_1", "Ana \xC3\xA9 \xF0\x9F\x98\x80"));
        EXPECT_TRUE(s->setInt("save_step", 4));  // overwrite keeps one value
    }
    auto s = eng::Store::open(path_);
    EXPECT_EQ(s->findBool("MUSIC"), std::optional<bool>(false));
    EXPECT_EQ(s->getInt("save_step", 0), 4);
    EXPECT_EQ(s->getString("PLAYER_NAME_1"), "Ana \xC3\xA9 \xF0\x9F\x98\x80");
    EXPECT_FALSE(s->has("absent"));
    EXPECT_EQ(s->getInt("absent", 7), 7);
    EXPECT_TRUE(s->erase("MUSIC"));
    EXPECT_FALSE(s->has("MUSIC"));
}

TEST_F(StoreTest, WrongTypeReadsAsMissingAndIsLogged) {
    auto s = eng::Store::open(path_);
    s->setString("save_step", "six");
    // An integer 1 must not pass for true, nor for the string "1".
    s->setInt("flag", 1);
    EXPECT_EQ(s->getInt("save_step", 3), 3);
    EXPECT_FALSE(s->findInt("save_step").has_value());
    EXPECT_FALSE(s->findBool("flag").has_value());
    EXPECT_FALSE(s->findString("flag").has_value());
    EXPECT_TRUE(logged("\"save_step\" holds a string, not a int"));
}

TEST_F(StoreTest, CorruptFileIsKeptAsideAndReplaced) {
    {
        std::ofstream f(path_, std::ios::binary);
        f << std::string(4096, '\x5a') << "definitely not a database";
    }
    auto s = eng::Store::open(path_);
    EXPECT_TRUE(logged("unreadable or corrupt"));
    EXPECT_TRUE(fs::exists(path_ + ".corrupt-1"));
    EXPECT_FALSE(s->has("anything"));
    EXPECT_TRUE(s->setInt("k", 1));
    s.reset();
    EXPECT_EQ(eng::Store::open(path_)->getInt("k"), 1);
}

TEST_F(StoreTest, UnopenablePathFallsBackToMemory) {
    // The parent folder does not exist, yet open must still return a store that works.
    auto s = eng::Store::open((dir_ / "no-such-dir" / "store.db").string());
    EXPECT_TRUE(s->setInt("k", 2));
    EXPECT_EQ(s->getInt("k"), 2);
    EXPECT_TRUE(logged("in memory"));
}

TEST_F(StoreTest, BatchCommitsTogetherOrNotAtAll) {
    auto s = eng::Store::open(path_);
    s->setInt("a", 1);
    {
        eng::StoreBatch batch(*s);
        ASSERT_TRUE(batch.ok());
        s->setInt("a", 2);
        s->setInt("b", 2);
        // The refused call must leave the outer batch open, or the rollback to 1 below would fail.
        EXPECT_FALSE(s->beginBatch());  // no nesting
    }  // destroyed without commit: rolled back
    EXPECT_EQ(s->getInt("a"), 1);
    EXPECT_FALSE(s->has("b"));
    {
        eng::StoreBatch batch(*s);
        s->setInt("a", 3);
        s->setInt("b", 3);
        EXPECT_TRUE(batch.commit());
    }
    s.reset();
    auto again = eng::Store::open(path_);
    EXPECT_EQ(again->getInt("a"), 3);
    EXPECT_EQ(again->getInt("b"), 3);
}

// A process that dies in the middle of a batch must leave the previous values whole.
TEST_F(StoreTest, CrashInsideBatchKeepsTheOldValues) {
    {
        // Closed before the fork, so the child does not inherit an open store.
        auto s = eng::Store::open(path_);
        for (int i = 0; i < 10; ++i) s->setInt("k" + std::to_string(i), 1);
    }
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto s = eng::Store::open(path_);
        s->beginBatch();
        for (int i = 0; i < 5; ++i) s->setInt("k" + std::to_string(i), 2);
        _exit(0);  // no commit, no destructors: as if the power went
    }
    int status = 0;
    // The child must be gone before the parent reopens the file it was writing.
    waitpid(pid, &status, 0);
    auto s = eng::Store::open(path_);
    // k0 to k4 were set to 2 in the lost batch and k5 to k9 were not touched, so a half-kept batch
    // would show as a mix.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s->getInt("k" + std::to_string(i)), 1) << "key k" << i;
}

}  // namespace
