#pragma once
// The saved state: typed key/value entries in an SQLite file. Every write is its
// own committed transaction; writes inside transaction() commit together.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class KeyValueStore {
  public:
    // The store of the process, opened on first use at defaultPath() unless open() came first.
    static KeyValueStore& instance();
    // "$XDG_DATA_HOME/tarrowind/" or "~/.local/share/tarrowind/", unless setDefaultDirectory() says
    // otherwise.
    static std::string defaultDirectory();
    static void setDefaultDirectory(const std::string& dir);
    static constexpr const char* kFileName = "save.db";

    KeyValueStore();
    ~KeyValueStore();
    // Opens (creating) the file. Only a file SQLite calls damaged (not a database, malformed
    // pages, an entries table of another shape) is moved aside to "<path>.corrupt-<n>" with a
    // warning and replaced by a fresh store. A file that cannot take writes (a full disk, a
    // read-only folder, an I/O error) is opened read-only, or else left untouched: new writes
    // are then kept in memory and go to the file, all together, at the first write it takes.
    // True when writes reach the file.
    bool open(const std::string& filePath);
    void close();
    // Whether the file could be read (read-only counts).
    bool isOpen() const;
    // Whether writes reach the file now.
    bool canSave() const;
    // True once after an open, or a write, that found the file cannot take writes, so the
    // player is told once.
    bool takeCannotSaveNotice();
    const std::string& path() const;

    bool getBool(const std::string& key, bool defaultValue = false) const;
    int32_t getInt(const std::string& key, int32_t defaultValue = 0) const;
    double getDouble(const std::string& key, double defaultValue = 0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = {}) const;
    bool has(const std::string& key) const;

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int32_t value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);
    void remove(const std::string& key);

    // Runs `writes`; every set/remove inside it lands in one transaction, all or nothing.
    // True when the batch was committed; false when it was rolled back and nothing of it was
    // kept. Nested calls join the outer transaction and say whether it has failed so far.
    [[nodiscard]] bool transaction(const std::function<void()>& writes);
    // Until commitHeld(), every write joins one batch that commits then: a start's writes wait
    // for its first frame and cost one sync after it, none before. A kill before commitHeld()
    // loses the whole batch, as if the start had not got that far, never a part of it.
    void holdCommits();
    // Commits what holdCommits() held (closing or destroying the store does too); false when
    // the batch was rolled back. Inside a transaction() the batch commits when that one ends.
    bool commitHeld();
    // Writes are durable when set* returns (unless commits are held); kept for callers that
    // flush by habit.
    void flush();
    // Called after every commit that reached the file (soak tools keep a ledger with it).
    void setCommitObserver(std::function<void()> observer);
    // Called when a write finds that the file stopped taking writes during play (a full disk):
    // the write and the rest of the session stay in memory, and takeCannotSaveNotice() is set.
    void setCannotSaveObserver(std::function<void()> observer);

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
