/*
 * Checks the store through its public calls against real files, in a fresh folder per test. The
 * fixture makes the folder and collects log lines, which stand as the sign that a value or a file
 * was refused. The usual path is to write through one Store, let it close at the end of a scope,
 * change the file behind its back through RawDb or plain streams, then open it again and look at
 * the values, the log and the folder. Closing matters: a reopened store shows what is in the file,
 * not what the first one held in memory.
 */
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Store.h"
#include "tests/store/RawStore.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

using testutil::RawDb;

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Root may write any file; without CAP_DAC_OVERRIDE (effective set, this thread) it obeys the
// file's mode like anyone else, so a file of mode 0444 is read-only for it too.
class WithoutFileOverride {
public:
    // Drops only the effective bit; the permitted set stays as it was, and that is what lets the
    // destructor raise the bit again. If either call fails, active_ stays false and nothing is
    // restored.
    WithoutFileOverride() {
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        active_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~WithoutFileOverride() {
        if (active_) syscall(SYS_capset, &header_, saved_);
    }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool active_ = false;
};

// Gives a test its own folder and a record of the log. The sink captures this, so TearDown must
// take it away before the fixture is destroyed.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::freshTestFolder("tabula-store");
        path_ = (dir_ / "store.db").string();
        eng::setLogSink([this](const std::string& line) { lines_.push_back(line); });
        eng::setLogQuiet(true);
    }
    void TearDown() override {
        eng::setLogSink(nullptr);
        eng::setLogQuiet(false);
        fs::remove_all(dir_);
    }
    // Searches the lines gathered since the last lines_.clear(), which tests that check the log
    // case by case call each time, so that an earlier message cannot pass for a later one.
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
        auto s = eng::Store::open(path_);
        EXPECT_TRUE(s->setBool("MUSIC", false));
        EXPECT_TRUE(s->setInt("save_step", 6));
        EXPECT_TRUE(s->setString("PLAYER_NAME_1", "Ana \xC3\xA9 \xF0\x9F\x98\x80"));
        EXPECT_TRUE(s->setInt("save_step", 4));  // overwrite keeps one value
    }
    auto s = eng::Store::open(path_);
    // An optional tells a stored false from a missing key, which a default could hide.
    EXPECT_EQ(s->findBool("MUSIC"), std::optional<bool>(false));
    EXPECT_EQ(s->getInt("save_step", 0), 4);
    EXPECT_EQ(s->getString("PLAYER_NAME_1"), "Ana \xC3\xA9 \xF0\x9F\x98\x80");
    EXPECT_FALSE(s->has("absent"));
    EXPECT_EQ(s->getInt("absent", 7), 7);
    EXPECT_TRUE(s->erase("MUSIC"));
    EXPECT_FALSE(s->has("MUSIC"));
}

// Writing what is already stored adds nothing to the WAL: a save that changed little costs little.
TEST_F(StoreTest, AWriteOfTheStoredValueTouchesNothing) {
    auto s = eng::Store::open(path_);
    s->setInt("save_step", 6);
    s->setString("PLAYER_NAME_1", "Ana");
    s->setBool("MUSIC", true);
    // Needs the store to stay open: SQLite removes the WAL when the last connection closes, and
    // file_size throws for a missing file. The three writes before have already created it.
    const auto walBytes = [this] { return fs::file_size(path_ + "-wal"); };
    struct Case {
        const char* name;
        std::function<void()> write;
        bool grows;
    };
    // The cases run in order on one store. The last turns MUSIC from a bool into the int 1, a
    // change of type with no change of truth value, which findInt after the loop confirms.
    const Case cases[] = {
        {"the same int", [&] { s->setInt("save_step", 6); }, false},
        {"the same string", [&] { s->setString("PLAYER_NAME_1", "Ana"); }, false},
        {"the same bool in a batch", [&] {
             eng::StoreBatch b(*s);
             s->setBool("MUSIC", true);
             b.commit();
         }, false},
        {"another int", [&] { s->setInt("save_step", 5); }, true},
        {"the same number as another type", [&] { s->setInt("MUSIC", 1); }, true},
    };
    for (const Case& c : cases) {
        const auto before = walBytes();
        c.write();
        EXPECT_EQ(walBytes() > before, c.grows) << c.name;
    }
    EXPECT_EQ(s->findInt("MUSIC"), std::optional<int>(1));
}

TEST_F(StoreTest, WrongTypeReadsAsMissingAndIsLogged) {
    auto s = eng::Store::open(path_);
    // Text is not converted and a number is not taken for a bool, even 1: the getters answer only
    // for the type the value was written with, and getInt falls back to the default 3.
    s->setString("save_step", "six");
    s->setInt("flag", 1);
    EXPECT_EQ(s->getInt("save_step", 3), 3);
    EXPECT_FALSE(s->findInt("save_step").has_value());
    EXPECT_FALSE(s->findBool("flag").has_value());
    EXPECT_FALSE(s->findString("flag").has_value());
    EXPECT_TRUE(logged("\"save_step\" holds a string, not a int"));
}

