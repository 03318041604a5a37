/*
 * Offers the helpers that screens share as plain calls on one class. The first part builds
 * sprites, frame animations, number labels, bars and looping actions; those that need a picture
 * can come back null, so the caller has to check. The middle part covers time stamps, messages,
 * text width and grey pictures. The long rest holds no data or rules of its own: each call goes on
 * unchanged to the language, saved-state or host layer, and the answer is returned as it is.
 */
#include "shell/MFUtils.h"

#include "core/ScreenPorts.h"
#include "data/LanguageText.h"
#include "platform/HostBridge.h"
#include "shell/XYSceneControll.h"
#include "state/SavedState.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ProgramCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Animation.h"
#include "engine/services/FileUtils.h"
#include "engine/services/ImageLoader.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/SpriteFrameCache.h"
#include "engine/services/TextureCache.h"

#include <string>

namespace {

constexpr const char* kGrayProgram = "MFGray";

// The folder a picture type lives in; null for a type that has none.
const char* folderOf(int type) {
    // Type 1 has no folder because create() takes it from the sprite frames before asking here.
    switch (type) {
    case 2:
        return "img/";
    case 3:
        return "hero/";
    case 4:
        return "noScalePic/";
    case 5:
        return "particle/";
    case 6:
        return "story/";
    default:
        return nullptr;
    }
}

// n as "%0Nd" prints it: zero-filled to `digits` characters, a minus sign included.
std::string zeroPadded(long n, int digits) {
    // With 3 digits, 7 becomes 007 and -7 becomes -07; a longer number such as 1234 is not cut.
    std::string text = std::to_string(n < 0 ? -n : n);
    // The sign uses up one place. createAni() passes at least 1 digit, so this unsigned
    // subtraction cannot go below zero.
    const size_t width = size_t(digits) - (n < 0 ? 1 : 0);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return n < 0 ? "-" + text : text;
}

} // namespace

// Type 1 looks up a sprite frame by name, while types 2 to 6 load a file: "boss" with type 3
// becomes hero/boss.png. Names come without their extension.
engine::Sprite* MFUtils::create(std::string_view name, int type) {
    if (type == 1) return engine::Sprite::createWithSpriteFrameName(std::string(name) + ".png");
    const char* folder = folderOf(type);
    if (!folder) {
        ENGINE_LOGW("picture %.*s: folder type %d is unknown", int(name.size()), name.data(), type);
        return nullptr;
    }
    return engine::Sprite::create(folder + std::string(name) + ".png");
}

engine::Animation* MFUtils::createAni(std::string_view prefix, int first, int count, float delay, int digits,
                                      int step) {
    std::vector<engine::SpriteFrame*> frames;
    const int width = std::clamp(digits, 1, 6);
    // A step of 0 would leave n where it is and the loop below would never end; a negative one
    // would run away from the end value.
    if (step < 1) {
        ENGINE_LOGW("animation %.*s: step %d is not positive; taken as 1", int(prefix.size()), prefix.data(),
                    step);
        step = 1;
    }
    auto& cache = engine::SpriteFrameCache::instance();
    // count is the span of numbers covered, not the number of frames: first 1, count 10 and step 3
    // ask for 1, 4, 7 and 10. Where long is wider than int, first + count cannot overflow.
    for (long n = first; n < long(first) + count; n += step) {
        const std::string name = std::string(prefix) + zeroPadded(n, width) + ".png";
        // A missing frame makes the animation shorter instead of stopping it; if all are missing,
        // an empty list goes to Animation::create().
        if (engine::SpriteFrame* frame = cache.spriteFrameByName(name))
            frames.push_back(frame);
        else
            ENGINE_LOGW("animation frame %s is missing; skipped", name.c_str());
    }
    return engine::Animation::create(frames, delay);
}

engine::LabelAtlas* MFUtils::createLifeByNum(int number) {
    // Zero takes the picture for gains. to_string() writes the minus sign of a loss, which is why
    // the atlas is declared to start at '-', three codes before '0'.
    const char* atlas = number >= 0 ? "img/fight_addboold.png" : "img/fight_subboold.png";
    engine::LabelAtlas* label = engine::LabelAtlas::create(std::to_string(number), atlas, 18, 42, '-');
    if (label) label->setAnchorPoint({0.5f, 0.5f});
    return label;
}

