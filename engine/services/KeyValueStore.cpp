#include "engine/services/KeyValueStore.h"

#include "engine/base/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>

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

// One SQLite handle with its prepared statements; finalised before the handle closes.
struct Connection {
    sqlite3* db = nullptr;
    Statement selectOne, upsert, erase, begin, commit, rollback;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        selectOne.reset(), upsert.reset(), erase.reset(), begin.reset(), commit.reset(), rollback.reset();
        if (db) sqlite3_close_v2(db);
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

    bool step(sqlite3_stmt* s) {
        StepScope scope{s};
        return sqlite3_step(s) == SQLITE_DONE;
    }

    // A new store's file is written without syncs (nothing is in it yet) and goes to the disk
    // before the first commit, which relies on it: beside an empty file SQLite drops the log.
    bool fileUnsynced = false;
    bool syncFailed = false; // that sync failed: the disk takes no writes now

    // Before anything commits: true when the file is on the disk.
    bool fileOnDisk() { return !fileUnsynced || putFileOnDisk(); }

    bool putFileOnDisk() {
        sqlite3_file* file = nullptr;
        syncFailed = sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
                     !file || !file->pMethods || file->pMethods->xSync(file, SQLITE_SYNC_NORMAL) != SQLITE_OK;
        fileUnsynced = syncFailed;
        return !syncFailed;
    }

    bool put(const std::string& key, const std::optional<Entry>& entry) {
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
        return step(s);
    }
};

// What opening a file found: a store we can use, a file SQLite says is damaged (only that
// may be moved aside), or a file that cannot be used now (full disk, read-only folder, I/O).
enum class Found { Sound, Damaged, Unavailable };

Found foundFrom(const Connection& c) {
    const int code = c.db ? sqlite3_extended_errcode(c.db) & 0xff : SQLITE_CANTOPEN;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB ? Found::Damaged : Found::Unavailable;
}

// The full check: a key index out of step with its table passes the quick one, yet every
// look-up then misses and every write fails as "malformed".
Found integrityCheck(Connection& c, std::string& why) {
    Statement check = c.prepare("PRAGMA integrity_check");
    if (!check) {
        why = c.error();
        return foundFrom(c);
    }
    const int rc = sqlite3_step(check.get());
    const unsigned char* first = rc == SQLITE_ROW ? sqlite3_column_text(check.get(), 0) : nullptr;
    if (!first) {
        why = c.error();
        return foundFrom(c);
    }
    if (std::string_view(reinterpret_cast<const char*>(first)) == "ok") return Found::Sound;
    // The check ran and reported damage.
    why = reinterpret_cast<const char*>(first);
    std::replace(why.begin(), why.end(), '\n', ' ');
    return Found::Damaged;
}

// Damage only in an index is mended from the table, which still holds every entry.
Found checkOrReindex(Connection& c, bool writable, const std::string& path, std::string& why) {
    Found found = integrityCheck(c, why);
    if (found != Found::Damaged || !writable || !c.exec("REINDEX")) return found;
    std::string again;
    if (integrityCheck(c, again) != Found::Sound) return found;
    ENGINE_LOGW("save store %s: its index was damaged (%s) and is rebuilt from its entries", path.c_str(),
                why.c_str());
    return Found::Sound;
}

// A file without the entries table is a new store (`missing`), made by the caller unless the
// file is only read; a table of another shape means the file is not ours.
Found schemaCheck(Connection& c, bool create, bool& missing, std::string& why) {
    Statement columns = c.prepare("SELECT name FROM pragma_table_info('entries') ORDER BY cid");
    if (!columns) {
        why = c.error();
        return foundFrom(c);
    }
    std::string names;
    while (sqlite3_step(columns.get()) == SQLITE_ROW)
        names += reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0)) + std::string(",");
    if (names.empty()) {
        if (!create) {
            why = "no entries table";
            return Found::Unavailable;
        }
        missing = true;
        return Found::Sound;
    }
    if (names != "key,type,value,") {
        why = "unexpected entries table (" + names + ")";
        return Found::Damaged;
    }
    return Found::Sound;
}

// Errors that say the file takes no writes now (no room, no rights), as opposed to a bad
// write of ours or a lock held by another process.
bool cannotWrite(int code) {
    code &= 0xff;
    return code == SQLITE_FULL || code == SQLITE_IOERR || code == SQLITE_READONLY || code == SQLITE_CANTOPEN;
}

