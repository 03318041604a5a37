#include "engine/services/KeyValueStore.h"

#include "engine/base/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string& directoryOverride() {
    static std::string dir;
    return dir;
}

enum class Kind { Bool, Int, Double, String };

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Bool:
        return "bool";
    case Kind::Int:
        return "int";
    case Kind::Double:
        return "double";
    case Kind::String:
        return "string";
    }
    return "string";
}

std::optional<Kind> kindFromName(std::string_view name) {
    for (Kind k : {Kind::Bool, Kind::Int, Kind::Double, Kind::String})
        if (name == kindName(k)) return k;
    return std::nullopt;
}

// One stored value; reading it as another kind converts where that makes sense.
struct Entry {
    Kind kind = Kind::String;
    int64_t number = 0; // bool and int
    double real = 0;
    std::string text;

    std::optional<double> asNumber() const {
        switch (kind) {
        case Kind::Bool:
        case Kind::Int:
            return static_cast<double>(number);
        case Kind::Double:
            return real;
        case Kind::String: {
            double v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
            return v;
        }
        }
        return std::nullopt;
    }
    bool toBool(bool fallback) const {
        if (kind == Kind::String && (text == "true" || text == "false")) return text == "true";
        auto n = asNumber();
        return n ? *n != 0 : fallback;
    }
    int32_t toInt(int32_t fallback) const {
        if (kind == Kind::Int || kind == Kind::Bool)
            return static_cast<int32_t>(std::clamp<int64_t>(number, INT32_MIN, INT32_MAX));
        auto n = asNumber();
        if (!n || !std::isfinite(*n)) return fallback;
        return static_cast<int32_t>(std::clamp(std::trunc(*n), double(INT32_MIN), double(INT32_MAX)));
    }
    double toDouble(double fallback) const { return asNumber().value_or(fallback); }
    std::string toString(const std::string& fallback) const {
        switch (kind) {
        case Kind::String:
            return text;
        case Kind::Int:
            return std::to_string(number);
        case Kind::Bool:
            return number ? "true" : "false";
        case Kind::Double: {
            char buf[32];
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, real);
            return ec == std::errc() ? std::string(buf, end) : fallback;
        }
        }
        return fallback;
    }
};

Entry makeEntry(Kind kind, int64_t number, double real = 0, std::string text = {}) {
    return Entry{kind, number, real, std::move(text)};
}

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Resets a cached statement whichever way the step ends.
struct StepScope {
    sqlite3_stmt* s;
    ~StepScope() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

} // namespace

struct KeyValueStore::Impl {
    sqlite3* db = nullptr;
    std::string path;
    bool triedOpen = false;
    // Stands in for the file when nothing could be opened.
    std::map<std::string, Entry, std::less<>> memory;
    std::optional<std::map<std::string, Entry, std::less<>>> memoryBefore;
    int depth = 0;
    bool failed = false;
    Statement selectOne, upsert, erase, begin, commit, rollback;

    ~Impl() { closeDb(); }

