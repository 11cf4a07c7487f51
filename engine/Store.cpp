/*
 * Keeps typed values in one SQLite table, kv, where each row holds a key, a type number and a
 * value. Opening tries the file, then a new file after moving the bad one aside, and last a store
 * in memory. The typed getters go through the find methods to findTyped, and the typed setters go
 * through setValue; each access prepares a fresh statement. A recursive mutex guards the
 * connection, and a batch holds it from begin to commit or rollback, so the thread that began a
 * batch must also end it. The process-wide store sits behind a separate mutex that covers only its
 * creation and replacement.
 */
#include "engine/Store.h"

#include <sqlite3.h>

#include <filesystem>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng {
namespace {

// Value types as stored; a read of another type counts as missing.
enum : int { kBool = 1, kInt = 2, kString = 3 };

const char* typeName(int type) {
    switch (type) {
        case kBool: return "bool";
        case kInt: return "int";
        default: return "string";
    }
}

// Moves a bad database (and its WAL files) aside so the user's data can still be inspected.
void moveAside(const std::string& path) {
    namespace fs = std::filesystem;
    // With an error code, the filesystem calls report failure instead of throwing, so opening can
    // still go on to the in-memory store.
    std::error_code ec;
    std::string target;
    // Takes the first free number: if .corrupt-1 exists and .corrupt-2 does not, the file becomes
    // .corrupt-2.
    for (int n = 1; n < 1000; ++n) {
        target = path + ".corrupt-" + std::to_string(n);
        if (!fs::exists(target, ec)) break;
    }
    fs::rename(path, target, ec);
    if (ec) log("Store: cannot move %s aside: %s", path.c_str(), ec.message().c_str());
    else log("Store: kept the unreadable store as %s", target.c_str());
    // The side files take the same numbered name, because SQLite finds them by the name of the
    // main file. Either may be absent, so a failed rename here is ignored.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::rename(path + suffix, target + suffix, ec);
    }
}

// Owns one prepared statement for the length of a scope. After a failed prepare stmt is null,
// which callers must test before binding; finalizing null does nothing.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            log("Store: prepare failed: %s", sqlite3_errmsg(db));
            stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

}  // namespace

bool Store::exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        log("Store: %s failed: %s", sql, err ? err : "unknown error");
        // SQLite allocates the message, so it must be released with sqlite3_free after it has been
        // logged.
        sqlite3_free(err);
        return false;
    }
    return true;
}

bool Store::openFile(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        log("Store: cannot open %s: %s", path.c_str(), db_ ? sqlite3_errmsg(db_) : "out of memory");
        // SQLite usually hands back a handle even when opening fails, so it is closed here too.
        // Clearing db_ lets open call this method again and makes the other methods report
        // failure.
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // Waits up to 2000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    // WAL with FULL sync: a write that returned survives a crash or power cut.
    bool ok = path == ":memory:" || exec("PRAGMA journal_mode=WAL");
    ok = ok && exec("PRAGMA synchronous=FULL");
    ok = ok && exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
    // The inner block finalizes the check before the close below; SQLite refuses to close a
    // connection that still has a live statement. A sound database gives a single row reading
    // "ok", while a damaged one gives descriptions of the problems.
    if (ok) {
        Statement check(db_, "PRAGMA quick_check");
        ok = check.stmt && sqlite3_step(check.stmt) == SQLITE_ROW &&
             std::string(reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0))) == "ok";
    }
    if (!ok) {
        log("Store: %s is unreadable or corrupt", path.c_str());
        sqlite3_close(db_);
        db_ = nullptr;
    }
    return ok;
}

std::unique_ptr<Store> Store::open(const std::string& path) {
    std::unique_ptr<Store> store(new Store());
    // Holds the requested path even when the store ends up in memory, so path() does not tell
    // which of the two is in use.
    store->path_ = path;
    if (store->openFile(path)) return store;
    if (path != ":memory:" && fileExists(path)) {
        moveAside(path);
        if (store->openFile(path)) return store;
    }
    log("Store: falling back to a store in memory; settings will not be kept");
    store->openFile(":memory:");
    return store;
}

Store::~Store() {
    // Writes of a batch still open are discarded, and the mutex is unlocked before it is
    // destroyed.
    if (inBatch_) rollbackBatch();
    sqlite3_close(db_);
}

// Looks the key up; on a row of the wanted type, `read` takes the value from column 1. A row of
// another type reads as missing and is logged.
template <class T, class Read>
std::optional<T> Store::findTyped(const std::string& key, int type, Read read) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!db_) return std::nullopt;
    Statement q(db_, "SELECT type, value FROM kv WHERE key = ?1");
    if (!q.stmt) return std::nullopt;
    // The length is passed explicitly, so the key needs no terminator, and SQLITE_TRANSIENT makes
    // SQLite take its own copy.
    sqlite3_bind_text(q.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(q.stmt) != SQLITE_ROW) return std::nullopt;
    int stored = sqlite3_column_int(q.stmt, 0);
    bool numeric = type != kString;
    // Both the type number and, for bool and int, SQLite's own storage class must match. A row
    // with type 2 whose value is text therefore reads as missing instead of being converted to a
    // number.
    if (stored != type || (numeric && sqlite3_column_type(q.stmt, 1) != SQLITE_INTEGER)) {
        log("Store: \"%s\" holds a %s, not a %s", key.c_str(), typeName(stored), typeName(type));
        return std::nullopt;
    }
    return read(q.stmt);
}

