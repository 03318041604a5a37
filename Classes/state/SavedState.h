#pragma once
// The player's saved state, read from and written to the saved store at the moment it is
// needed. Main thread only.
#include <vector>

class MFUpConf;

namespace saved {

// Every accessor reads or writes the saved store at once; nothing is cached. Writes that
// belong together (a charge and its grant) go inside one KeyValueStore::transaction.
// Main thread only.
int getAixing();
void setAixing(int power);
int getZhuangshi();
void setZhuangshi(int diamonds);
int getBeili();
void setBeili(int bailey);
// Additions go through these: the sum is taken in 64 bits and held within int, and the
// new value is returned.
int addAixing(int delta);
int addZhuangshi(int delta);
int addBeili(int delta);
int addDaojuNum(int itemId, int delta);
int getHasChangedPoint();
void setHasChangedPoint(int points);
int getLastAddPowerMinite();
void setLastAddPowerMinite(int seconds);
int getLastQuitMinite();
void setLastQuitMinite(int seconds);
int getLastAddPowerDay();
void setLastAddPowerDay(int dayStamp);
// The saved fighting hero, or hero 1000 when the saved one is not owned or has no record.
int getFightHero();
void setFightHero(int heroId);
// Hero 1000 is always owned.
bool getYongyouHero(int heroId);
void setyongyouHero(int heroId);
// Every owned hero from 1000 to 1019, ascending.
std::vector<int> getYongyouHero();
int getHeroLv(int heroId);
void setHeroLv(int heroId, int level);
// Defaults to the hero record's quality, and to 1 for a hero without a record.
int getHeroPinzhi(int heroId);
void setHeroPinzhi(int heroId, int quality);
int getDaojuNum(int itemId);
void setDaojuNum(int itemId, int count);
// The progress setters refresh the mission progress model after writing.
bool getMissionIsOpen(int missionId);
void setMissionOpen(int missionId);
bool getGateIsOpen(int gateId);
void setGateOpen(int gateId);
int getGateStar(int gateId);
void setGateStar(int gateId, int stars);
bool getMaoxianGateOpen(int gateId);
void setMaoxianGateOpen(int gateId, bool open);
bool getMaoxianGatehasAward(int gateId);
void setMaoxianGateAward(int gateId, bool paid);
bool getLingqvById(int awardId);
void setLingqvById(int awardId);
bool getMsgRead(int msgId);
void setMsgRead(int msgId, bool read);
bool getZhaomu();
void setZhaomu(bool opened);
bool getOpenChuanyuan();
void setOpenChuanyuan(bool opened);
// Stars of every mission gate; adventure-sea gates never count.
int getTotalStar();
// The upgrade-cost band for reaching `level`; null above 200 or between bands.
const MFUpConf* getUpConfByLv(int level);
// Turns host points not yet converted into diamonds, one each, and posts
// "GATE_DATA_CHANGE" when it granted any.
void changePointToZhuangshi();
// The toast for a saved batch the store rolled back: nothing of it was granted.
void showSaveFailed();

} // namespace saved
