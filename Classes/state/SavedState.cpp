/*
 * Reads and writes the player's progress as named entries in the engine's key-value store, where
 * entries that exist per hero, item or gate add the ID to a prefix. The plain getters supply a
 * default for what was never saved, and the add functions read, add within the int range and write
 * back. Setters for missions and gates also refresh MFMissionData, which reads the flags back
 * through the getters here. Converting host points changes two entries, so it groups them in a
 * transaction.
 */
#include "state/SavedState.h"

#include "core/ScreenPorts.h"
#include "data/LanguageText.h"
#include "data/MFHeroConfList.h"
#include "data/MFUpConfList.h"
#include "platform/HostBridge.h"
#include "state/MFMissionData.h"
#include "state/SaturatingAdd.h"

#include "engine/base/Log.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/NotificationCenter.h"

#include <string>

namespace {
engine::KeyValueStore& store() {
    return engine::KeyValueStore::instance();
}

// Builds names such as hero_lv_1000. The prefixes are part of the save format: with a changed
// prefix, existing progress would read as its default.
std::string keyFor(const char* prefix, int id) {
    return prefix + std::to_string(id);
}

// The store writes through, so every setter is already flushed when it returns.
int readInt(const std::string& key, int fallback) {
    return store().getInt(key, fallback);
}
void writeInt(const std::string& key, int value) {
    store().setInt(key, value);
}
// The default of false means that whatever was never saved counts as closed, unowned, unread or
// unpaid.
bool readBool(const std::string& key, bool fallback = false) {
    return store().getBool(key, fallback);
}
void writeBool(const std::string& key, bool value) {
    store().setBool(key, value);
}

// Call this after the write, because the model reads its flags and stars back from the store.
void refreshProgress() {
    MFMissionData::getInstance()->updateMissionData();
}

constexpr const char* kPower = "user_aixing";
constexpr const char* kDiamonds = "user_zhuanshi";
constexpr const char* kBailey = "user_beili";
constexpr int kFirstHero = 1000;
constexpr int kLastListedHero = 1019;
constexpr int kHighestUpgradeLevel = 200;
} // namespace