// Only a file that is no sound database of this store's is moved aside, exactly as it was found,
// and replaced by a fresh store that keeps what is written to it.
TEST_F(StoreTest, CorruptFileIsKeptAsideUntouchedAndReplaced) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    };
    // RawDb is local to the returned function, so the file is closed and complete before the store
    // opens it. The captured pointers refer to string literals, which live as long as the program.
    const auto withTable = [](const char* create, const char* insert) {
        return [create, insert](const std::string& path) {
            RawDb db(path);
            db.exec(create);
            db.exec(insert);
        };
    };
    const Case cases[] = {
        {"not a database",
         [](const std::string& path) {
             std::ofstream f(path, std::ios::binary);
             f << std::string(4096, '\x5a') << "definitely not a database";
         }},
        {"a damaged page",
         [](const std::string& path) {
             {
                 RawDb db(path);
                 db.exec("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
                 db.exec("BEGIN");
                 // 200 rows take more than one page, so there is a second page to damage.
                 for (int i = 0; i < 200; ++i)
                     db.exec("INSERT INTO kv VALUES('key" + std::to_string(i) + "', 2, " + std::to_string(i) + ")");
                 db.exec("COMMIT");
             }
             // Opening for both in and out keeps the content; an output stream alone would empty
             // the file.
             std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(4096 + 200);  // inside the second page, past the first page's header
             f << std::string(600, '\x7f');
         }},
        {"kv of two columns",
         withTable("CREATE TABLE kv(key TEXT PRIMARY KEY, value)", "INSERT INTO kv VALUES('MUSIC', 0)")},
        {"kv without a primary key", withTable("CREATE TABLE kv(key TEXT NOT NULL, type INTEGER NOT NULL, value)",
                                               "INSERT INTO kv VALUES('MUSIC', 1, 0)")},
        {"kv with a renamed column", withTable("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER, value)",
                                               "INSERT INTO kv VALUES('MUSIC', 1, 0)")},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        lines_.clear();
        c.make(path_);
        // Read before the store opens the file, to compare with the copy byte for byte. The check
        // uses EXPECT_TRUE on ==, which keeps binary contents out of a failure message.
        const std::string found = fileBytes(path_);
        auto s = eng::Store::open(path_);
        EXPECT_TRUE(logged("unreadable or corrupt")) << c.name;
        EXPECT_TRUE(fileBytes(path_ + ".corrupt-1") == found) << c.name << ": the copy kept aside was changed";
        EXPECT_TRUE(s->persistent()) << c.name;
        EXPECT_FALSE(s->has("MUSIC")) << c.name;
        EXPECT_TRUE(s->setInt("k", 1)) << c.name;
        // Closes the store, so the next line reads k from the new file and not from memory.
        s.reset();
        EXPECT_EQ(eng::Store::open(path_)->getInt("k"), 1) << c.name;
    }
}

// Copies of unreadable stores do not pile up without end, and no copy is written over: the oldest
// make way for the newest.
TEST_F(StoreTest, OldestCorruptCopiesMakeWayForTheNewest) {
    struct Case {
        const char* name;
        std::vector<int> before, after;  // numbers N of the copies "store.db.corrupt-N"
        bool dropsLogged;
    };
    std::vector<int> all, newest;
    for (int n = 1; n <= 999; ++n) all.push_back(n);
    for (int n = 996; n <= 1000; ++n) newest.push_back(n);
    // The limit is five copies. The new number is the highest plus one and gaps are not filled: 3
    // and 7 lead to 8, and 1 to 5 lead to 6 with 1 deleted. From 999 copies only 996 to 999 stay,
    // next to the new 1000.
    const Case cases[] = {
        {"none yet", {}, {1}, false},
        {"a few with gaps", {3, 7}, {3, 7, 8}, false},
        {"one short of the limit", {1, 2, 3, 4}, {1, 2, 3, 4, 5}, false},
        {"at the limit", {1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}, true},
        {"999 of them", all, newest, true},
    };
    const auto copy = [this](int n) { return path_ + ".corrupt-" + std::to_string(n); };
    for (const Case& c : cases) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        lines_.clear();
        // Each copy carries its own number as content, so one that was renamed or written over is
        // found out.
        for (int n : c.before) std::ofstream(copy(n)) << "copy " << n;
        std::ofstream(path_) << "not a database, the newest";
        eng::Store::open(path_);
        std::vector<int> found;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("store.db.corrupt-", 0) == 0) found.push_back(std::stoi(name.substr(17)));
        }
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.after) << c.name;
        EXPECT_EQ(fileBytes(copy(c.after.back())), "not a database, the newest") << c.name;
        for (size_t i = 0; i + 1 < c.after.size(); ++i)
            EXPECT_EQ(fileBytes(copy(c.after[i])), "copy " + std::to_string(c.after[i])) << c.name;
        EXPECT_EQ(logged("deleted the"), c.dropsLogged) << c.name;
    }
}

