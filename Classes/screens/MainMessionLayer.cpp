/*
 * Shows the missions as buttons around a sea disc that turns under the player's finger. The
 * wheel's angle and GameSession's currentMissionIndex describe the same thing: mission index i is
 * upright at minus i steps of 360 / N degrees. Just the current mission and its neighbours have
 * buttons; addAndRemovemission keeps that window and sets the exact angle. A drag runs from
 * onTouchMoved through adjust, which picks the nearest mission and animates the turn, to
 * adjustEnd, which renews arrows, buttons and titles. Taps on missions, star awards and the
 * adventure sea all arrive in begin, told apart by tag.
 */
#include "screens/MainMessionLayer.h"

#include "core/ScreenPorts.h"
#include "data/MFAwardConfList.h"
#include "data/MFMissionConfList.h"
#include "platform/NWAudioManager.h"
#include "screens/SailorBob.h"
#include "screens/ScreenHooks.h"
#include "screens/selectLayer.h"
#include "shell/FrameGuard.h"
#include "shell/MFButton.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"
#include "state/MFMissionData.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Whether all of `node`'s picture lies on the design screen, however the wheel has turned it.
bool onScreen(const engine::Node* node) {
    // Four corners are enough: picture and screen are both convex, so if the corners are inside,
    // everything between them is too. Corners exactly on the edge count as inside.
    const engine::Size size = node->getContentSize();
    const engine::Size screen = MFUtils::getDesignSize();
    for (engine::Vec2 corner :
         {engine::Vec2{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}}) {
        const engine::Vec2 p = node->convertToWorldSpace(corner);
        if (p.x < 0 || p.y < 0 || p.x > screen.width || p.y > screen.height) return false;
    }
    return true;
}

constexpr float kSnapSeconds = 0.3f;
// A drag longer than this clicks when the wheel settles; a tap snaps silently.
constexpr float kClickDrag = 50;
constexpr float kArrowSeconds = 0.4f;

// One mirrored copy of the quarter picture. The anchor names the corner that lies on the wheel's
// centre: {0, 0} spreads up and right, {1, 0} with flipX up and left.
struct Quarter {
    bool flipX;
    bool flipY;
    engine::Vec2 anchor;
};
// "main_sea_quan" is the upper-right quarter of the disc; mirrored copies make the rest.
constexpr Quarter kQuarters[] = {
    {false, true, {0, 1}},
    {false, false, {0, 0}},
    {true, false, {1, 0}},
    {true, true, {1, 1}},
};

std::string numbered(const char* prefix, int number) {
    return prefix + std::to_string(number);
}

// The quarter's height is the disc's radius. A sprite is made just to measure it; without the
// picture the radius is 0.
float seaRadius() {
    engine::Sprite* quarter = MFUtils::create("main_sea_quan", 2);
    return quarter ? quarter->getContentSize().height : 0;
}

// The three moves add up to nothing, so the arrow does not drift: with dx = 10 it goes 610, 620,
// 600, 610 in 1.2 seconds.
engine::RepeatForever* swaying(float dx) {
    return engine::RepeatForever::create(engine::Sequence::create({
        engine::MoveBy::create(kArrowSeconds, {dx, 0}),
        engine::MoveBy::create(kArrowSeconds, {-2 * dx, 0}),
        engine::MoveBy::create(kArrowSeconds, {dx, 0}),
    }));
}

} // namespace

MainMessionLayer* MainMessionLayer::create(bool turnToNewest) {
    return engine::makeAutoreleased<MainMessionLayer>(turnToNewest);
}

