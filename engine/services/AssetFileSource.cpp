/*
 * Reads files from two places, chosen by the path's form: absolute paths go to the disk source,
 * others to the Android package through the supplied table of asset calls.
 */
#include "engine/services/AssetFileSource.h"

#include "engine/base/Log.h"

#include <memory>

namespace engine {
namespace {

bool onDisk(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

// The package names its files without a leading "./"; the manager refuses that form.
std::string assetName(const std::string& path) {
    std::string_view name = path;
    // Repeats, so "././a.png" also becomes "a.png".
    while (name.starts_with("./"))
        name.remove_prefix(2);
    return std::string(name);
}

} // namespace

AssetFileSource::AssetFileSource(AAssetManager* manager, const AssetManagerCalls& calls)
    : m_manager(manager), m_calls(calls) {}

bool AssetFileSource::isFile(const std::string& path) const {
    if (onDisk(path)) return m_disk.isFile(path);
    AAsset* asset = m_calls.open(m_manager, assetName(path).c_str());
    if (!asset) return false;
    m_calls.close(asset);
    return true;
}

std::optional<std::string> AssetFileSource::read(const std::string& path) const {
    if (onDisk(path)) return m_disk.read(path);
    const std::string name = assetName(path);
    // The deleter closes the asset on each way out, including the failures below.
    std::unique_ptr<AAsset, void (*)(AAsset*)> asset(m_calls.open(m_manager, name.c_str()), m_calls.close);
    if (!asset) return std::nullopt;
    const int64_t length = m_calls.length(asset.get());
    // Checked before the cast, which would turn a negative length into a huge size.
    if (length < 0) {
        ENGINE_LOGW("package file %s has no length; not read", name.c_str());
        return std::nullopt;
    }
    std::string bytes(static_cast<size_t>(length), '\0');
    // A read may return fewer bytes than asked (compressed entries come in pieces).
    size_t done = 0;
    // An empty file skips the loop and yields an empty string, not nullopt. Ten bytes may arrive
    // as 6 and then 4.
    while (done < bytes.size()) {
        const int got = m_calls.read(asset.get(), bytes.data() + done, bytes.size() - done);
        // Zero means an early end and would otherwise loop forever; partial contents are dropped.
        if (got <= 0) {
            ENGINE_LOGW("package file %s ended after %zu of %zu bytes; not read", name.c_str(), done,
                        bytes.size());
            return std::nullopt;
        }
        done += static_cast<size_t>(got);
    }
    return bytes;
}

} // namespace engine
