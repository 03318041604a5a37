#pragma once
// Resource look-up: a root folder (the resource pack) and search paths under it,
// tried in order. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Where resource files live: folders on disk, or a phone's package, whose files are no
// ordinary files. Paths come joined from the root, a search path and the name.
class FileSource {
  public:
    virtual ~FileSource() = default;
    virtual bool isFile(const std::string& path) const = 0;
    // The whole file; nullopt when missing or unreadable.
    virtual std::optional<std::string> read(const std::string& path) const = 0;
};

// Plain files on disk (the desktop, and absolute paths everywhere).
class DiskFileSource final : public FileSource {
  public:
    bool isFile(const std::string& path) const override;
    std::optional<std::string> read(const std::string& path) const override;
};

class FileUtils {
  public:
    static FileUtils& instance();

    // Resources are read from disk until a platform installs its own source.
    void setSource(std::unique_ptr<FileSource> source);
    void setResourceRoot(const std::string& dir);
    const std::string& resourceRoot() const { return m_root; }
    // Entries relative to the root (or absolute); the root itself is always tried last.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& searchPaths() const { return m_searchPaths; }

    // Full path of the first existing match, or empty. Absolute names are checked as they are.
    // Names that climb out of the root ("..") are refused.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    // Whole file through the search paths; nullopt when missing or unreadable.
    std::optional<std::string> getStringFromFile(const std::string& name) const;
    // Reads a file on disk by its full path (command-line files, not resources).
    static std::optional<std::string> readFile(const std::string& fullPath);

    void setWritablePath(const std::string& dir) { m_writable = dir; }
    const std::string& writablePath() const { return m_writable; }

  private:
    std::unique_ptr<FileSource> m_source = std::make_unique<DiskFileSource>();
    std::string m_root = ".";
    std::vector<std::string> m_searchPaths;
    std::string m_writable;
};

} // namespace engine