std::optional<long long> Store::findNumber(const std::string& key, int type) {
    return findTyped<long long>(key, type, [](sqlite3_stmt* st) { return sqlite3_column_int64(st, 1); });
}

std::optional<bool> Store::findBool(const std::string& key) {
    auto v = findNumber(key, kBool);
    if (!v) return std::nullopt;
    return *v != 0;
}

std::optional<int> Store::findInt(const std::string& key) {
    auto v = findNumber(key, kInt);
    if (!v) return std::nullopt;
    // Rows written by setInt began as an int, so the narrowing keeps their value.
    return static_cast<int>(*v);
}

std::optional<std::string> Store::findString(const std::string& key) {
    return findTyped<std::string>(key, kString, [](sqlite3_stmt* st) {
        const unsigned char* text = sqlite3_column_text(st, 1);
        // The byte count is asked for after the text, since fetching the text may convert the
        // value. Using it keeps zero bytes inside the string.
        int len = sqlite3_column_bytes(st, 1);
        return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(len)) : std::string();
    });
}

bool Store::getBool(const std::string& key, bool def) { return findBool(key).value_or(def); }
int Store::getInt(const std::string& key, int def) { return findInt(key).value_or(def); }
std::string Store::getString(const std::string& key, const std::string& def) {
    return findString(key).value_or(def);
}

// Ignores the type: after setInt("a", 5), has("a") is true although findString("a") finds nothing.
bool Store::has(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!db_) return false;
    Statement q(db_, "SELECT 1 FROM kv WHERE key = ?1");
    if (!q.stmt) return false;
    sqlite3_bind_text(q.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return sqlite3_step(q.stmt) == SQLITE_ROW;
}

bool Store::setValue(const std::string& key, int type, const std::string* text, long long num) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!db_) return false;
    // An existing key has its type replaced along with its value, so setInt followed by setString
    // on one key leaves a single row of type 3.
    Statement q(db_, "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    if (!q.stmt) return false;
    sqlite3_bind_text(q.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(q.stmt, 2, type);
    // A non-null text selects the string form, even when it is empty; otherwise num is stored.
    if (text) sqlite3_bind_text(q.stmt, 3, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    else sqlite3_bind_int64(q.stmt, 3, num);
    if (sqlite3_step(q.stmt) != SQLITE_DONE) {
        log("Store: cannot write \"%s\": %s", key.c_str(), sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

bool Store::setBool(const std::string& key, bool value) { return setValue(key, kBool, nullptr, value ? 1 : 0); }
bool Store::setInt(const std::string& key, int value) { return setValue(key, kInt, nullptr, value); }
bool Store::setString(const std::string& key, const std::string& value) {
    return setValue(key, kString, &value, 0);
}

bool Store::erase(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!db_) return false;
    Statement q(db_, "DELETE FROM kv WHERE key = ?1");
    if (!q.stmt) return false;
    sqlite3_bind_text(q.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // Erasing a key that is not there also succeeds, because a DELETE that matches no row still
    // finishes with SQLITE_DONE.
    return sqlite3_step(q.stmt) == SQLITE_DONE;
}

bool Store::beginBatch() {
    mutex_.lock();  // held until commit or rollback, so no other thread writes into the batch
    // The mutex is recursive, so a nested begin on the same thread gets this far and is refused;
    // the unlock below undoes only its own lock and the outer batch goes on. IMMEDIATE takes the
    // write lock now, so a busy database fails here and not at the first write.
    if (inBatch_ || !db_ || !exec("BEGIN IMMEDIATE")) {
        if (inBatch_) log("Store: a batch is already open");
        mutex_.unlock();
        return false;
    }
    inBatch_ = true;
    return true;
}

bool Store::commitBatch() {
    if (!inBatch_) return false;
    bool ok = exec("COMMIT");
    // A failed COMMIT can leave the transaction open, which would make the next BEGIN fail. The
    // batch is over either way, and its lock is released.
    if (!ok) exec("ROLLBACK");
    inBatch_ = false;
    mutex_.unlock();
    return ok;
}

void Store::rollbackBatch() {
    if (!inBatch_) return;
    exec("ROLLBACK");
    inBatch_ = false;
    mutex_.unlock();
}

namespace {
std::unique_ptr<Store>& sharedSlot() {
    static std::unique_ptr<Store> store;
    return store;
}
std::mutex& sharedMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

// The lock covers the check and the opening together, so two threads cannot both open the default
// store.
Store& sharedStore() {
    std::lock_guard<std::mutex> lock(sharedMutex());
    auto& slot = sharedSlot();
    if (!slot) slot = Store::open(writablePath() + "/store.db");
    return *slot;
}

// Takes ownership and destroys the previous store, so references obtained earlier from sharedStore
// must not be used afterwards.
void setSharedStore(std::unique_ptr<Store> store) {
    std::lock_guard<std::mutex> lock(sharedMutex());
    sharedSlot() = std::move(store);
}

}  // namespace eng