// Switches to the log, makes the entries table of a new store and readies the writes.
Found configure(Connection& c, const std::string& path, bool createTable, std::string& why) {
    // A new store is switched and given its table without a sync: until the first commit there
    // is nothing to lose, and a store cut off before it is damaged or has no table, so it is
    // set aside or made again. The first commit puts the file on the disk first (fileOnDisk).
    if (createTable && !c.exec("PRAGMA synchronous=OFF")) {
        why = c.error();
        return foundFrom(c);
    }
    c.fileUnsynced = createTable;
    // WAL with FULL sync: every commit is on the disk before set* returns, so neither a
    // killed process nor a power cut loses it; saves are rare enough to afford the fsync.
    Statement mode = c.prepare("PRAGMA journal_mode=WAL");
    const int stepped = mode ? sqlite3_step(mode.get()) : SQLITE_ERROR;
    bool wal = stepped == SQLITE_ROW &&
               std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0))) == "wal";
    // A switch that failed for want of room or rights means no write would work either.
    if (!wal && cannotWrite(sqlite3_extended_errcode(c.db))) {
        why = c.error();
        return Found::Unavailable;
    }
    if (!wal)
        ENGINE_LOGW("save store %s: write-ahead log unavailable, using the rollback journal", path.c_str());
    mode.reset();
    const bool made = !createTable || c.exec("CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, "
                                             "type TEXT NOT NULL, value)");
    if (!made || !c.exec("PRAGMA synchronous=FULL")) {
        why = c.error();
        return foundFrom(c);
    }
    c.upsert = c.prepare("INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    c.erase = c.prepare("DELETE FROM entries WHERE key = ?1");
    c.begin = c.prepare("BEGIN IMMEDIATE");
    c.commit = c.prepare("COMMIT");
    c.rollback = c.prepare("ROLLBACK");
    if (!c.upsert || !c.erase || !c.begin || !c.commit || !c.rollback) {
        why = c.error();
        return foundFrom(c);
    }
    return Found::Sound;
}

// Opens `file` (a path, or a URI with SQLITE_OPEN_URI) and checks it is a sound store of
// ours; a writable one gets everything it needs to take writes.
Found openConnection(Connection& c, const std::string& file, int flags, const std::string& path,
                     std::string& why) {
    if (sqlite3_open_v2(file.c_str(), &c.db, flags, nullptr) != SQLITE_OK) {
        why = c.error();
        return foundFrom(c);
    }
    sqlite3_busy_timeout(c.db, 2000);
    const bool writable = flags & SQLITE_OPEN_READWRITE;
    Found found = checkOrReindex(c, writable, path, why);
    bool missing = false;
    if (found == Found::Sound) found = schemaCheck(c, writable, missing, why);
    // SQLite quietly opens a file it may not write read-only; for writing, that is no store.
    if (found == Found::Sound && writable && sqlite3_db_readonly(c.db, "main") == 1) {
        why = "the file is read-only";
        found = Found::Unavailable;
    }
    if (found == Found::Sound && writable) found = configure(c, path, missing, why);
    if (found == Found::Sound) c.selectOne = c.prepare("SELECT type, value FROM entries WHERE key = ?1");
    if (found == Found::Sound && !c.selectOne) {
        why = c.error();
        found = foundFrom(c);
    }
    return found;
}

// "file:" URI of a path, for the query parameters only URIs take.
std::string fileUri(const std::string& path) {
    std::string uri = "file:";
    for (char ch : path) {
        if (ch == '%' || ch == '?' || ch == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(ch));
            uri += hex;
        } else {
            uri += ch;
        }
    }
    return uri;
}

// Moves the file and its journal files aside; the kept copy still opens with its log.
bool moveAside(const std::string& file, std::string& movedTo) {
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

bool nonEmptyFile(const std::string& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return !ec && size > 0;
}

using Overlay = std::map<std::string, std::optional<Entry>, std::less<>>;

} // namespace