engine::Action* MFUtils::createStandAc(float scale) {
    // Width and height swell in turn, so scale 2 moves between 2.03 by 1.97 and the reverse, 1.2
    // seconds a round. The targets are absolute: pass the scale the node rests at, or it drifts to
    // another size.
    return engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(0.6f, scale * 1.015f, scale * 0.985f),
        engine::ScaleTo::create(0.6f, scale * 0.985f, scale * 1.015f),
    }));
}

engine::ProgressTimer* MFUtils::createProgressTimer(std::string_view name, int direction) {
    engine::Sprite* picture = create(name, 2);
    if (!picture) return nullptr;
    // This mirrors the picture alone; the midpoint and change rate below are the same for both
    // directions.
    if (direction != 1) picture->setFlipX(true);
    engine::ProgressTimer* bar = engine::ProgressTimer::create(picture);
    if (!bar) return nullptr;
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    // The bar starts empty, so the owner has to set a percentage. Its anchor is the middle of the
    // left edge, so it is positioned by its left end.
    bar->setPercentage(0);
    bar->setAnchorPoint({0, 0.5f});
    return bar;
}

engine::Sprite* MFUtils::createParAndType(std::string_view file, int) {
    engine::Sprite* holder = create("onePoint", 2);
    if (!holder) return nullptr;
    // If the particle file cannot be loaded, the bare holder is still returned, so a non-null
    // result does not prove that particles are there.
    if (engine::ParticleSystem* particles = engine::ParticleSystem::create(std::string(file))) {
        particles->setPositionType(engine::ParticleSystem::PositionType::Relative);
        holder->addChild(particles);
    }
    return holder;
}

engine::Sprite* MFUtils::createShan(int) {
    engine::Sprite* shine = create("game_shanshan", 2);
    if (!shine) return nullptr;
    // Opacity falls to 120 and climbs back to 255, half a second each way, until the sprite's
    // actions are stopped.
    shine->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::FadeTo::create(0.5f, 120),
        engine::FadeTo::create(0.5f, 255),
    })));
    return shine;
}

engine::Size MFUtils::getDesignSize() {
    return XYSceneControll::getInstance()->getDesignSize();
}

engine::Vec2 MFUtils::getScenePosition() {
    return XYSceneControll::getInstance()->getScenePosition();
}

engine::Vec2 MFUtils::getOriginInScene() {
    return XYSceneControll::getInstance()->getOriginInScene();
}

int MFUtils::getCurTime(int kind) {
    const std::tm now = engine::Clock::instance().localTime();
    const int secondsOfDay = now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec;
    switch (kind) {
    case 1:
        // tm_mon counts from 0, hence the + 1. 5 March gives 3 * 30 + 5 = 95, a label for the day
        // and not a count of days elapsed.
        return (now.tm_mon + 1) * 30 + now.tm_mday;
    case 2:
        return secondsOfDay;
    case 3:
        // The 2nd at 01:00 gives 2 * 86400 + 3600 = 176400. The value starts over each month, so a
        // difference means elapsed time only within one month.
        return now.tm_mday * 86400 + secondsOfDay;
    default:
        return now.tm_hour;
    }
}

void MFUtils::showMsg(std::string_view text, int kind) {
    ENGINE_LOGI("toast (%d): %.*s", kind, int(text.size()), text.data());
    screenPorts().toast(text, kind);
}

void MFUtils::showSaveFailed() {
    saved::showSaveFailed();
}

void MFUtils::tellIfCannotSave() {
    // Stays silent unless the store has a notice to hand out, so callers need no test of their
    // own.
    if (engine::KeyValueStore::instance().takeCannotSaveNotice()) showMsg(getStringBykey("f_cannotSave"), 1);
}

void MFUtils::endGame() {
    engine::Director::instance().end();
}

std::string MFUtils::getDateFromFile(std::string_view path) {
    auto text = engine::FileUtils::instance().getStringFromFile(std::string(path));
    // An unreadable file and an empty one both give an empty string; the log tells them apart.
    if (!text) {
        ENGINE_LOGW("file %.*s cannot be read", int(path.size()), path.data());
        return {};
    }
    return *text;
}

// Counts columns: an ASCII byte is 1 and every three high bytes are 2, so "ab" and one Chinese
// character make 4. This relies on non-ASCII characters taking three bytes in UTF-8, as common
// Chinese ones do.
int MFUtils::getStrLength(std::string_view text) {
    int width = 0, highBytes = 0;
    for (unsigned char c : text) {
        if (c < 0x80)
            ++width;
        else if (++highBytes % 3 == 0)
            width += 2;
    }
    return width;
}