// A store another program holds, or a read-only one, is not damaged: it is left exactly as it is,
// nothing is renamed, what can be read of it is played with in memory, and the log says so.
TEST_F(StoreTest, LockedOrReadOnlyStoreIsLeftAsItIs) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<RawDb>(const std::string& path)> hold;  // the other program
        bool readOnlyFile;
        bool readable;  // the stored values are still seen
        const char* logPart;
    };
    // Captures the statements by value, as the returned function runs after this call has ended.
    // It hands the connection back open, since closing it would end its transaction and free the
    // lock.
    const auto holding = [](std::vector<std::string> sqls) {
        return [sqls](const std::string& path) {
            auto db = std::make_unique<RawDb>(path);
            for (const std::string& sql : sqls) db->exec(sql);
            return db;
        };
    };
    const auto nobody = [](const std::string&) { return std::unique_ptr<RawDb>(); };
    // BEGIN IMMEDIATE keeps out other writers but not readers, who see the last committed k = 1
    // and not the pending 2. With exclusive locking the reader gets nothing, so the default -1
    // comes back.
    const Case cases[] = {
        {"another program writing", holding({"BEGIN IMMEDIATE", "UPDATE kv SET value = 2 WHERE key = 'k'"}), false,
         true, "locked by another program"},
        {"another program holding it alone",
         holding({"PRAGMA locking_mode=EXCLUSIVE", "BEGIN EXCLUSIVE", "UPDATE kv SET value = 2 WHERE key = 'k'"}),
         false, false, "locked by another program"},
        {"a read-only file", nobody, true, true, "is read-only"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        lines_.clear();
        {
            auto s = eng::Store::open(path_);
            s->setInt("k", 1);
            s->setBool("MUSIC", false);
        }
        std::unique_ptr<RawDb> other = c.hold(path_);
        if (c.readOnlyFile) fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read);
        const std::string found = fileBytes(path_);
        {
            // Declared before s, so the store is closed again before the override returns.
            WithoutFileOverride asAnyone;
            auto s = eng::Store::open(path_, 50);
            EXPECT_FALSE(s->persistent()) << c.name;
            EXPECT_TRUE(logged(c.logPart)) << c.name;
            EXPECT_TRUE(logged("changes will not be kept") || logged("settings will not be kept")) << c.name;
            EXPECT_EQ(s->getInt("k", -1), c.readable ? 1 : -1) << c.name;
            EXPECT_EQ(s->getBool("MUSIC", true), !c.readable) << c.name;
            EXPECT_TRUE(s->setInt("k", 5)) << c.name << ": the game plays on in memory";
            EXPECT_EQ(s->getInt("k"), 5) << c.name;
        }
        // Closing the connection rolls back its open transaction, so k is 1 again for the last
        // check.
        other.reset();
        for (const auto& e : fs::directory_iterator(dir_))
            EXPECT_EQ(e.path().string().find(".corrupt"), std::string::npos) << c.name << ": " << e.path();
        EXPECT_TRUE(fileBytes(path_) == found) << c.name << ": the file was changed";
        fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(eng::Store::open(path_)->getInt("k"), 1) << c.name << ": the store is as it was";
    }
}

// Values the store would never write itself, as a damaged or edited file may hold them, read as
// missing rather than as some other value.
TEST_F(StoreTest, OutOfBoundsValuesReadAsMissing) {
    struct Case {
        const char* name;
        long long number;
        size_t textBytes;  // 0: the value is the number
        bool readable;
    };
    // 2^32 + 3 cut to 32 bits would read as 3, a believable wrong value. The smallest int and
    // kMaxStringBytes are tested at the bound and one beyond it, so a limit off by one shows.
    const Case cases[] = {
        {"2^32 + 3", (1LL << 32) + 3, 0, false},
        {"2^63 - 1", LLONG_MAX, 0, false},
        {"one below the int range", INT_MIN - 1LL, 0, false},
        {"the largest int", INT_MAX, 0, true},
        {"the smallest int", INT_MIN, 0, true},
        {"a text of 8 MiB", 0, 8u << 20, false},
        {"a text one byte over the bound", 0, eng::Store::kMaxStringBytes + 1, false},
        {"a text at the bound", 0, eng::Store::kMaxStringBytes, true},
    };
    for (const Case& c : cases) {
        lines_.clear();
        const std::string text(c.textBytes, 'n');
        {
            auto s = eng::Store::open(path_);
            // Lets the store make the row first, with the right type tag, so that setRaw replaces
            // only the value and the refusal can only come from it.
            ASSERT_TRUE(c.textBytes ? s->setString("v", "") : s->setInt("v", 0)) << c.name;
            RawDb(path_).setRaw("v", c.number, c.textBytes ? &text : nullptr);
        }
        auto s = eng::Store::open(path_);
        if (c.textBytes) {
            EXPECT_EQ(s->findString("v"), c.readable ? std::optional(text) : std::nullopt) << c.name;
            EXPECT_EQ(s->setString("w", text), c.readable) << c.name << ": what cannot be read is not written";
        } else {
            EXPECT_EQ(s->findInt("v"), c.readable ? std::optional(int(c.number)) : std::nullopt) << c.name;
        }
        EXPECT_EQ(lines_.empty(), c.readable) << c.name << ": a refused value is logged";
    }
}

