#pragma once
// The persistent key/value store: typed bool, int and string values by key, kept in SQLite.
// Every write is durable when it returns; writes inside a batch become durable together at commit.
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class Store {
public:
    /// Longest string value stored or read back; a longer stored value reads as missing.
    static constexpr size_t kMaxStringBytes = 256;
    /// How long opening waits for another program's lock before settling for a copy in memory.
    static constexpr int kDefaultBusyTimeoutMs = 2000;

    /// Opens (or creates) the database at path; ":memory:" gives a private in-memory store.
    /// A file that SQLite finds corrupt, or whose table is not this store's, is moved aside
    /// untouched as "<path>.corrupt-N" (the newest few are kept) and replaced by an empty store.
    /// A file that is locked past the busy timeout, or read-only, is left as it is: its values are
    /// copied into memory, and changes last until the store is closed. Never returns null.
    static std::unique_ptr<Store> open(const std::string& path, int busyTimeoutMs = kDefaultBusyTimeoutMs);
    ~Store();

    bool getBool(const std::string& key, bool def = false);
    int getInt(const std::string& key, int def = 0);
    std::string getString(const std::string& key, const std::string& def = {}, size_t maxBytes = kMaxStringBytes);
    /// Typed look-ups that tell a missing key from a default. A value of another type, an integer
    /// outside the int range or a string over kMaxStringBytes is logged and reads as missing.
    std::optional<bool> findBool(const std::string& key);
    std::optional<int> findInt(const std::string& key);
    /// Strings may be bounded tighter than kMaxStringBytes (names, say).
    std::optional<std::string> findString(const std::string& key, size_t maxBytes = kMaxStringBytes);
    bool has(const std::string& key);

    /// A write that leaves the stored value as it was touches nothing on disk.
    bool setBool(const std::string& key, bool value);
    bool setInt(const std::string& key, int value);
    /// Refuses (and logs) a value over kMaxStringBytes.
    bool setString(const std::string& key, const std::string& value);
    bool erase(const std::string& key);

    /// Groups writes into one transaction; batches do not nest (a nested begin is refused).
    bool beginBatch();
    bool commitBatch();
    void rollbackBatch();
    bool inBatch() const { return inBatch_; }

    const std::string& path() const { return path_; }
    /// False when writes go to memory only (":memory:", or a file that could not be written).
    bool persistent() const { return persistent_; }

private:
    Store() = default;
    void adopt(sqlite3* db, bool persistent);
    bool exec(const char* sql);
    bool setValue(const std::string& key, int type, const std::string* text, long long num);
    std::optional<long long> findNumber(const std::string& key, int type);
    template <class T, class Read>
    std::optional<T> findTyped(const std::string& key, int type, Read read);
    sqlite3* db_ = nullptr;
    // Prepared once and reused: a save writes dozens of values in a row.
    sqlite3_stmt* find_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    std::string path_;
    bool persistent_ = false;
    bool inBatch_ = false;
    std::recursive_mutex mutex_;  // the store may be touched from a service thread too
};

/// RAII batch: commits on commit(), rolls back if destroyed without it.
class StoreBatch {
public:
    explicit StoreBatch(Store& s) : store_(s), active_(s.beginBatch()) {}
    ~StoreBatch() { if (active_) store_.rollbackBatch(); }
    bool ok() const { return active_; }
    bool commit() { bool r = active_ && store_.commitBatch(); active_ = false; return r; }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;
private:
    Store& store_;
    bool active_;
};

/// The process-wide store ("store.db" in writablePath(), opened on first use).
Store& sharedStore();
/// Replaces the process-wide store (tests: an in-memory or temporary one). Null reopens the default.
void setSharedStore(std::unique_ptr<Store> store);

}  // namespace eng
