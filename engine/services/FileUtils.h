#pragma once
// Resource look-up: a root folder (the resource pack) and search paths under it,
// tried in order. Main thread only.
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
  public:
    static FileUtils& instance();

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
    // Reads a file by its full path.
    static std::optional<std::string> readFile(const std::string& fullPath);

    void setWritablePath(const std::string& dir) { m_writable = dir; }
    const std::string& writablePath() const { return m_writable; }

  private:
    std::string m_root = ".";
    std::vector<std::string> m_searchPaths;
    std::string m_writable;
};

} // namespace engine
