// Fuzzes the saved-game loader from the store's contents up: the input is the kv table, one row
// a line, written into a real store file by a connection of its own; the game then loads its
// saved game from that store as at the play-mode choice. A save it takes must be a sound match
// made of exactly the stored values; one it refuses must leave the game as it was, with a log line.
// The roll record kept with a save is exactly the stored one, empty when no count of rolls can be
// read, or left out with a log line of its own while the match still loads.
//
// A line is "<key> <type> <value>": type is the store's type column (1 bool, 2 int, 3 string, or
// anything else, text included) and value one of
//   i<decimal>  an integer (64 bits)      r<decimal>  a real        n  null
//   t<text>     a text, \xNN for any byte  L<count>   a text of count letters   x<hex>  a blob
// Later lines replace earlier ones with the same key; a line "-<key>" deletes one.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/Log.h"
#include "engine/Store.h"
#include "game/CustomVar.h"
#include "game/rules/SavedGame.h"

namespace {

using CV = CustomVar;

constexpr int kTypeBool = 1;  // the store's type column for each kind of value
constexpr int kTypeInt = 2;
constexpr int kTypeString = 3;
constexpr size_t kMaxCount = 1 << 20;

// One row to store, as the input describes it.
struct Row {
    std::string type;  // the type column, as written (a number or any text)
    int kind = SQLITE_NULL;
    long long number = 0;
    double real = 0;
    std::string bytes;  // text or blob
};

sqlite3* g_raw = nullptr;  // the other connection, that writes the rows
std::string g_path;
int g_rejectedLines = 0;
int g_droppedRollLines = 0;

// A broken promise aborts, naming its line, so that the fuzzer keeps the input.
void require(bool ok, int line = __builtin_LINE()) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_saved_game: check at line %d failed\n", line);
    std::abort();
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x' && hexValue(s[i + 2]) >= 0 && hexValue(s[i + 3]) >= 0) {
            out.push_back(static_cast<char>(hexValue(s[i + 2]) * 16 + hexValue(s[i + 3])));
            i += 3;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

std::optional<Row> parseValue(std::string_view type, std::string_view v) {
    Row r;
    r.type = std::string(type);
    if (v.empty()) return std::nullopt;
    const std::string rest(v.substr(1));
    switch (v[0]) {
        case 'i': r.kind = SQLITE_INTEGER; r.number = std::strtoll(rest.c_str(), nullptr, 10); break;
        case 'r': r.kind = SQLITE_FLOAT; r.real = std::strtod(rest.c_str(), nullptr); break;
        case 'n': r.kind = SQLITE_NULL; break;
        case 't': r.kind = SQLITE_TEXT; r.bytes = unescape(v.substr(1)); break;
        case 'L': {
            r.kind = SQLITE_TEXT;
            const unsigned long n = std::strtoul(rest.c_str(), nullptr, 10);
            r.bytes.assign(std::min<size_t>(n, kMaxCount), 'a');
            break;
        }
        case 'x':
            r.kind = SQLITE_BLOB;
            for (size_t i = 0; i + 1 < rest.size(); i += 2) {
                if (hexValue(rest[i]) < 0 || hexValue(rest[i + 1]) < 0) break;
                r.bytes.push_back(static_cast<char>(hexValue(rest[i]) * 16 + hexValue(rest[i + 1])));
            }
            break;
        default: return std::nullopt;
    }
    return r;
}

std::map<std::string, Row> parseRows(std::string_view data) {
    std::map<std::string, Row> rows;
    while (!data.empty()) {
        const size_t nl = data.find('\n');
        const std::string_view line = data.substr(0, nl);
        data = nl == std::string_view::npos ? std::string_view() : data.substr(nl + 1);
        if (!line.empty() && line[0] == '-') {
            rows.erase(std::string(line.substr(1)));
            continue;
        }
        const size_t a = line.find(' ');
        const size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
        if (b == std::string_view::npos || a == 0) continue;
        if (auto row = parseValue(line.substr(a + 1, b - a - 1), line.substr(b + 1))) {
            rows[std::string(line.substr(0, a))] = std::move(*row);
        }
    }
    return rows;
}

void exec(const char* sql) { require(sqlite3_exec(g_raw, sql, nullptr, nullptr, nullptr) == SQLITE_OK); }

void writeRows(const std::map<std::string, Row>& rows) {
    exec("BEGIN");
    exec("DELETE FROM kv");
    sqlite3_stmt* st = nullptr;
    require(sqlite3_prepare_v2(g_raw, "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3)", -1, &st, nullptr) ==
            SQLITE_OK);
    for (const auto& [key, r] : rows) {
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        char* end = nullptr;
        const long long type = std::strtoll(r.type.c_str(), &end, 10);
        if (!r.type.empty() && end == r.type.c_str() + r.type.size()) sqlite3_bind_int64(st, 2, type);
        else sqlite3_bind_text(st, 2, r.type.data(), static_cast<int>(r.type.size()), SQLITE_STATIC);
        switch (r.kind) {
            case SQLITE_INTEGER: sqlite3_bind_int64(st, 3, r.number); break;
            case SQLITE_FLOAT: sqlite3_bind_double(st, 3, r.real); break;
            case SQLITE_TEXT: sqlite3_bind_text(st, 3, r.bytes.data(), static_cast<int>(r.bytes.size()), SQLITE_STATIC); break;
            case SQLITE_BLOB: sqlite3_bind_blob(st, 3, r.bytes.data(), static_cast<int>(r.bytes.size()), SQLITE_STATIC); break;
            default: sqlite3_bind_null(st, 3); break;
        }
        require(sqlite3_step(st) == SQLITE_DONE);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    sqlite3_finalize(st);
    exec("COMMIT");
}

// The row as SQLite keeps it once written (its column affinity may have turned a text into a
// number), read back by the other connection: what the game must have read.
struct Stored {
    int typeKind = SQLITE_NULL;
    long long type = 0;
    int kind = SQLITE_NULL;
    long long number = 0;
    std::string text;
};

std::optional<Stored> storedRow(const std::string& key) {
    sqlite3_stmt* st = nullptr;
    require(sqlite3_prepare_v2(g_raw, "SELECT type, value FROM kv WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::optional<Stored> out;
    if (sqlite3_step(st) == SQLITE_ROW) {
        Stored r;
        r.typeKind = sqlite3_column_type(st, 0);
        r.type = sqlite3_column_int64(st, 0);
        r.kind = sqlite3_column_type(st, 1);
        r.number = sqlite3_column_int64(st, 1);
        if (r.kind == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            r.text.assign(text, static_cast<size_t>(sqlite3_column_bytes(st, 1)));
        }
        out = std::move(r);
    }
    sqlite3_finalize(st);
    return out;
}

// The stored row holds exactly this value of the save, in the store's own form.
bool holds(const rules::SavedEntry& e) {
    const std::optional<Stored> r = storedRow(e.key);
    if (!r || r->typeKind != SQLITE_INTEGER) return false;
    if (const bool* b = std::get_if<bool>(&e.value)) {
        return r->type == kTypeBool && r->kind == SQLITE_INTEGER && (r->number != 0) == *b;
    }
    if (const int* i = std::get_if<int>(&e.value)) {
        return r->type == kTypeInt && r->kind == SQLITE_INTEGER && r->number == *i;
    }
    return r->type == kTypeString && r->kind == SQLITE_TEXT && r->text == std::get<std::string>(e.value);
}

// Stored texts and numbers read back through the rules alone give the same save.
void requireRoundTrip(const rules::SavedGame& game) {
    std::map<std::string, rules::SavedValue> stored;
    for (const rules::SavedEntry& e : rules::savedGameEntries(game)) stored[e.key] = e.value;
    const rules::SavedGameRead again = rules::readSavedGame(
        [&](const std::string& key, const rules::SavedValue&, size_t) -> std::optional<rules::SavedValue> {
            const auto it = stored.find(key);
            if (it == stored.end()) return std::nullopt;
            return it->second;
        });
    require(again.game && *again.game == game);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogQuiet(true);
    eng::setLogSink([](const std::string& line) {
        if (line.rfind("SaveGame: saved game rejected", 0) == 0) ++g_rejectedLines;
        if (line.rfind("SaveGame: roll record dropped", 0) == 0) ++g_droppedRollLines;
    });
    const std::filesystem::path dir = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    g_path = (dir / ("tabula-fuzz-save-" + std::to_string(getpid()) + ".db")).string();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(g_path + suffix);
    require(sqlite3_open(g_path.c_str(), &g_raw) == SQLITE_OK);
    exec("PRAGMA synchronous=OFF");
    exec("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
    eng::setSharedStore(eng::Store::open(g_path));
    require(eng::sharedStore().persistent());
    std::atexit([] {
        eng::setSharedStore(eng::Store::open(":memory:"));
        sqlite3_close(g_raw);
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(g_path + suffix);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::map<std::string, Row> rows = parseRows(std::string_view(reinterpret_cast<const char*>(data), size));
    writeRows(rows);

    CV::setup.reset();
    const rules::SavedGame before = CV::setup.savedGame();
    const bool claimed = CV::isSavedGameExist();
    g_rejectedLines = 0;
    g_droppedRollLines = 0;
    const bool loaded = CV::loadGame();
    const rules::SavedGame after = CV::setup.savedGame();
    if (!loaded) {
        require(after == before);                      // a refused save changes nothing
        require(!claimed || g_rejectedLines == 1);     // and says why
        return 0;
    }
    require(claimed);
    require(rules::savedGameError(after) == nullptr);  // only a sound match is taken
    require(g_droppedRollLines <= 1);
    // The roll record's entries are the stored ones only when a count of rolls was read and kept.
    const bool rollsRead = eng::sharedStore().findInt(rules::kSaveRolls).has_value();
    const bool rollsKept = rollsRead && g_droppedRollLines == 0;
    if (!rollsKept) require(after.rolls.rolls.empty());
    for (const rules::SavedEntry& e : rules::savedGameEntries(after)) {
        const bool rollEntry = e.key.rfind(rules::kSaveRolls, 0) == 0;
        if (!rollEntry || rollsKept) require(holds(e));
    }
    requireRoundTrip(after);
    return 0;
}
