#pragma once
// A connection of "another program" to a store file: SQL run on the file directly, for values and
// locks the store itself would never make.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace testutil {

class RawDb {
public:
    explicit RawDb(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    bool exec(const std::string& sql) {
        char* err = nullptr;
        const bool ok = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK;
        if (!ok) ADD_FAILURE() << sql << ": " << (err ? err : "?");
        sqlite3_free(err);
        return ok;
    }
    /// Sets the value of a stored key to a number, or to `*text` when text is given.
    void setRaw(const std::string& key, long long number, const std::string* text = nullptr) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, "UPDATE kv SET value = ?1 WHERE key = ?2", -1, &st, nullptr);
        if (text) sqlite3_bind_text(st, 1, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        else sqlite3_bind_int64(st, 1, number);
        sqlite3_bind_text(st, 2, key.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << key;
        EXPECT_EQ(sqlite3_changes(db_), 1) << key << " is not stored";
        sqlite3_finalize(st);
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace testutil
