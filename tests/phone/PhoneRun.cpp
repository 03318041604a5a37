// The game as the phone's library holds it, on the null renderer: opens the pack, launches the
// loading screen and runs its frames. Built by the phone profile, where the desktop's packages
// are absent, so the pictures and texts it shows come from the phone's decoder and rasterizer.
#include "app/AppDelegate.h"
#include "screens/LoginLayer.h"

#include "engine/backend/Backend.h"
#include "engine/runtime/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/TextureCache.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: phone_run PACK SAVE_DIR FRAMES\n");
        return 2;
    }
    const std::string pack = argv[1];
    if (!std::filesystem::is_directory(pack)) {
        std::fprintf(stderr, "phone_run: no pack at %s\n", pack.c_str());
        return 77; // the pack is drawn by the desktop build
    }
    const int frames = std::atoi(argv[3]);
    engine::FileUtils::instance().setResourceRoot(pack);
    std::filesystem::create_directories(argv[2]);
    engine::KeyValueStore::setDefaultDirectory(std::string(argv[2]) + "/");
    std::unique_ptr<engine::Backend> backend = engine::Backend::create(engine::BackendConfig{});
    engine::Director& director = engine::Director::instance();
    director.setBackend(backend.get());
    int result = 1;
    {
        AppDelegate app(&LoginLayer::createScene);
        director.setApplication(&app);
        if (app.applicationDidFinishLaunching()) {
            for (int i = 0; i < frames; ++i)
                director.step(1.0f / 60);
            const size_t textures = engine::TextureCache::instance().size();
            std::printf("phone_run: %d frames, %zu pictures decoded\n", frames, textures);
            result = textures > 0 ? 0 : 1;
        }
        director.purge();
        director.setApplication(nullptr);
    }
    director.setBackend(nullptr);
    return result;
}
