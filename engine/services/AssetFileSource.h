#pragma once
// Resource files read from a phone's package through its asset manager. The manager's four
// calls come in a table, so the reading is the same against the platform's and a test's.
// Absolute paths are files on disk (the app's own folders). Main thread only.
#include "engine/services/FileUtils.h"

#include <cstddef>
#include <cstdint>

// The platform's opaque types; only pointers to them pass through here.
struct AAssetManager;
struct AAsset;

namespace engine {

struct AssetManagerCalls {
    // Null when the package has no such file.
    AAsset* (*open)(AAssetManager* manager, const char* path);
    int64_t (*length)(AAsset* asset);
    // Bytes read, 0 at the end, negative on an error.
    int (*read)(AAsset* asset, void* buffer, size_t count);
    void (*close)(AAsset* asset);
};

class AssetFileSource final : public FileSource {
  public:
    AssetFileSource(AAssetManager* manager, const AssetManagerCalls& calls);

    bool isFile(const std::string& path) const override;
    std::optional<std::string> read(const std::string& path) const override;

  private:
    AAssetManager* m_manager;
    AssetManagerCalls m_calls;
    DiskFileSource m_disk;
};

} // namespace engine