struct KeyValueStore::Impl {
    std::unique_ptr<Connection> conn;
    std::string path;
    bool triedOpen = false;
    // False while the file cannot take writes: `overlay` then holds what was written since,
    // over what the file (if it could be read) holds; a removed key is kept as nullopt.
    bool writable = false;
    Overlay overlay;
    std::optional<Overlay> overlayBefore;
    // Whether the overlay may go to the file once it takes writes: not when the file could
    // not even be read, for then the overlay was built over values the player never had.
    bool replayable = false;
    bool noticePending = false;
    // The writes of the batch under way while writable, kept so that a disk that fills in
    // the middle of it loses none of them.
    Overlay batch;
    std::function<void()> onCommit;
    std::function<void()> onCannotSave;
    // holdCommits() counts as one level of `depth` until commitHeld().
    bool holding = false;
    int depth = 0;
    bool failed = false;

    sqlite3* db() const { return conn ? conn->db : nullptr; }
    const char* error() const { return conn ? conn->error() : "no database"; }

    // Opens the file for writing, or else read-only, or else not at all; never moves a file
    // that SQLite does not call damaged.
    void openFile() {
        std::string why;
        Found found = tryOpen(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, path, why);
        if (found == Found::Damaged) {
            std::string movedTo;
            if (moveAside(path, movedTo)) {
                if (!movedTo.empty())
                    ENGINE_LOGW("save store %s is damaged (%s); kept it as %s and started a fresh one",
                                path.c_str(), why.c_str(), movedTo.c_str());
                found = tryOpen(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, path, why);
            } else {
                ENGINE_LOGW("save store %s is damaged (%s) and cannot be moved aside", path.c_str(),
                            why.c_str());
                found = Found::Unavailable;
            }
        }
        writable = found == Found::Sound;
        if (writable) return;
        noticePending = true;
        const bool hadFile = nonEmptyFile(path);
        std::string readWhy;
        if (found != Found::Damaged && openReadOnly(readWhy)) {
            ENGINE_LOGW("save store %s cannot be written (%s); its values are read, and new progress stays "
                        "in memory until the file takes writes again%s",
                        path.c_str(), why.c_str(),
                        replayable ? ""
                                   : " (the newest commits in its log could not be read, so this "
                                     "session's progress will not be saved)");
            return;
        }
        // Nothing read: new progress may only go to the file if it held nothing to lose.
        replayable = !hadFile;
        ENGINE_LOGW(
            "save store %s cannot be opened (%s%s%s); keeping values in memory only, the file is left "
            "as it is",
            path.c_str(), why.c_str(), readWhy.empty() ? "" : "; reading: ", readWhy.c_str());
    }

    Found tryOpen(int flags, const std::string& file, std::string& why) {
        auto c = std::make_unique<Connection>();
        const Found found = openConnection(*c, file, flags, path, why);
        if (found == Found::Sound) conn = std::move(c);
        return found;
    }

    // Read-only, or else as a file nothing changes, without side files (they cannot be made
    // on a full disk or in a read-only folder). That way misses commits still in the log,
    // so what is written over such a view must never go to the file.
    bool openReadOnly(std::string& why) {
        replayable = true;
        if (tryOpen(SQLITE_OPEN_READONLY, path, why) == Found::Sound) return true;
        replayable = !nonEmptyFile(path + "-wal");
        return tryOpen(SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, fileUri(path) + "?immutable=1", why) ==
               Found::Sound;
    }

    // Once the file takes writes again, what was kept in memory goes to it in one batch.
    void retryWriting() {
        if (writable || !replayable || depth > 0) return;
        // A disk that filled during play leaves the connection able to write once there is room.
        std::unique_ptr<Connection> opened;
        Connection* c = conn && conn->begin ? conn.get() : nullptr;
        if (!c) {
            std::string why;
            opened = std::make_unique<Connection>();
            if (openConnection(*opened, path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, path, why) !=
                Found::Sound)
                return;
            c = opened.get();
        }
        bool ok = c->step(c->begin.get());
        for (auto it = overlay.begin(); ok && it != overlay.end(); ++it)
            ok = c->put(it->first, it->second);
        if (ok && c->fileOnDisk() && c->step(c->commit.get())) {
            if (opened) conn = std::move(opened);
            overlay.clear();
            writable = true;
            noticePending = false;
            ENGINE_LOGI("save store %s takes writes again; the progress kept in memory is saved",
                        path.c_str());
            if (onCommit) onCommit();
            return;
        }
        if (!sqlite3_get_autocommit(c->db)) c->step(c->rollback.get());
    }

    // The file stopped taking writes during play: what the batch under way wrote so far and
    // everything after it stays in memory over the file's values, as after an open that could
    // not write.
    const char* whyNotWritten() const { return conn->syncFailed ? "the new file cannot be synced" : error(); }