void MFUtils::addGray(engine::Sprite* sprite) {
    // Null is accepted, so the result of create() can be passed on unchecked.
    if (!sprite) return;
    auto& programs = engine::ProgramCache::instance();
    engine::GLProgram* program = programs.add(kGrayProgram, "particle/gray.vsh", "particle/gray.fsh");
    if (!program) return; // the cache named the missing file
    // Linking comes first, because uniform locations exist only in a linked program.
    program->link();
    program->updateUniforms();
    sprite->setProgram(program);
}

void MFUtils::removeGray(engine::Sprite* sprite) {
    if (!sprite) return;
    // The default program goes back on, whatever the sprite used before addGray().
    sprite->setProgram(engine::ProgramCache::instance().defaultTextured());
}

// Greys the pixels themselves, for callers that need a frame and not a sprite with a shader.
// Nothing is kept here: each call loads the image and makes a new texture.
engine::SpriteFrame* MFUtils::getgaySpriteFrame(std::string_view file) {
    auto image = engine::loadImage(std::string(file));
    if (!image) return nullptr;
    // Four bytes a pixel; the i + 3 test keeps the loop inside the buffer and skips an empty
    // image.
    for (size_t i = 0; i + 3 < image->pixels.size(); i += 4) {
        uint8_t* p = &image->pixels[i];
        // The weights add up to 1, so the result stays in a byte, and the fraction is cut off:
        // bytes 0, 0, 255 give 76.5, stored as 76. The fourth byte is left alone.
        const auto grey = static_cast<uint8_t>(p[2] * 0.3 + p[1] * 0.6 + p[0] * 0.1);
        p[0] = p[1] = p[2] = grey;
    }
    engine::Texture2D* texture =
        engine::Texture2D::create(image->width, image->height, std::move(image->pixels));
    return engine::SpriteFrame::createWithTexture(texture);
}

void MFUtils::removeCacheByKey(std::string_view plist) {
    // The texture is cached under its picture's file name, not the plist's, so that name is looked
    // up first. The sheet's sprite frames are not removed here.
    const std::string texture = engine::SpriteFrameCache::textureFileOf(std::string(plist));
    if (texture.empty()) {
        ENGINE_LOGW("sprite sheet %.*s cannot be read; no texture dropped", int(plist.size()), plist.data());
        return;
    }
    engine::TextureCache::instance().removeTextureForKey(texture);
}

// What lives in the language, saved-state and host layers, by the names the game calls.

int MFUtils::getLanType() {
    return localText::getLanType();
}

bool MFUtils::isEnglish() {
    return localText::isEnglish();
}

std::string MFUtils::getStringBykey(std::string_view key) {
    return localText::getStringBykey(key);
}

std::string MFUtils::fileToEn(std::string_view name) {
    return localText::fileToEn(name);
}

int MFUtils::getAixing() {
    return saved::getAixing();
}

void MFUtils::setAixing(int power) {
    saved::setAixing(power);
}

int MFUtils::getZhuangshi() {
    return saved::getZhuangshi();
}

void MFUtils::setZhuangshi(int diamonds) {
    saved::setZhuangshi(diamonds);
}

int MFUtils::getBeili() {
    return saved::getBeili();
}

void MFUtils::setBeili(int bailey) {
    saved::setBeili(bailey);
}

// The change is handed over as a delta, not as a read and a write from here, so the saved layer
// works out the new amount itself.
int MFUtils::addAixing(int delta) {
    return saved::addAixing(delta);
}

int MFUtils::addZhuangshi(int delta) {
    return saved::addZhuangshi(delta);
}

int MFUtils::addBeili(int delta) {
    return saved::addBeili(delta);
}

int MFUtils::addDaojuNum(int itemId, int delta) {
    return saved::addDaojuNum(itemId, delta);
}

int MFUtils::getHasChangedPoint() {
    return saved::getHasChangedPoint();
}

void MFUtils::setHasChangedPoint(int points) {
    saved::setHasChangedPoint(points);
}

int MFUtils::getLastAddPowerMinite() {
    return saved::getLastAddPowerMinite();
}

// No unit is converted: the value goes on as given, named seconds here although the method says
// Minite.
void MFUtils::setLastAddPowerMinite(int seconds) {
    saved::setLastAddPowerMinite(seconds);
}

int MFUtils::getLastQuitMinite() {
    return saved::getLastQuitMinite();
}

void MFUtils::setLastQuitMinite(int seconds) {
    saved::setLastQuitMinite(seconds);
}

int MFUtils::getLastAddPowerDay() {
    return saved::getLastAddPowerDay();
}