// A row in a form the store never writes, as a damaged file may hold it, reads as missing: a type
// tag that is no tag (not as the type that its low bits or its digits name), or a value of another
// storage class than its tag's.
TEST_F(StoreTest, ADamagedRowReadsAsMissing) {
    // Tag 2 marks an int and 3 a string. The bad tags would pass for 2 after a careless
    // conversion: 2^32 + 2 has 2 in its low 32 bits, '2x' begins with the digit 2, and 2.5
    // truncates to 2.
    const struct {
        const char* name;
        const char* tag;
        const char* value;
        bool text;  // read as a string ("abc") or as an int (5)
        bool readable;
    } cases[] = {
        {"the int tag", "2", "5", false, true},
        {"2^32 + 2", "4294967298", "5", false, false},
        {"digits then text", "'2x'", "5", false, false},
        {"a real tag", "2.5", "5", false, false},
        {"an int as a real", "2", "5.0", false, false},
        {"the string tag", "3", "'abc'", true, true},
        {"a string holding a number", "3", "0", true, false},
        {"a string holding null", "3", "NULL", true, false},
        {"a string holding a blob", "3", "X'616263'", true, false},
    };
    for (const auto& c : cases) {
        lines_.clear();
        {
            auto s = eng::Store::open(path_);
            ASSERT_TRUE(c.text ? s->setString("v", "abc") : s->setInt("v", 5)) << c.name;
            RawDb(path_).exec(std::string("UPDATE kv SET type = ") + c.tag + ", value = " + c.value +
                              " WHERE key = 'v'");
        }
        auto s = eng::Store::open(path_);
        if (c.text) EXPECT_EQ(s->findString("v"), c.readable ? std::optional<std::string>("abc") : std::nullopt) << c.name;
        else EXPECT_EQ(s->findInt("v"), c.readable ? std::optional(5) : std::nullopt) << c.name;
        // A sound row must leave the log empty, so neither opening nor reading may log anything
        // for it.
        EXPECT_EQ(lines_.empty(), c.readable) << c.name << ": a refused value is logged";
    }
}

TEST_F(StoreTest, UnopenablePathFallsBackToMemory) {
    // SQLite creates a missing file but not a missing folder, so this open fails even with full
    // rights.
    auto s = eng::Store::open((dir_ / "no-such-dir" / "store.db").string());
    EXPECT_TRUE(s->setInt("k", 2));
    EXPECT_EQ(s->getInt("k"), 2);
    EXPECT_TRUE(logged("in memory"));
}

TEST_F(StoreTest, BatchCommitsTogetherOrNotAtAll) {
    auto s = eng::Store::open(path_);
    s->setInt("a", 1);
    {
        // The batch opens at construction and nothing is kept unless commit is called, so leaving
        // the scope drops both writes: a goes back to 1 and b, new in the batch, does not exist.
        eng::StoreBatch batch(*s);
        ASSERT_TRUE(batch.ok());
        s->setInt("a", 2);
        s->setInt("b", 2);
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
        // Closed before the fork, because SQLite connections must not be carried into a child
        // process.
        auto s = eng::Store::open(path_);
        for (int i = 0; i < 10; ++i) s->setInt("k" + std::to_string(i), 1);
    }
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto s = eng::Store::open(path_);
        s->beginBatch();
        // Only five of the ten keys change, so a batch applied in part or in whole would show
        // against the expected 1s.
        for (int i = 0; i < 5; ++i) s->setInt("k" + std::to_string(i), 2);
        _exit(0);  // no commit, no destructors: as if the power went
    }
    int status = 0;
    // Waits until the child is gone, so its locks are released and the file is settled before the
    // parent opens it.
    waitpid(pid, &status, 0);
    auto s = eng::Store::open(path_);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s->getInt("k" + std::to_string(i)), 1) << "key k" << i;
}

}  // namespace
