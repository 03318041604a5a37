// A damaged store file: the first two bytes give the length of the database part, the rest
// is its write-ahead log. Opening never crashes; a batch the store says it kept reads back.
#include "FuzzSupport.h"

#include "engine/services/KeyValueStore.h"

#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    fuzz::quiet();
    const std::filesystem::path dir = fuzz::scratch() / "store";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const size_t split = std::min(size - 2, size_t(data[0] << 8 | data[1]));
    const std::string file = (dir / engine::KeyValueStore::kFileName).string();
    const std::string_view bytes = fuzz::asText(data + 2, size - 2);
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(split));
    if (split < bytes.size())
        std::ofstream(file + "-wal", std::ios::binary)
            .write(bytes.data() + split, std::streamsize(bytes.size() - split));

    engine::KeyValueStore store;
    const bool saving = store.open(file);
    for (const char* key : {"user_zhuanshi", "user_aixing", "MUSIC", "hero_lv_1000", "note"}) {
        store.getInt(key, 1);
        store.getBool(key);
        store.getDouble(key);
        store.getString(key);
    }
    const bool kept = store.transaction([&] {
        store.setInt("user_zhuanshi", 5);
        store.setString("note", "x");
    });
    // A batch the store reports kept must read back (a file damaged past its header may refuse it).
    if (saving && kept && store.getInt("user_zhuanshi") != 5) std::abort();
    return 0;
}
