/*
 * Resolves resource names to full paths and reads whole files through a replaceable source.
 * getStringFromFile() first has fullPathForFilename() probe the candidates with m_source, then
 * reads the winner from that same source. Root, search paths and source are consulted afresh at
 * every look-up, so a change takes effect at the next one.
 */
#include "engine/services/FileUtils.h"

#include "engine/base/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace fs = std::filesystem;

FileUtils& FileUtils::instance() {
    static FileUtils utils;
    return utils;
}

bool DiskFileSource::isFile(const std::string& path) const {
    std::error_code ec;
    // With an error code, a path that cannot be examined answers false instead of throwing.
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> DiskFileSource::read(const std::string& path) const {
    return FileUtils::readFile(path);
}

void FileUtils::setSource(std::unique_ptr<FileSource> source) {
    // Null brings the disk source back, so m_source can be used without a check.
    m_source = source ? std::move(source) : std::make_unique<DiskFileSource>();
}

void FileUtils::setResourceRoot(const std::string& dir) {
    m_root = dir.empty() ? "." : dir;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths = paths;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    fs::path asked(name);
    // Absolute names skip both the search paths and the ".." test below.
    if (asked.is_absolute()) return m_source->isFile(name) ? name : std::string{};
    // A resource name never leaves the pack.
    for (const auto& part : asked)
        if (part == "..") {
            ENGINE_LOGW("file name refused (climbs out of the resources): %s", name.c_str());
            return {};
        }
    auto tryIn = [&](const fs::path& dir) -> std::string {
        // Normalised before the source sees it: root "res", entry "img" and name "./b.png" give
        // "res/img/b.png".
        const std::string candidate = (dir / asked).lexically_normal().generic_string();
        return m_source->isFile(candidate) ? candidate : std::string{};
    };
    for (const auto& entry : m_searchPaths) {
        fs::path dir(entry);
        if (dir.is_relative()) dir = fs::path(m_root) / dir;
        if (auto found = tryIn(dir); !found.empty()) return found;
    }
    return tryIn(m_root);
}

std::optional<std::string> FileUtils::readFile(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // One read into a string of the file's size: a growing stream buffer copies a big file
    // (the font) over and over. Whatever follows that size (a file still being written) too.
    const std::streamoff size = in.tellg();
    // A file that reports size 0 starts as an empty string and still gets its content from the
    // read after peek().
    std::string bytes(size > 0 ? size_t(size) : 0, '\0');
    in.seekg(0);
    // A file that shrank since its size was taken comes up short here and counts as unreadable.
    if (!in.read(bytes.data(), std::streamsize(bytes.size()))) return std::nullopt;
    std::ostringstream rest;
    if (in.peek() != std::char_traits<char>::eof()) {
        rest << in.rdbuf();
        bytes += std::move(rest).str();
    }
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    return m_source->read(path);
}

} // namespace engine
