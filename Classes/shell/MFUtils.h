#pragma once
// The game's toolbox of static functions: node factory and clock, localised text,
// saved-state accessors and the host bridge calls. The node factory is the kit's own; the
// other groups forward to the layer below that owns them.
#include "engine/base/Math.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Action;
class Sprite;
class Node;
class ActionInterval;
class Animation;
class ProgressTimer;
class LabelAtlas;
class SpriteFrame;
} // namespace engine

class MFUpConf;

class MFUtils {
  public:
    MFUtils() = delete;

    // --- node factory and clock (MFUtils.cpp) ---
    // Main thread only. Pictures come through the search paths of the resource pack.

    // A sprite from a short name by folder type: 1 the sprite frame "NAME.png" of a loaded sheet,
    // 2 "img/", 3 "hero/", 4 "noScalePic/", 5 "particle/", 6 "story/" (NAME.png in each).
    // Null for another type or a picture that cannot be loaded.
    static engine::Sprite* create(std::string_view name, int type);
    // Frames "PREFIX" + n zero-padded to `digits` (1 to 6) + ".png" for n = first, first + step,
    // ... below first + count; missing frames are logged and left out.
    static engine::Animation* createAni(std::string_view prefix, int first, int count, float delay,
                                        int digits, int step = 1);
    // A life number ("%d") in the atlas of gains (0 or more) or losses (negative), centred.
    static engine::LabelAtlas* createLifeByNum(int number);
    // The idle breathing of a standing figure around `scale`, forever.
    static engine::Action* createStandAc(float scale);
    // A bar filling left to right from 0 %; mirrored when `direction` is not 1. Anchor (0, 0.5).
    static engine::ProgressTimer* createProgressTimer(std::string_view name, int direction);
    // A one-point holder carrying the particle system of `file` (moving with its emitter).
    static engine::Sprite* createParAndType(std::string_view file, int type);
    // The blinking highlight "game_shanshan", forever.
    static engine::Sprite* createShan(int type);
    static engine::Size getDesignSize();
    static engine::Vec2 getScenePosition();
    static engine::Vec2 getOriginInScene();
    // Local wall-clock readings: 1 month x 30 + day, 2 seconds since midnight, 3 seconds within
    // the month (day x 86400 + seconds since midnight), any other kind the hour.
    static int getCurTime(int kind);
    // Shows a toast of `text` in the toast layer (through the screen ports).
    static void showMsg(std::string_view text, int kind);
    // The toast for a saved batch the store rolled back: nothing of it was granted.
    static void showSaveFailed();
    // Tells the player, once, that the store cannot save until space is freed.
    static void tellIfCannotSave();
    // Ends the director, and with it the game.
    static void endGame();
    // The whole text of a resource file; empty (with a log line) when it cannot be read.
    static std::string getDateFromFile(std::string_view path);
    // Display width of UTF-8 text: ASCII counts 1, a three-byte character 2.
    static int getStrLength(std::string_view text);
    // Draws the sprite in grey through the program of "particle/gray.vsh" / "particle/gray.fsh".
    static void addGray(engine::Sprite* sprite);
    static void removeGray(engine::Sprite* sprite);
    // A grey copy of a picture file as a frame covering the whole picture; null when missing.
    static engine::SpriteFrame* getgaySpriteFrame(std::string_view file);
    // Drops the texture a sprite sheet's property list names from the texture cache.
    static void removeCacheByKey(std::string_view plist);

    // --- localised text (forwards to data/LanguageText) ---
    // Language kind of the run: 1 simplified Chinese, 2 traditional Chinese, 3 English.
    static int getLanType();
    // Whether the run's language is English.
    static bool isEnglish();
    // The keyed text of the run's language file, "%%" shown as "%"; empty when the key is missing.
    static std::string getStringBykey(std::string_view key);
    // A picture name with its English variant: name + "_en" in English, the name otherwise.
    static std::string fileToEn(std::string_view name);

    // --- saved state (forwards to state/SavedState) ---
    // Every accessor reads or writes the saved store at once; nothing is cached. Writes that
    // belong together (a charge and its grant) go inside one KeyValueStore::transaction.
    // Main thread only.
    static int getAixing();
    static void setAixing(int power);
    static int getZhuangshi();
    static void setZhuangshi(int diamonds);
    static int getBeili();
    static void setBeili(int bailey);
    // Additions go through these: the sum is taken in 64 bits and held within int, and the
    // new value is returned.
    static int addAixing(int delta);
    static int addZhuangshi(int delta);
    static int addBeili(int delta);
    static int addDaojuNum(int itemId, int delta);
    static int getHasChangedPoint();
    static void setHasChangedPoint(int points);
    static int getLastAddPowerMinite();
    static void setLastAddPowerMinite(int seconds);
    static int getLastQuitMinite();
    static void setLastQuitMinite(int seconds);
    static int getLastAddPowerDay();
    static void setLastAddPowerDay(int dayStamp);
    // The saved fighting hero, or hero 1000 when the saved one is not owned or has no record.
    static int getFightHero();
    static void setFightHero(int heroId);
    // Hero 1000 is always owned.
    static bool getYongyouHero(int heroId);
    static void setyongyouHero(int heroId);
    // Every owned hero from 1000 to 1019, ascending.
    static std::vector<int> getYongyouHero();
    static int getHeroLv(int heroId);
    static void setHeroLv(int heroId, int level);
    // Defaults to the hero record's quality, and to 1 for a hero without a record.
    static int getHeroPinzhi(int heroId);
    static void setHeroPinzhi(int heroId, int quality);
    static int getDaojuNum(int itemId);
    static void setDaojuNum(int itemId, int count);
    // The progress setters refresh the mission progress model after writing.
    static bool getMissionIsOpen(int missionId);
    static void setMissionOpen(int missionId);
    static bool getGateIsOpen(int gateId);
    static void setGateOpen(int gateId);
    static int getGateStar(int gateId);
    static void setGateStar(int gateId, int stars);
    static bool getMaoxianGateOpen(int gateId);
    static void setMaoxianGateOpen(int gateId, bool open);
    static bool getMaoxianGatehasAward(int gateId);
    static void setMaoxianGateAward(int gateId, bool paid);
    static bool getLingqvById(int awardId);
    static void setLingqvById(int awardId);
    static bool getMsgRead(int msgId);
    static void setMsgRead(int msgId, bool read);
    static bool getZhaomu();
    static void setZhaomu(bool opened);
    static bool getOpenChuanyuan();
    static void setOpenChuanyuan(bool opened);
    // Stars of every mission gate; adventure-sea gates never count.
    static int getTotalStar();
    // The upgrade-cost band for reaching `level`; null above 200 or between bands.
    static const MFUpConf* getUpConfByLv(int level);
    // Turns host points not yet converted into diamonds, one each, and posts
    // "GATE_DATA_CHANGE" when it granted any.
    static void changePointToZhuangshi();

    // --- host bridge (forwards to platform/HostBridge) ---
    // Calls into the Java host through HostBridge. Main thread only.
    static void showOffer();
    static void showADDd();
    static void loadADD();
    // The host's running total of reward points (refreshed first); 0 when it cannot tell.
    static int getJifenPoint();
    // The device language code ("zh-CN", "zh-TW", ...); empty when the host cannot tell.
    static std::string getCurrentLanguage();
};