namespace saved {

int getAixing() {
    return readInt(kPower, 10);
}
void setAixing(int power) {
    writeInt(kPower, power);
}
int getZhuangshi() {
    return readInt(kDiamonds, 0);
}
void setZhuangshi(int diamonds) {
    writeInt(kDiamonds, diamonds);
}
int getBeili() {
    return readInt(kBailey, 0);
}
void setBeili(int bailey) {
    writeInt(kBailey, bailey);
}

// The sum is held within the int range but not at zero: 5 with a delta of -8 stores -3, so a
// caller that spends must check the balance first. The same goes for the other add functions.
int addAixing(int delta) {
    int power = saturatingAdd(getAixing(), delta);
    setAixing(power);
    return power;
}
int addZhuangshi(int delta) {
    int diamonds = saturatingAdd(getZhuangshi(), delta);
    setZhuangshi(diamonds);
    return diamonds;
}
int addBeili(int delta) {
    int bailey = saturatingAdd(getBeili(), delta);
    setBeili(bailey);
    return bailey;
}
int addDaojuNum(int itemId, int delta) {
    int count = saturatingAdd(getDaojuNum(itemId), delta);
    setDaojuNum(itemId, count);
    return count;
}

int getHasChangedPoint() {
    return readInt("hasChangedPoint_1", 0);
}
// This is the host's running total at the last conversion, not the amount converted then.
void setHasChangedPoint(int points) {
    writeInt("hasChangedPoint_1", points);
}
// Despite the name this holds seconds since local midnight, as MFUserData writes it: 01:00:00 is
// 3600. The last quit time uses the same unit.
int getLastAddPowerMinite() {
    return readInt("user_lastAddMinite", 0);
}
void setLastAddPowerMinite(int seconds) {
    writeInt("user_lastAddMinite", seconds);
}
int getLastQuitMinite() {
    return readInt("user_lastQuitMinite", 0);
}
void setLastQuitMinite(int seconds) {
    writeInt("user_lastQuitMinite", seconds);
}
// The default 0 matches no real date stamp, so a new save is treated as the first start of a day.
int getLastAddPowerDay() {
    return readInt("user_lastAddDay", 0);
}
void setLastAddPowerDay(int dayStamp) {
    writeInt("user_lastAddDay", dayStamp);
}
int getFightHero() {
    int hero = readInt("current_fight_hero", kFirstHero);
    // A saved hero that is gone from the table (or was never owned) would leave the battle and
    // the hero panels without a record; hero 1000 fights instead, and the entry stays as it is.
    if (hero != kFirstHero &&
        (!getYongyouHero(hero) || !MFHeroConfList::getInstance()->getHeroConfByID(hero))) {
        ENGINE_LOGW("saved fighting hero %d is not an owned hero with a record; hero %d fights", hero,
                    kFirstHero);
        return kFirstHero;
    }
    return hero;
}
void setFightHero(int heroId) {
    writeInt("current_fight_hero", heroId);
}

bool getYongyouHero(int heroId) {
    // Hero 1000 is owned without any saved entry, which is why getFightHero can always fall back
    // on it.
    return heroId == kFirstHero || readBool(keyFor("hero_yongyou_", heroId));
}
void setyongyouHero(int heroId) {
    writeBool(keyFor("hero_yongyou_", heroId), true);
}

// The list is in ascending order and always begins with hero 1000. It ends at 1019, so a higher ID
// can be owned by the check above and still not appear here.
std::vector<int> getYongyouHero() {
    std::vector<int> owned;
    for (int hero = kFirstHero; hero <= kLastListedHero; ++hero)
        if (getYongyouHero(hero)) owned.push_back(hero);
    return owned;
}

int getHeroLv(int heroId) {
    return readInt(keyFor("hero_lv_", heroId), 1);
}
void setHeroLv(int heroId, int level) {
    writeInt(keyFor("hero_lv_", heroId), level);
}

int getHeroPinzhi(int heroId) {
    const MFHeroConf* hero = MFHeroConfList::getInstance()->getHeroConfByID(heroId);
    if (!hero) ENGINE_LOGW("hero %d has no record; its quality defaults to 1", heroId);
    // The table's quality serves only until one is saved; after that the saved value wins, even if
    // the table changes.
    return readInt(keyFor("hero_pinzhi_", heroId), hero ? hero->m_pinzhi : 1);
}
void setHeroPinzhi(int heroId, int quality) {
    writeInt(keyFor("hero_pinzhi_", heroId), quality);
}

int getDaojuNum(int itemId) {
    return readInt(keyFor("daoju_confId_", itemId), 0);
}
void setDaojuNum(int itemId, int count) {
    writeInt(keyFor("daoju_confId_", itemId), count);
}

bool getMissionIsOpen(int missionId) {
    return readBool(keyFor("mission_open_", missionId));
}
void setMissionOpen(int missionId) {
    writeBool(keyFor("mission_open_", missionId), true);
    refreshProgress();
}
bool getGateIsOpen(int gateId) {
    return readBool(keyFor("mission_copy_open_", gateId));
}
void setGateOpen(int gateId) {
    writeBool(keyFor("mission_copy_open_", gateId), true);
    refreshProgress();
}
int getGateStar(int gateId) {
    return readInt(keyFor("mission_copy_star_", gateId), 0);
}
// The count is stored as given, so a lower one replaces a higher one. The model shows it only if
// the mission is open and no closed gate comes earlier in it.
void setGateStar(int gateId, int stars) {
    writeInt(keyFor("mission_copy_star_", gateId), stars);
    refreshProgress();
}

bool getMaoxianGateOpen(int gateId) {
    return readBool(keyFor("maoxian_gate_", gateId));
}
// Unlike the mission flags this one can be cleared again, and it needs no refresh because
// MFMissionData does not read it.
void setMaoxianGateOpen(int gateId, bool open) {
    writeBool(keyFor("maoxian_gate_", gateId), open);
}
bool getMaoxianGatehasAward(int gateId) {
    return readBool(keyFor("maoxian_gate_award_", gateId));
}
void setMaoxianGateAward(int gateId, bool paid) {
    writeBool(keyFor("maoxian_gate_award_", gateId), paid);
}
bool getLingqvById(int awardId) {
    return readBool(keyFor("lingqv_", awardId));
}
void setLingqvById(int awardId) {
    writeBool(keyFor("lingqv_", awardId), true);
}
bool getMsgRead(int msgId) {
    return readBool(keyFor("msg_Id_", msgId));
}
void setMsgRead(int msgId, bool read) {
    writeBool(keyFor("msg_Id_", msgId), read);
}
bool getZhaomu() {
    return readBool("OpenZhaomu");
}
void setZhaomu(bool opened) {
    writeBool("OpenZhaomu", opened);
}
bool getOpenChuanyuan() {
    return readBool("OpenChuanyuan");
}
void setOpenChuanyuan(bool opened) {
    writeBool("OpenChuanyuan", opened);
}

// Stars are read from the store and not from the model's copies, so the sum is right even before
// the first updateMissionData.
int getTotalStar() {
    // The model holds one entry per mission record, so a gap in the IDs is simply skipped.
    int64_t total = 0;
    for (const MFMissionInfo* mission : MFMissionData::getInstance()->getAllMission())
        for (const auto& gate : mission->getGates())
            total += getGateStar(gate->getGateId());
    // Adding 0 serves only to bring the 64-bit sum into the int range.
    return saturatingAdd(total, 0);
}

const MFUpConf* getUpConfByLv(int level) {
    // Level 200 is still looked up, while 201 gives null, so callers must be ready for a null
    // band.
    if (level > kHighestUpgradeLevel) return nullptr;
    return MFUpConfList::getInstance()->findBand(level);
}

void changePointToZhuangshi() {
    int hostTotal = HostBridge::instance().getPoint();
    int converted = getHasChangedPoint();
    // Only the growth since the last conversion counts. With a host total of 250 and 200
    // converted, 50 diamonds are added and 250 is stored, so a second call stops here. A host
    // total that has dropped takes nothing away.
    if (hostTotal <= converted) return;
    // Diamonds and the converted total land together, or a crash between them would let the
    // next start convert the same points again.
    if (!store().transaction([&] {
            // The subtraction is done in 64 bits, so extreme totals cannot overflow before the sum
            // is held to int.
            setZhuangshi(saturatingAdd(getZhuangshi(), int64_t{hostTotal} - converted));
            setHasChangedPoint(hostTotal);
        })) {
        showSaveFailed();
        return;
    }
    // Posted only after the transaction has succeeded, so listeners that read the balance find the
    // new one.
    engine::NotificationCenter::instance().post("GATE_DATA_CHANGE");
}

void showSaveFailed() {
    ENGINE_LOGW("a saved batch was rolled back; nothing of it was granted");
    screenPorts().toast(localText::getStringBykey("f_save_failed"), 1);
}

} // namespace saved