bool MainMessionLayer::init(bool turnToNewest) {
    if (!Layer::init()) return false;
    m_turnToNewest = turnToNewest;
    // Comes before reflashNewGate, which counts the missions in this data.
    MFMissionData::getInstance()->updateMissionData();
    const float H = MFUtils::getDesignSize().height;
    const float dY = (H - 960) * 0.5f;

    engine::Sprite* holder = MFUtils::create("onePoint", 2);
    // Falls back to a plain node, since the other methods use m_wheel unchecked.
    m_wheel = holder ? static_cast<engine::Node*>(holder) : engine::Node::create();
    m_wheel->setPosition(320, dY);
    addChild(m_wheel);

    NWAudioManager::playBGMusic("music/music_index.mp3", true);

    engine::Sprite* sailor = MFUtils::create("login_man", 2);
    const float sailorY = dY + 303;
    if (sailor) {
        sailor->setScale(0.4f);
        sailor->setFlipX(true);
        sailor->setPosition(292, sailorY);
        sailor->runAction(sailorBob());
        addChild(sailor);
    }
    if (engine::Sprite* ring = MFUtils::create("hai_di", 2)) {
        const float sailorHeight = sailor ? sailor->getContentSize().height : 0;
        // The content size ignores scaling, hence the 0.4 again. The ring lies 15 above the
        // sailor's foot: a picture 300 high puts it 45 below his centre.
        ring->setPosition(292, sailorY - sailorHeight * 0.5f * 0.4f + 15);
        addChild(ring);
    }
    if (engine::Sprite* island = MFUtils::create("main_land", 2)) {
        island->setAnchorPoint({0.5f, 1});
        island->setPosition(370, dY + 240);
        addChild(island);
    }
    m_leftArrow = MFUtils::create("btn_back", 2);
    if (m_leftArrow) {
        m_leftArrow->setFlipX(true);
        m_leftArrow->setPosition(30, H / 2);
        addChild(m_leftArrow, 40);
    }
    m_rightArrow = MFUtils::create("btn_back", 2);
    if (m_rightArrow) {
        m_rightArrow->setPosition(610, H / 2);
        addChild(m_rightArrow, 40);
    }
    if (MFButton* adventure = MFButton::create(MFUtils::fileToEn("main_btn_maoxian"), -129, 2)) {
        adventure->setTarget(this, &MainMessionLayer::begin);
        adventure->setPosition(563, H - 310);
        addChild(adventure, 20, kAdventureTag);
    }

    reflashMission(nullptr);
    reflashNewGate(nullptr);

    setTouchPriority(kTouchPriority);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

// Replaces the star button, so it can be called again whenever stars or awards change.
void MainMessionLayer::reflashMission(engine::Node*) {
    removeChildByTag(kStarAwardTag, true);
    const int totalStars = MFUtils::getTotalStar();
    // An award counts when getLingqvById is false for it and the stars suffice. With 20 stars and
    // awards at 10, 20 and 30, the first already marked, the count is 1.
    int claimable = 0;
    for (const auto& award : MFAwardConfList::getInstance()->all())
        if (!MFUtils::getLingqvById(award->m_ID) && award->m_requilyStar <= totalStars) ++claimable;

    MFButton* button = MFButton::create("main_btn_star", -129, 2);
    if (!button) return;
    const float H = MFUtils::getDesignSize().height;
    button->setTarget(this, &MainMessionLayer::begin);
    button->setPosition(65, H - 157);
    addChild(button, 2, kStarAwardTag);
    const engine::Size size = button->getContentSize();
    button->setNum(claimable);
    button->setNumPoint({size.width * 3.5f / 5, size.height * 4 / 5});
    if (MFLabelTTF* stars = MFLabelTTF::create(std::to_string(totalStars), 26, engine::Color3B::white())) {
        stars->setPosition(size.width / 2, 34);
        button->addChild(stars);
    }
}

// Empties the wheel, missions included, and builds it again from the current mission data.
void MainMessionLayer::reflashNewGate(engine::Node*) {
    m_wheel->removeAllChildrenWithCleanup(true);
    for (const Quarter& q : kQuarters) {
        engine::Sprite* quarter = MFUtils::create("main_sea_quan", 2);
        if (!quarter) continue;
        quarter->setFlipX(q.flipX);
        quarter->setFlipY(q.flipY);
        quarter->setAnchorPoint(q.anchor);
        quarter->setPosition(0, 0);
        m_wheel->addChild(quarter);
    }
    const float dY = (MFUtils::getDesignSize().height - 960) * 0.5f;
    // Sets the centre one radius below 255, so the disc's top edge stays at 255 + dY whatever the
    // picture's size. A radius of 700 puts the centre at -445 + dY.
    m_wheel->setPosition(320, 255 - seaRadius() + dY);
    m_missionCount = static_cast<int>(MFMissionData::getInstance()->getAllMission().size());
    if (!hasWheel()) ENGINE_LOGW("mission map: %d missions, the wheel stays still and empty", m_missionCount);
    addAndRemovemission(true);
}

// Looks for the first locked mission; the one before it is the newest open. If mission 5 is the
// first locked, the index is 3, which is mission 4. With mission 1 locked the result is held at 0,
// and with none locked it is the last index.
int MainMessionLayer::newestOpenIndex() const {
    for (int id = 1; id <= m_missionCount; ++id)
        if (!MFUtils::getMissionIsOpen(id)) return std::max(0, id - 2);
    return m_missionCount - 1;
}

void MainMessionLayer::addAndRemovemission(bool initial) {
    if (!hasWheel()) return;
    const int N = m_missionCount;
    const float radius = seaRadius();
    const int newest = newestOpenIndex();
    // A whole number of degrees: 12 missions give -30, while 7 give -51 and leave a gap of 3
    // degrees after the last.
    const int step = -(360 / N);
    // Later calls, and screens made without turnToNewest, keep the session's mission.
    if (initial && m_turnToNewest) GameSession::current().currentMissionIndex = newest;
    // The index lives in the session, not in this layer, so it is brought into the present list
    // before use.
    GameSession::current().currentMissionIndex =
        std::clamp(GameSession::current().currentMissionIndex, 0, N - 1);
    // Also removes the fraction of a degree that adjust leaves over.
    m_wheel->setRotation(static_cast<float>(step * GameSession::current().currentMissionIndex));

    // Takes away the buttons more than one place from the current mission. Tags are mission IDs,
    // one above the index.
    for (int i = 0; i < N; ++i)
        if (i < GameSession::current().currentMissionIndex - 1 ||
            i > GameSession::current().currentMissionIndex + 1)
            m_wheel->removeChildByTag(i + 1, true);
    // Adds what the window lacks and keeps buttons already there. Index 3 needs tags 3, 4 and 5;
    // at either end there are just two.
    for (int e = std::max(0, GameSession::current().currentMissionIndex - 1);
         e <= std::min(N - 1, GameSession::current().currentMissionIndex + 1); ++e)
        if (!m_wheel->getChildByTag(e + 1)) addMissionButton(e, radius);

    // After a drag adjustEnd sets arrows and titles itself.
    if (!initial) return;
    tishi(newest == 0 ? 2 : newest == N - 1 ? 1 : 3);
    setTitleVisible(true);
}

void MainMessionLayer::addMissionButton(int index, float radius) {
    const int id = index + 1;
    if (!MFMissionConfList::getInstance()->getMissionConfByID(id)) {
        ENGINE_LOGW("mission map: no mission %d in the table, its button is left out", id);
        return;
    }
    MFButton* button = MFButton::create(numbered("mession_", id), -128, 2);
    if (!button) return;
    button->setScale(1.13f);
    button->setTarget(this, &MainMessionLayer::begin);
    const engine::Size size = button->getContentSize();
    // A locked mission stays visible but takes no taps.
    if (!MFUtils::getMissionIsOpen(id)) {
        button->setEnabled(false);
        if (engine::Sprite* lock = MFUtils::create("mission_lock", 2)) {
            lock->setPosition(size.width / 2, size.height / 2 + 40);
            button->addChild(lock, 39);
        }
    }
    // Must use the same whole-degree step as the wheel's rotation, or buttons would stand askew
    // when the wheel settles.
    const int angle = index * (360 / m_missionCount);
    const float theta = static_cast<float>(angle * 3.14 / 180);
    const float onRim = radius * 13 / 14;
    button->setAnchorPoint({0.5f, 0});
    // The angle runs clockwise from the top, hence sine for x and cosine for y: index 3 of 12 is
    // 90 degrees and lies straight to the right. The foot is the anchor, so with the same rotation
    // the button points outward.
    button->setPosition(std::sin(theta) * onRim, std::cos(theta) * onRim);
    button->setRotation(static_cast<float>(angle));
    // Behind the sea quarters, so the button stands up from under the rim.
    m_wheel->addChild(button, -1, id);
    if (engine::Sprite* title = MFUtils::create(MFUtils::fileToEn(numbered("mission_title_", id)), 2)) {
        title->setPosition(size.width / 2, size.height + 15);
        button->addChild(title, 50, kTitleTag);
    }
}

bool MainMessionLayer::onTouchBegan(const engine::Touch& touch) {
    // Refusing touches during the snap keeps a drag from fighting the running turn.
    if (m_snapping || !hasWheel()) return false;
    m_dragDistance = 0;
    m_touchStart = touch.getLocation();
    return true;
}

void MainMessionLayer::onTouchMoved(const engine::Touch& touch) {
    // The distance since the last move, not since the touch began.
    const float d = touch.getLocation().x - touch.getPreviousLocation().x;
    const float r = m_wheel->getRotation();
    // The limits are tested with a third of the drag, the turn itself takes a twelfth.
    if (r + d / 3 >= 0) {
        m_wheel->setRotation(0);
    } else if (const float last = static_cast<float>(lastRotation()); r + d / 3 <= last) {
        m_wheel->setRotation(last);
    } else {
        // Titles stay hidden while the wheel turns, until adjustEnd shows them.
        setTitleVisible(false);
        m_wheel->setRotation(r + d / 12);
    }
}

void MainMessionLayer::onTouchEnded(const engine::Touch& touch) {
    m_dragDistance = touch.getLocation().x - m_touchStart.x;
    adjust();
}

void MainMessionLayer::onTouchCancelled(const engine::Touch&) {
    // m_dragDistance is still 0 from onTouchBegan, so a cancelled drag settles without a click.
    adjust();
}

// Turns to the nearest mission. With 12 missions the step is 30 and the half step 15. At -50 the
// remainder is 20, so it turns -10 on to index 2. At -40 the remainder is 10, so it turns 10 back
// to index 1.
void MainMessionLayer::adjust() {
    if (!hasWheel()) return;
    m_snapping = true;
    m_wheel->stopAllActions();
    const int N = m_missionCount;
    const float r = m_wheel->getRotation();
    const int step = 360 / N;
    // Drops the fraction: from -50.5 the turn ends at -60.5, and addAndRemovemission then sets
    // -60.
    const int x = static_cast<int>(std::fabs(r));
    const int i = x / step;
    const int rem = x % step;
    GameSession::current().currentMissionIndex = i;
    float turn = 0;
    if (static_cast<float>(rem) > static_cast<float>(360 / (2 * N))) {
        turn = static_cast<float>(step - rem);
        if (r < 0) turn = -turn;
        GameSession::current().currentMissionIndex = std::min(i + 1, N - 1);
    } else {
        turn = static_cast<float>(rem);
        if (r > 0) turn = -turn;
    }
    m_wheel->runAction(engine::Sequence::create({
        engine::RotateBy::create(kSnapSeconds, turn),
        engine::CallFuncN::create([this](engine::Node* node) { adjustEnd(node); }),
    }));
}

void MainMessionLayer::adjustEnd(engine::Node*) {
    m_snapping = false;
    if (std::fabs(m_dragDistance) > kClickDrag) NWAudioManager::playEffect("music/music_click.mp3");
    const int N = m_missionCount;
    const float r = m_wheel->getRotation();
    int kind = 3;
    // Within half a step of an end counts as being there: with 12 missions, above -15 is the
    // first.
    if (r > static_cast<float>(-180 / N))
        kind = 2;
    else if (r < static_cast<float>(lastRotation() + 180 / N))
        kind = 1;
    tishi(kind);
    addAndRemovemission(false);
    // After the neighbours are rebuilt, so a new locked neighbour's title is hidden too.
    setTitleVisible(true);
}

void MainMessionLayer::setTitleVisible(bool visible) {
    // Missions outside the window have no button and are passed over.
    for (int id = 1; id <= m_missionCount; ++id) {
        engine::Node* button = m_wheel->getChildByTag(id);
        engine::Node* title = button ? button->getChildByTag(kTitleTag) : nullptr;
        // A neighbour's title that the screen's edge would cut waits until it turns in.
        if (title) title->setVisible(visible && MFUtils::getMissionIsOpen(id) && onScreen(title));
    }
}

// Kind 1 sways the left arrow, 2 the right, 3 both: 2 belongs to the first mission, 1 to the last.
// An unchanged kind returns at once, so a running sway is not restarted.
void MainMessionLayer::tishi(int kind) {
    if (kind == m_hintKind) return;
    m_hintKind = kind;
    const float H = MFUtils::getDesignSize().height;
    if (m_leftArrow) {
        m_leftArrow->stopAllActions();
        // A stopped sway may leave the arrow up to 10 off its place.
        m_leftArrow->setPosition(30, H / 2);
        if (kind == 1 || kind == 3) m_leftArrow->runAction(swaying(-10));
    }
    if (m_rightArrow) {
        m_rightArrow->stopAllActions();
        m_rightArrow->setPosition(610, H / 2);
        if (kind == 2 || kind == 3) m_rightArrow->runAction(swaying(10));
    }
}

void MainMessionLayer::begin(engine::MenuItem* sender) {
    if (!sender || !takeFrameForOpening()) return;
    // A tag other than the two below is taken as a mission ID, so those two must stay outside 1 to
    // m_missionCount.
    const int tag = sender->getTag();
    if (tag == kStarAwardTag) {
        ScreenHooks::open(screenPorts().shop(ShopKind::Awards), "star awards", NBSixthLayer::getInstance());
    } else if (tag == kAdventureTag) {
        ScreenHooks::open(screenPorts().adventureSea(), "adventure sea", NBFourthHalfLayer::getInstance());
    } else {
        if (selectLayer* chooser = selectLayer::create(tag)) NBThirdLayer::getInstance()->addChild(chooser);
    }
}