void MFUtils::setLastAddPowerDay(int dayStamp) {
    saved::setLastAddPowerDay(dayStamp);
}

int MFUtils::getFightHero() {
    return saved::getFightHero();
}

void MFUtils::setFightHero(int heroId) {
    saved::setFightHero(heroId);
}

bool MFUtils::getYongyouHero(int heroId) {
    return saved::getYongyouHero(heroId);
}

// Takes no flag, so a hero can be added through this call but not taken away.
void MFUtils::setyongyouHero(int heroId) {
    saved::setyongyouHero(heroId);
}

// Without an id this overload returns the whole list; the one with an id answers for a single
// hero.
std::vector<int> MFUtils::getYongyouHero() {
    return saved::getYongyouHero();
}

int MFUtils::getHeroLv(int heroId) {
    return saved::getHeroLv(heroId);
}

void MFUtils::setHeroLv(int heroId, int level) {
    saved::setHeroLv(heroId, level);
}

int MFUtils::getHeroPinzhi(int heroId) {
    return saved::getHeroPinzhi(heroId);
}

void MFUtils::setHeroPinzhi(int heroId, int quality) {
    saved::setHeroPinzhi(heroId, quality);
}

int MFUtils::getDaojuNum(int itemId) {
    return saved::getDaojuNum(itemId);
}

void MFUtils::setDaojuNum(int itemId, int count) {
    saved::setDaojuNum(itemId, count);
}

bool MFUtils::getMissionIsOpen(int missionId) {
    return saved::getMissionIsOpen(missionId);
}

void MFUtils::setMissionOpen(int missionId) {
    saved::setMissionOpen(missionId);
}

bool MFUtils::getGateIsOpen(int gateId) {
    return saved::getGateIsOpen(gateId);
}

void MFUtils::setGateOpen(int gateId) {
    saved::setGateOpen(gateId);
}

int MFUtils::getGateStar(int gateId) {
    return saved::getGateStar(gateId);
}

void MFUtils::setGateStar(int gateId, int stars) {
    saved::setGateStar(gateId, stars);
}

bool MFUtils::getMaoxianGateOpen(int gateId) {
    return saved::getMaoxianGateOpen(gateId);
}

// Unlike setGateOpen(), this takes a flag, so a gate can also be closed again.
void MFUtils::setMaoxianGateOpen(int gateId, bool open) {
    saved::setMaoxianGateOpen(gateId, open);
}

bool MFUtils::getMaoxianGatehasAward(int gateId) {
    return saved::getMaoxianGatehasAward(gateId);
}

void MFUtils::setMaoxianGateAward(int gateId, bool paid) {
    saved::setMaoxianGateAward(gateId, paid);
}

bool MFUtils::getLingqvById(int awardId) {
    return saved::getLingqvById(awardId);
}

void MFUtils::setLingqvById(int awardId) {
    saved::setLingqvById(awardId);
}

bool MFUtils::getMsgRead(int msgId) {
    return saved::getMsgRead(msgId);
}

void MFUtils::setMsgRead(int msgId, bool read) {
    saved::setMsgRead(msgId, read);
}

bool MFUtils::getZhaomu() {
    return saved::getZhaomu();
}

void MFUtils::setZhaomu(bool opened) {
    saved::setZhaomu(opened);
}

bool MFUtils::getOpenChuanyuan() {
    return saved::getOpenChuanyuan();
}

void MFUtils::setOpenChuanyuan(bool opened) {
    saved::setOpenChuanyuan(opened);
}

int MFUtils::getTotalStar() {
    return saved::getTotalStar();
}

// The result points to const data that this class neither owns nor copies, so the caller may read
// it but must not free it.
const MFUpConf* MFUtils::getUpConfByLv(int level) {
    return saved::getUpConfByLv(level);
}

// Nothing is passed in or returned, so a caller that shows the amounts has to read them again
// afterwards.
void MFUtils::changePointToZhuangshi() {
    saved::changePointToZhuangshi();
}

void MFUtils::showOffer() {
    HostBridge::instance().showOffer();
}

void MFUtils::showADDd() {
    HostBridge::instance().showADD();
}

void MFUtils::loadADD() {
    HostBridge::instance().loadADD();
}

// These points come from the host, while getHasChangedPoint() reads the saved state.
int MFUtils::getJifenPoint() {
    return HostBridge::instance().getPoint();
}

// This is the host's answer as a string; getLanType() gets its number from the language layer
// instead.
std::string MFUtils::getCurrentLanguage() {
    return HostBridge::instance().getCurrentLanguage();
}
