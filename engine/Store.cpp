#include "engine/Store.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng {
namespace {

// Value types as stored; a read of another type counts as missing.
enum : int { kBool = 1, kInt = 2, kString = 3 };

// Unreadable stores kept beside the live one, the newest first; older ones are deleted.
constexpr size_t kKeptCopies = 5;

const char* const kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

// The table as kCreateTable makes it: anything else is not this store's and cannot be used.
struct Column {
    const char* name;
    const char* type;
    int notNull, primaryKey;
};
constexpr Column kColumns[] = {{"key", "TEXT", 1, 1}, {"type", "INTEGER", 1, 0}, {"value", "", 0, 0}};

const char* typeName(int type) {
    switch (type) {
        case kBool: return "bool";
        case kInt: return "int";
        case kString: return "string";
        default: return "value of no known type";
    }
}

// What opening a file came to. Only Corrupt lets the file be moved aside.
enum class Verdict { Ok, Corrupt, Locked, ReadOnly, Failed };

struct Opening {
    Verdict verdict = Verdict::Ok;
    std::string why;  // for the log
};

Verdict classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return Verdict::Locked;
        case SQLITE_READONLY: return Verdict::ReadOnly;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return Verdict::Corrupt;
        default: return Verdict::Failed;
    }
}

Opening failure(sqlite3* db, int rc) { return {classify(rc), sqlite3_errmsg(db)}; }

// SQLite's reports may run over several lines; the log gets one short line.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (text.size() > 160) text.resize(160);
    return text;
}