    void keepInMemory(const char* why) {
        ENGINE_LOGW("save store %s stopped taking writes (%s); new progress stays in memory until the "
                    "file takes writes again",
                    path.c_str(), why);
        if (!sqlite3_get_autocommit(conn->db)) conn->step(conn->rollback.get());
        writable = false;
        replayable = true;
        noticePending = true;
        overlay = std::move(batch);
        batch.clear();
        if (depth > 0) overlayBefore.emplace();
        if (onCannotSave) onCannotSave();
    }

    std::optional<Entry> read(std::string_view key) const {
        if (auto it = overlay.find(key); it != overlay.end()) return it->second;
        if (!db()) return std::nullopt;
        sqlite3_stmt* s = conn->selectOne.get();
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
        if (!writable) {
            overlay[key] = entry;
            if (depth == 0) retryWriting();
            return;
        }
        if ((depth > 0 || conn->fileOnDisk()) && conn->put(key, entry)) {
            if (depth > 0)
                batch[key] = entry;
            else if (onCommit)
                onCommit();
            return;
        }
        if (conn->syncFailed || cannotWrite(sqlite3_extended_errcode(conn->db))) {
            keepInMemory(whyNotWritten());
            overlay[key] = entry;
            return;
        }
        ENGINE_LOGW("save store: writing \"%s\" failed: %s", key.c_str(), error());
        if (depth > 0) failed = true;
    }

    void beginBatch() {
        failed = false;
        batch.clear();
        if (!writable) {
            overlayBefore = overlay;
            return;
        }
        if (!conn->step(conn->begin.get())) {
            ENGINE_LOGW("save store: cannot start a transaction: %s", error());
            failed = true;
        }
    }

    bool commitHeld() {
        if (!std::exchange(holding, false)) return true;
        if (--depth == 0) return endBatch();
        return !failed;
    }

    // True when the batch was kept.
    bool endBatch() {
        if (!writable) {
            if (failed) overlay = std::move(*overlayBefore);
            overlayBefore.reset();
            if (!failed) retryWriting();
            return !failed;
        }
        if (!failed) {
            if (conn->fileOnDisk() && conn->step(conn->commit.get())) {
                batch.clear();
                if (onCommit) onCommit();
                return true;
            }
            if (conn->syncFailed || cannotWrite(sqlite3_extended_errcode(conn->db))) {
                keepInMemory(whyNotWritten());
                return true;
            }
            ENGINE_LOGW("save store: commit failed: %s", error());
        }
        batch.clear();
        if (!sqlite3_get_autocommit(conn->db)) conn->step(conn->rollback.get());
        ENGINE_LOGW("save store: transaction abandoned, none of its writes were kept");
        return false;
    }
};

KeyValueStore::KeyValueStore() : m_impl(std::make_unique<Impl>()) {}
KeyValueStore::~KeyValueStore() {
    (void)m_impl->commitHeld();
}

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
    d.openFile();
    return d.writable;
}

void KeyValueStore::close() {
    Impl& d = *m_impl;
    (void)d.commitHeld();
    d.retryWriting();
    if (!d.writable && !d.overlay.empty())
        ENGINE_LOGW("save store %s: %zu entries written since it could not be saved are lost", d.path.c_str(),
                    d.overlay.size());
    d.conn.reset();
    d.overlay.clear();
    d.writable = d.replayable = d.noticePending = false;
    d.triedOpen = false;
    d.depth = 0;
}

bool KeyValueStore::isOpen() const {
    return m_impl->db() != nullptr;
}

bool KeyValueStore::canSave() const {
    return m_impl->writable;
}

bool KeyValueStore::takeCannotSaveNotice() {
    return std::exchange(m_impl->noticePending, false);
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

void KeyValueStore::holdCommits() {
    Impl& d = *m_impl;
    if (d.holding || d.depth > 0) return;
    d.holding = true;
    ++d.depth;
    d.beginBatch();
}

bool KeyValueStore::commitHeld() {
    return m_impl->commitHeld();
}

void KeyValueStore::flush() {}

void KeyValueStore::setCommitObserver(std::function<void()> observer) {
    m_impl->onCommit = std::move(observer);
}

void KeyValueStore::setCannotSaveObserver(std::function<void()> observer) {
    m_impl->onCannotSave = std::move(observer);
}

} // namespace engine
