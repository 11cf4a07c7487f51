#pragma once
// The persistent key/value store: typed bool, int and string values by key, kept in SQLite.
// Every write is durable when it returns; writes inside a batch become durable together at commit.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

namespace eng {

class Store {
public:
    /// Opens (or creates) the database at path; ":memory:" gives a private in-memory store.
    /// A file that cannot be opened or is corrupt is logged, moved aside as "<path>.corrupt-N"
    /// and replaced by an empty store. Never returns null.
    static std::unique_ptr<Store> open(const std::string& path);
    ~Store();

    bool getBool(const std::string& key, bool def = false);
    int getInt(const std::string& key, int def = 0);
    std::string getString(const std::string& key, const std::string& def = {});
    /// Typed look-ups that tell a missing key (or a value of another type) from a default.
    std::optional<bool> findBool(const std::string& key);
    std::optional<int> findInt(const std::string& key);
    std::optional<std::string> findString(const std::string& key);
    bool has(const std::string& key);

    bool setBool(const std::string& key, bool value);
    bool setInt(const std::string& key, int value);
    bool setString(const std::string& key, const std::string& value);
    bool erase(const std::string& key);

    /// Groups writes into one transaction; batches do not nest (a nested begin is refused).
    bool beginBatch();
    bool commitBatch();
    void rollbackBatch();
    bool inBatch() const { return inBatch_; }

    const std::string& path() const { return path_; }

private:
    Store() = default;
    bool openFile(const std::string& path);
    bool exec(const char* sql);
    bool setValue(const std::string& key, int type, const std::string* text, long long num);
    std::optional<long long> findNumber(const std::string& key, int type);
    template <class T, class Read>
    std::optional<T> findTyped(const std::string& key, int type, Read read);
    sqlite3* db_ = nullptr;
    std::string path_;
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