    void closeDb() {
        selectOne.reset(), upsert.reset(), erase.reset(), begin.reset(), commit.reset(), rollback.reset();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    const char* error() const { return db ? sqlite3_errmsg(db) : "no database"; }

    bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    Statement prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            return nullptr;
        }
        return Statement(s);
    }

    // Opens the file and checks that it is a sound store of ours; false with `why` otherwise.
    bool openChecked(const std::string& file, std::string& why) {
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            why = error();
            closeDb();
            return false;
        }
        sqlite3_busy_timeout(db, 2000);
        if (!quickCheck(why) || !schemaCheck(why) || !configure(why)) {
            closeDb();
            return false;
        }
        return true;
    }

    bool quickCheck(std::string& why) {
        Statement check = prepare("PRAGMA quick_check");
        if (!check) {
            why = error();
            return false;
        }
        int rc = sqlite3_step(check.get());
        const unsigned char* first = rc == SQLITE_ROW ? sqlite3_column_text(check.get(), 0) : nullptr;
        if (!first || std::string_view(reinterpret_cast<const char*>(first)) != "ok") {
            why = first ? reinterpret_cast<const char*>(first) : error();
            std::replace(why.begin(), why.end(), '\n', ' ');
            return false;
        }
        return true;
    }

    // The entries table is created when missing; one of another shape means the file is not ours.
    bool schemaCheck(std::string& why) {
        Statement columns = prepare("SELECT name FROM pragma_table_info('entries') ORDER BY cid");
        if (!columns) {
            why = error();
            return false;
        }
        std::string names;
        while (sqlite3_step(columns.get()) == SQLITE_ROW)
            names += reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0)) + std::string(",");
        if (names.empty()) {
            if (exec("CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)"))
                return true;
            why = error();
            return false;
        }
        if (names != "key,type,value,") {
            why = "unexpected entries table (" + names + ")";
            return false;
        }
        return true;
    }

    bool configure(std::string& why) {
        // WAL with FULL sync: every commit is on the disk before set* returns, so neither a
        // killed process nor a power cut loses it; saves are rare enough to afford the fsync.
        Statement mode = prepare("PRAGMA journal_mode=WAL");
        bool wal =
            mode && sqlite3_step(mode.get()) == SQLITE_ROW &&
            std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0))) == "wal";
        if (!wal)
            ENGINE_LOGW("save store %s: write-ahead log unavailable, using the rollback journal",
                        path.c_str());
        mode.reset();
        if (!exec("PRAGMA synchronous=FULL")) {
            why = error();
            return false;
        }
        selectOne = prepare("SELECT type, value FROM entries WHERE key = ?1");
        upsert = prepare("INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
        erase = prepare("DELETE FROM entries WHERE key = ?1");
        begin = prepare("BEGIN IMMEDIATE");
        commit = prepare("COMMIT");
        rollback = prepare("ROLLBACK");
        if (!selectOne || !upsert || !erase || !begin || !commit || !rollback) {
            why = error();
            return false;
        }
        return true;
    }

    // Moves the file and its journal files aside; the kept copy still opens with its log.
    static bool moveAside(const std::string& file, std::string& movedTo) {
        std::error_code ec;
        if (!fs::exists(file, ec)) return true;
        if (!fs::is_regular_file(file, ec)) return false;
        for (int n = 1; n < 10000; ++n) {
            std::string target = file + ".corrupt-" + std::to_string(n);
            if (fs::exists(target, ec)) continue;
            fs::rename(file, target, ec);
            if (ec) return false;
            for (const char* suffix : {"-wal", "-shm", "-journal"})
                if (fs::exists(file + suffix, ec)) fs::rename(file + suffix, target + suffix, ec);
            movedTo = target;
            return true;
        }
        return false;
    }

    bool step(sqlite3_stmt* s) {
        StepScope scope{s};
        return sqlite3_step(s) == SQLITE_DONE;
    }

    std::optional<Entry> read(std::string_view key) const {
        if (!db) {
            auto it = memory.find(key);
            return it == memory.end() ? std::nullopt : std::optional(it->second);
        }
        sqlite3_stmt* s = selectOne.get();
        StepScope scope{s};
        sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(s);
        if (rc != SQLITE_ROW) {
            if (rc != SQLITE_DONE)
                ENGINE_LOGW("save store: reading \"%.*s\" failed: %s", int(key.size()), key.data(), error());
            return std::nullopt;
        }
        auto kind = kindFromName(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        if (!kind) {
            ENGINE_LOGW("save store: entry \"%.*s\" has an unknown type; using the default", int(key.size()),
                        key.data());
            return std::nullopt;
        }
        Entry e;
        e.kind = *kind;
        switch (*kind) {
        case Kind::Bool:
        case Kind::Int:
            e.number = sqlite3_column_int64(s, 1);
            break;
        case Kind::Double:
            e.real = sqlite3_column_double(s, 1);
            break;
        case Kind::String: {
            const unsigned char* t = sqlite3_column_text(s, 1);
            e.text.assign(t ? reinterpret_cast<const char*>(t) : "", size_t(sqlite3_column_bytes(s, 1)));
            break;
        }
        }
        return e;
    }

    void write(const std::string& key, const std::optional<Entry>& entry) {
        // A batch that already failed is rolled back whole; nothing more may slip in.
        if (depth > 0 && failed) return;
        if (!db) {
            if (entry)
                memory[key] = *entry;
            else
                memory.erase(key);
            return;
        }
        sqlite3_stmt* s = entry ? upsert.get() : erase.get();
        sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        if (entry) {
            sqlite3_bind_text(s, 2, kindName(entry->kind), -1, SQLITE_STATIC);
            switch (entry->kind) {
            case Kind::Bool:
            case Kind::Int:
                sqlite3_bind_int64(s, 3, entry->number);
                break;
            case Kind::Double:
                sqlite3_bind_double(s, 3, entry->real);
                break;
            case Kind::String:
                sqlite3_bind_text(s, 3, entry->text.data(), int(entry->text.size()), SQLITE_TRANSIENT);
                break;
            }
        }
        if (step(s)) return;
        ENGINE_LOGW("save store: writing \"%s\" failed: %s", key.c_str(), error());
        if (depth > 0) failed = true;
    }

    void beginBatch() {
        failed = false;
        if (!db) {
            memoryBefore = memory;
            return;
        }
        if (!step(begin.get())) {
            ENGINE_LOGW("save store: cannot start a transaction: %s", error());
            failed = true;
        }
    }

    // True when the batch was kept.
    bool endBatch() {
        if (!db) {
            if (failed) memory = std::move(*memoryBefore);
            memoryBefore.reset();
            return !failed;
        }
        if (!failed) {
            if (step(commit.get())) return true;
            ENGINE_LOGW("save store: commit failed: %s", error());
        }
        if (!sqlite3_get_autocommit(db)) step(rollback.get());
        ENGINE_LOGW("save store: transaction abandoned, none of its writes were kept");
        return false;
    }
};

