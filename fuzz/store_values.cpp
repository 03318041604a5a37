// Damaged values in a sound store, fed to the game's readers: rows of any type name and any
// value under the keys the game reads. No reader crashes or trips a sanitizer on them.
#include "FuzzSupport.h"

#include "data/MFGateConfList.h"
#include "shell/MFUtils.h"
#include "state/MFMissionData.h"

#include "engine/services/KeyValueStore.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// The ids in the keys match reads made below, such as heroes 1000 and 1001 and gate 101. Hero 1002
// is read too but has no key here, so a missing row is covered as well.
const char* const kKeys[] = {
    "user_aixing",
    "user_zhuanshi",
    "user_beili",
    "hero_yongyou_1001",
    "hero_lv_1000",
    "hero_lv_1001",
    "hero_pinzhi_1000",
    "hero_pinzhi_1001",
    "mission_open_1",
    "mission_open_2",
    "mission_copy_open_101",
    "mission_copy_open_102",
    "mission_copy_star_101",
    "mission_copy_star_102",
    "maoxian_gate_40001",
    "maoxian_gate_award_40001",
    "lingqv_1",
    "fight_hero",
    "daoju_num_1",
    "changed_point",
};
const char* const kTypes[] = {"int", "bool", "double", "string", "blob", ""};

// One row a record: key index, type index, then a length-prefixed value.
void writeRows(sqlite3* db, const uint8_t* data, size_t size) {
    // The value column has no declared type, so SQLite keeps each value as it was bound, and a row
    // labelled int can hold text or a blob.
    sqlite3_exec(
        db, "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
    size_t at = 0;
    // A record needs its three leading bytes; the check also keeps size - at - 3 from wrapping
    // below zero. If the prepare failed, insert is null and no row is written.
    while (insert && at + 3 <= size) {
        const char* key = kKeys[data[at] % std::size(kKeys)];
        const char* type = kTypes[data[at + 1] % std::size(kTypes)];
        // The length is 0 to 15, cut to what is left: with 10 bytes in all and a third byte of 28,
        // 28 % 16 = 12 is cut to 7 and the record ends the input.
        const size_t length = std::min<size_t>(data[at + 2] % 16, size - at - 3);
        const char* value = reinterpret_cast<const char*>(data + at + 3);
        sqlite3_bind_text(insert, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, type, -1, SQLITE_STATIC);
        // The type byte does two jobs: modulo six it picks the label, and its top bit makes the
        // value a blob. Byte 0x80 is 128, so it stores a blob labelled double.
        if (data[at + 1] & 0x80)
            sqlite3_bind_blob(insert, 3, value, int(length), SQLITE_STATIC);
        else if (length == 8) {
            sqlite3_int64 number = 0;
            std::memcpy(&number, value, sizeof number);
            sqlite3_bind_int64(insert, 3, number);
        } else
            sqlite3_bind_text(insert, 3, value, int(length), SQLITE_STATIC);
        sqlite3_step(insert);
        // Without the reset the next binds would be refused. A repeated key replaces its earlier
        // row, so the last record for a key wins.
        sqlite3_reset(insert);
        at += 3 + length;
    }
    sqlite3_finalize(insert);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzz::quiet();
        const char* res = std::getenv("TARROWIND_RES");
        if (!res) std::abort(); // the readers need the pack's tables
        engine::FileUtils::instance().setResourceRoot(res);
        engine::FileUtils::instance().setSearchPaths({"w640"});
        engine::KeyValueStore::setDefaultDirectory((fuzz::scratch() / "values").string());
        return true;
    }();
    (void)ready;
    const std::string file = (fuzz::scratch() / "values" / engine::KeyValueStore::kFileName).string();
    // The shared store may still hold the previous input's file, so it is closed before the folder
    // is removed.
    engine::KeyValueStore::instance().close();
    std::filesystem::remove_all(fuzz::scratch() / "values");
    std::filesystem::create_directories(fuzz::scratch() / "values");
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) writeRows(db, data, size);
    sqlite3_close(db);

    MFUtils::getAixing();
    MFUtils::getZhuangshi();
    MFUtils::getBeili();
    for (int hero = 1000; hero < 1003; ++hero) {
        MFUtils::getYongyouHero(hero);
        const int level = MFUtils::getHeroLv(hero);
        MFUtils::getHeroPinzhi(hero);
        MFUtils::getUpConfByLv(level);
    }
    MFUtils::getYongyouHero();
    MFUtils::getFightHero();
    MFUtils::getDaojuNum(1);
    MFUtils::getTotalStar();
    MFUtils::getGateStar(101);
    MFMissionData::getInstance()->updateMissionData();
    return 0;
}