// Runs sql to the end; the first column of the first row goes to *first. SQLITE_OK or the error.
int run(sqlite3* db, const char* sql, std::string* first = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    bool firstRow = true;
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        if (first && firstRow) *first = text ? reinterpret_cast<const char*>(text) : "";
        firstRow = false;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// 1 when kv is this store's table, 0 when there is none yet, -1 when it is something else.
int tableShape(sqlite3* db, int* rc) {
    sqlite3_stmt* st = nullptr;
    *rc = sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('kv')", -1, &st, nullptr);
    size_t n = 0;
    bool same = true;
    int step = SQLITE_DONE;
    while (*rc == SQLITE_OK && (step = sqlite3_step(st)) == SQLITE_ROW) {
        const auto text = [st](int col) {
            const unsigned char* t = sqlite3_column_text(st, col);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        same = same && n < std::size(kColumns) && text(0) == kColumns[n].name && text(1) == kColumns[n].type &&
               sqlite3_column_int(st, 2) == kColumns[n].notNull && sqlite3_column_int(st, 3) == kColumns[n].primaryKey;
        ++n;
    }
    if (*rc == SQLITE_OK && step != SQLITE_DONE) *rc = step;
    sqlite3_finalize(st);
    if (n == 0) return 0;
    return same && n == std::size(kColumns) ? 1 : -1;
}

// Opens path and checks it with reads only, so that a bad file is moved aside exactly as it was
// found; only a sound file is then switched to WAL and given its table.
Opening openChecked(const std::string& path, int busyTimeoutMs, sqlite3** out) {
    int rc = sqlite3_open_v2(path.c_str(), out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3* db = *out;
    if (rc != SQLITE_OK) {
        Opening o{Verdict::Failed, db ? sqlite3_errmsg(db) : "out of memory"};
        sqlite3_close(db);
        *out = nullptr;  // a connection that did not open has nothing to copy
        return o;
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    std::string check;
    if ((rc = run(db, "PRAGMA quick_check", &check)) != SQLITE_OK) return failure(db, rc);
    if (check != "ok") return {Verdict::Corrupt, oneLine(check)};
    const int shape = tableShape(db, &rc);
    if (rc != SQLITE_OK) return failure(db, rc);
    if (shape < 0) return {Verdict::Corrupt, "its kv table is not this store's"};
    if (sqlite3_db_readonly(db, "main") == 1) return {Verdict::ReadOnly, "no write access"};
    // WAL with FULL sync: a write that returned survives a crash or power cut.
    std::string mode;
    if ((rc = run(db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return failure(db, rc);
    if (mode != "wal") return {Verdict::Failed, "no WAL, journal mode " + mode};
    if ((rc = run(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return failure(db, rc);
    // Taking the write lock here tells a store that another program holds from one that works.
    if ((rc = run(db, "BEGIN IMMEDIATE")) != SQLITE_OK) return failure(db, rc);
    rc = run(db, kCreateTable);
    if (rc == SQLITE_OK) rc = run(db, "COMMIT");
    if (rc != SQLITE_OK) {
        Opening o = failure(db, rc);
        run(db, "ROLLBACK");
        return o;
    }
    return {};
}

sqlite3* openMemory() {
    sqlite3* mem = nullptr;
    if (sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(mem);
        return nullptr;
    }
    return mem;
}

// What can be read of a file that cannot be written, as a database in memory; null when nothing.
sqlite3* copyToMemory(sqlite3* file) {
    sqlite3_busy_timeout(file, 0);  // the wait for a lock has been had
    sqlite3* mem = openMemory();
    if (!mem) return nullptr;
    sqlite3_backup* b = sqlite3_backup_init(mem, "main", file, "main");
    int rc = b ? sqlite3_backup_step(b, -1) : SQLITE_ERROR;
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE || tableShape(mem, &rc) < 0 || rc != SQLITE_OK) {
        sqlite3_close(mem);
        return nullptr;
    }
    return mem;
}

// Numbers of the copies "<path>.corrupt-N" that exist, smallest first.
std::vector<long> keptCopies(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path file(path);
    const std::string prefix = file.filename().string() + ".corrupt-";
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::vector<long> numbers;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), isDigit)) continue;
        numbers.push_back(std::stol(digits));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Moves a bad database (and its WAL files) aside, untouched, so the user's data can still be
// inspected; of the earlier copies only the newest few stay.
void moveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::vector<long> copies = keptCopies(path);
    const auto copyName = [&path](long n) { return path + ".corrupt-" + std::to_string(n); };
    const size_t drop = copies.size() >= kKeptCopies ? copies.size() - (kKeptCopies - 1) : 0;
    for (size_t i = 0; i < drop; ++i) {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(copyName(copies[i]) + suffix, ec);
    }
    if (drop > 0) {
        log("Store: deleted the %zu oldest unreadable copies, %s to -%ld, to keep the newest %zu", drop,
            copyName(copies.front()).c_str(), copies[drop - 1], kKeptCopies);
    }
    const std::string target = copyName(copies.empty() ? 1 : copies.back() + 1);
    fs::rename(path, target, ec);
    if (ec) {
        log("Store: cannot move %s aside: %s", path.c_str(), ec.message().c_str());
        return;
    }
    log("Store: kept the unreadable store as %s", target.c_str());
    for (const char* suffix : {"-wal", "-shm"}) fs::rename(path + suffix, target + suffix, ec);
}

// Resets a reused statement when its use is over, so that no read stays open.
struct Reset {
    sqlite3_stmt* st;
    ~Reset() {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

void bindKey(sqlite3_stmt* st, const std::string& key) {
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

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

void Store::adopt(sqlite3* db, bool persistent) {
    db_ = db;
    persistent_ = persistent;
    if (!db_) return;
    if (!persistent) exec(kCreateTable);
    const auto prepare = [this](const char* sql, sqlite3_stmt** st) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) != SQLITE_OK) {
            log("Store: prepare failed: %s", sqlite3_errmsg(db_));
            *st = nullptr;
        }
    };
    prepare("SELECT type, value FROM kv WHERE key = ?1", &find_);
    // The WHERE keeps a write of the value already stored from touching the page.
    prepare("INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value "
            "WHERE type IS NOT excluded.type OR typeof(value) IS NOT typeof(excluded.value) "
            "OR value IS NOT excluded.value",
            &upsert_);
    prepare("DELETE FROM kv WHERE key = ?1", &erase_);
}

std::unique_ptr<Store> Store::open(const std::string& path, int busyTimeoutMs) {
    std::unique_ptr<Store> store(new Store());
    store->path_ = path;
    if (path == ":memory:") {
        store->adopt(openMemory(), false);
        return store;
    }
    sqlite3* db = nullptr;
    Opening o = openChecked(path, busyTimeoutMs, &db);
    if (o.verdict == Verdict::Corrupt) {
        log("Store: %s is unreadable or corrupt (%s)", path.c_str(), o.why.c_str());
        sqlite3_close(db);
        db = nullptr;
        moveAside(path);
        o = openChecked(path, busyTimeoutMs, &db);
    }
    if (o.verdict == Verdict::Ok) {
        store->adopt(db, true);
        return store;
    }
    // Anything else is no reason to move the file: play on with what can be read of it.
    sqlite3* copy = db && o.verdict != Verdict::Corrupt ? copyToMemory(db) : nullptr;
    sqlite3_close(db);
    const char* what = o.verdict == Verdict::Locked     ? "is locked by another program"
                       : o.verdict == Verdict::ReadOnly ? "is read-only"
                       : o.verdict == Verdict::Corrupt  ? "is still unreadable"
                                                        : "cannot be opened";
    if (copy) {
        log("Store: %s %s (%s); playing on with its values copied in memory, changes will not be kept",
            path.c_str(), what, o.why.c_str());
    } else {
        log("Store: %s %s (%s); falling back to a store in memory, settings will not be kept", path.c_str(), what,
            o.why.c_str());
    }
    store->adopt(copy ? copy : openMemory(), false);
    return store;
}

Store::~Store() {
    if (inBatch_) rollbackBatch();
    for (sqlite3_stmt* st : {find_, upsert_, erase_}) sqlite3_finalize(st);
    sqlite3_close(db_);
}

// Looks the key up; on a row of the wanted type, `read` takes the value from column 1. A row of
// another type, or one whose value is not what the store writes for it, reads as missing and is
// logged.
template <class T, class Read>
std::optional<T> Store::findTyped(const std::string& key, int type, Read read) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!find_) return std::nullopt;
    Reset done{find_};
    bindKey(find_, key);
    const int rc = sqlite3_step(find_);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) log("Store: cannot read \"%s\": %s", key.c_str(), sqlite3_errmsg(db_));
        return std::nullopt;
    }
    // Only the tags the store writes count: a damaged tag (2^32 + 2, "2x") is no type at all.
    const long long tag = sqlite3_column_int64(find_, 0);
    const int stored = sqlite3_column_type(find_, 0) == SQLITE_INTEGER && tag >= kBool && tag <= kString
                           ? static_cast<int>(tag)
                           : 0;
    // The value's storage class is the one the store writes for its tag: a number or a text.
    const int storageClass = type == kString ? SQLITE_TEXT : SQLITE_INTEGER;
    if (stored != type) {
        log("Store: \"%s\" holds a %s, not a %s", key.c_str(), typeName(stored), typeName(type));
        return std::nullopt;
    }
    if (sqlite3_column_type(find_, 1) != storageClass) {
        log("Store: \"%s\" holds a damaged %s", key.c_str(), typeName(type));
        return std::nullopt;
    }
    return read(find_);
}

std::optional<long long> Store::findNumber(const std::string& key, int type) {
    return findTyped<long long>(key, type,
                                [](sqlite3_stmt* st) { return std::optional(sqlite3_column_int64(st, 1)); });
}

std::optional<bool> Store::findBool(const std::string& key) {
    auto v = findNumber(key, kBool);
    if (!v) return std::nullopt;
    return *v != 0;
}

std::optional<int> Store::findInt(const std::string& key) {
    auto v = findNumber(key, kInt);
    if (!v) return std::nullopt;
    if (*v < INT_MIN || *v > INT_MAX) {
        log("Store: \"%s\" holds %lld, outside the int range", key.c_str(), *v);
        return std::nullopt;
    }
    return static_cast<int>(*v);
}

std::optional<std::string> Store::findString(const std::string& key, size_t maxBytes) {
    maxBytes = std::min(maxBytes, kMaxStringBytes);
    return findTyped<std::string>(key, kString, [&key, maxBytes](sqlite3_stmt* st) -> std::optional<std::string> {
        const unsigned char* text = sqlite3_column_text(st, 1);
        const size_t len = static_cast<size_t>(sqlite3_column_bytes(st, 1));
        if (len > maxBytes) {
            log("Store: \"%s\" holds a string of %zu bytes, longer than %zu", key.c_str(), len, maxBytes);
            return std::nullopt;
        }
        return text ? std::string(reinterpret_cast<const char*>(text), len) : std::string();
    });
}

bool Store::getBool(const std::string& key, bool def) { return findBool(key).value_or(def); }
int Store::getInt(const std::string& key, int def) { return findInt(key).value_or(def); }
std::string Store::getString(const std::string& key, const std::string& def, size_t maxBytes) {
    return findString(key, maxBytes).value_or(def);
}

bool Store::has(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!find_) return false;
    Reset done{find_};
    bindKey(find_, key);
    return sqlite3_step(find_) == SQLITE_ROW;
}

bool Store::setValue(const std::string& key, int type, const std::string* text, long long num) {
    if (text && text->size() > kMaxStringBytes) {
        log("Store: not storing \"%s\": %zu bytes, longer than %zu", key.c_str(), text->size(), kMaxStringBytes);
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!upsert_) return false;
    Reset done{upsert_};
    bindKey(upsert_, key);
    sqlite3_bind_int(upsert_, 2, type);
    if (text) sqlite3_bind_text(upsert_, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    else sqlite3_bind_int64(upsert_, 3, num);
    if (sqlite3_step(upsert_) != SQLITE_DONE) {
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
    if (!erase_) return false;
    Reset done{erase_};
    bindKey(erase_, key);
    return sqlite3_step(erase_) == SQLITE_DONE;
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