KeyValueStore::KeyValueStore() : m_impl(std::make_unique<Impl>()) {}
KeyValueStore::~KeyValueStore() = default;

KeyValueStore& KeyValueStore::instance() {
    static KeyValueStore store;
    if (!store.m_impl->triedOpen) store.open(defaultDirectory() + kFileName);
    return store;
}

std::string KeyValueStore::defaultDirectory() {
    if (!directoryOverride().empty()) return directoryOverride();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative XDG paths are invalid and ignored.
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "tarrowind").string() + "/";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return (fs::path(home) / ".local/share/tarrowind").string() + "/";
    return "./";
}

void KeyValueStore::setDefaultDirectory(const std::string& dir) {
    directoryOverride() = dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

bool KeyValueStore::open(const std::string& filePath) {
    close();
    Impl& d = *m_impl;
    d.triedOpen = true;
    d.path = filePath;
    std::error_code ec;
    fs::path parent = fs::path(filePath).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    std::string why;
    if (d.openChecked(filePath, why)) return true;
    std::string movedTo;
    if (!Impl::moveAside(filePath, movedTo)) {
        ENGINE_LOGW("save store %s is unusable (%s) and cannot be moved aside; keeping values in memory only",
                    filePath.c_str(), why.c_str());
        return false;
    }
    if (!movedTo.empty())
        ENGINE_LOGW("save store %s is unusable (%s); kept it as %s and started a fresh one", filePath.c_str(),
                    why.c_str(), movedTo.c_str());
    if (d.openChecked(filePath, why)) return true;
    ENGINE_LOGW("save store %s cannot be opened (%s); keeping values in memory only", filePath.c_str(),
                why.c_str());
    return false;
}

void KeyValueStore::close() {
    m_impl->closeDb();
    m_impl->memory.clear();
    m_impl->triedOpen = false;
    m_impl->depth = 0;
}

bool KeyValueStore::isOpen() const {
    return m_impl->db != nullptr;
}
const std::string& KeyValueStore::path() const {
    return m_impl->path;
}

bool KeyValueStore::getBool(const std::string& key, bool defaultValue) const {
    auto e = m_impl->read(key);
    return e ? e->toBool(defaultValue) : defaultValue;
}

int32_t KeyValueStore::getInt(const std::string& key, int32_t defaultValue) const {
    auto e = m_impl->read(key);
    return e ? e->toInt(defaultValue) : defaultValue;
}

double KeyValueStore::getDouble(const std::string& key, double defaultValue) const {
    auto e = m_impl->read(key);
    return e ? e->toDouble(defaultValue) : defaultValue;
}

std::string KeyValueStore::getString(const std::string& key, const std::string& defaultValue) const {
    auto e = m_impl->read(key);
    return e ? e->toString(defaultValue) : defaultValue;
}

bool KeyValueStore::has(const std::string& key) const {
    return m_impl->read(key).has_value();
}

void KeyValueStore::setBool(const std::string& key, bool value) {
    m_impl->write(key, makeEntry(Kind::Bool, value));
}
void KeyValueStore::setInt(const std::string& key, int32_t value) {
    m_impl->write(key, makeEntry(Kind::Int, value));
}
void KeyValueStore::setDouble(const std::string& key, double value) {
    m_impl->write(key, makeEntry(Kind::Double, 0, value));
}
void KeyValueStore::setString(const std::string& key, const std::string& value) {
    m_impl->write(key, makeEntry(Kind::String, 0, 0, value));
}
void KeyValueStore::remove(const std::string& key) {
    m_impl->write(key, std::nullopt);
}

bool KeyValueStore::transaction(const std::function<void()>& writes) {
    Impl& d = *m_impl;
    if (d.depth++ == 0) d.beginBatch();
    try {
        writes();
    } catch (...) {
        // Whatever was written before the throw goes too: the batch is all or nothing.
        d.failed = true;
        if (--d.depth == 0) (void)d.endBatch();
        throw;
    }
    if (--d.depth == 0) return d.endBatch();
    return !d.failed;
}

void KeyValueStore::flush() {}

} // namespace engine
