/*
 * Shows a battle and drives it. init() builds the board model, the session and the pictures; from
 * then on update() steps the model only while no tile plays a board action, and the "session"
 * schedule advances the fight. Changes come back as events: playEvents() takes them from the
 * model, animates the tiles and hands them to the HUD, the fighters, the session and the listener,
 * then playSessionEvents() does likewise for what the fight and session report. m_matrix holds the
 * tile shown in each cell and stays right only if events are played in order.
 */
#include "battle/gameMainLayer.h"

#include "battle/BattleFight.h"
#include "battle/BattleHud.h"
#include "battle/BattleLaunch.h"
#include "battle/BattlePorts.h"
#include "battle/GateBoard.h"
#include "battle/MFHeroSprite.h"
#include "battle/fight/FightSetup.h"
#include "battle/model/BoardFile.h"
#include "data/MFGateConf.h"
#include "platform/NWAudioManager.h"
#include "shell/BoxKind.h"
#include "shell/FramesOrDelay.h"
#include "shell/MFBoxKit.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"
#include "shell/NBSwaltLayer.h"
#include "shell/skyLayer.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animate.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Backdrop.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <fstream>
#include <numbers>
#include <string>
#include <string_view>
#include <typeinfo>

using battle::BoardEvent;
using battle::BoardEventType;
using battle::DisplayMode;

namespace {

// An action with one of these tags on a tile holds back the board's next step, see isAnimating().
// Actions meant to run beside the game, such as the pulse or the fade-in of a deal, must go
// without them.
constexpr int kBoardTags[] = {battle::kTagDropIn, battle::kTagRemoval, battle::kTagSwap, battle::kTagFall,
                              battle::kTagHint};

// A numbered name such as "fight_bg_3", built without a fixed buffer.
std::string numbered(std::string_view stem, int n, std::string_view suffix = {}) {
    return std::string(stem) + std::to_string(n) + std::string(suffix);
}

// The class of a node as its source names it.
std::string nameOf(const engine::Node& node) {
    int status = 0;
    const char* mangled = typeid(node).name();
    // The demangler allocates its result with malloc, so the pointer frees it with std::free. If
    // it fails, the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                 std::free);
    return status == 0 && plain ? plain.get() : mangled;
}

engine::Action* tagged(engine::Action* action, int tag) {
    action->setTag(tag);
    return action;
}

// The special pulse of line blasts and bombs, as long as they live.
engine::Action* specialPulse() {
    // Endless, so it must not carry a board tag: the board would never step again while a special
    // lies on it.
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.65f, 0.93f), engine::ScaleTo::create(0.65f, 1.04f)}));
}

bool pulses(DisplayMode mode) {
    return mode == DisplayMode::LineH || mode == DisplayMode::LineV || mode == DisplayMode::Bomb;
}

// Landing squash: anchored at the bottom edge while it squashes, the node stays in place.
void resetSpBottom(engine::Node* node) {
    // Moving the anchor alone would shift the picture, so the position moves by half the height as
    // well. A node 80 high at y 300 goes to y 260 with its anchor at the bottom and looks unmoved.
    // The content size ignores scaling, so this fits only at scale 1, which landing() keeps to at
    // both ends of the squash.
    node->setAnchorPoint({0.5f, 0});
    node->setPositionY(node->getPositionY() - node->getContentSize().height / 2);
}

void resetSpMid(engine::Node* node) {
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPositionY(node->getPositionY() + node->getContentSize().height / 2);
}

void resetSp(engine::Node* node) {
    // An anchor at the bottom shows that a landing was cut short between resetSpBottom() and
    // resetSpMid(). Without this step the next landing would lower the tile by another half of its
    // height.
    if (node->getAnchorPoint().y == 0) resetSpMid(node);
}

// Takes moveTime + 0.1 + settleTime in all, so callers subtract the last two from an event's
// duration to have the tile at rest when it is over.
engine::FiniteTimeAction* landing(float moveTime, engine::Vec2 to, float settleTime) {
    return engine::Sequence::create(
        {engine::MoveTo::create(moveTime, to), engine::CallFuncN::create(resetSpBottom),
         engine::ScaleTo::create(0.1f, 1.2f, 0.85f), engine::ScaleTo::create(settleTime, 1),
         engine::CallFuncN::create(resetSpMid)});
}

} // namespace

gameMainLayer* gameMainLayer::create(const MFGateConf* gate, const battle::BoardFile* board) {
    if (!gate) {
        ENGINE_LOGW("battle: no gate record, no battle");
        return nullptr;
    }
    // Asked for only when the caller brings no board. The local keeps the deal alive while init()
    // reads it through a pointer.
    const std::optional<battle::BoardFile> firstDeal = board ? std::nullopt : takeFirstDeal();
    auto* layer = new gameMainLayer();
    if (!layer->init(gate, firstDeal ? &*firstDeal : board)) {
        // Not yet autoreleased at this point, so a failed layer is deleted directly.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

gameMainLayer::~gameMainLayer() {
    // The observers registered in init() capture this layer, and a later notification would call
    // into freed memory if they stayed.
    engine::NotificationCenter::instance().removeAllObservers(this);
}

bool gameMainLayer::init(const MFGateConf* gate, const battle::BoardFile* board) {
    if (!Layer::init()) return false;
    auto& random = engine::Random::instance();
    // Seeded before the model and the session exist. The boss's damage draws from this generator,
    // while the choice of music and background asks looks() instead.
    random.srand48(static_cast<long>(engine::Clock::instance().now()));
    NBLayerStack::hideMapForBattle();
    NWAudioManager::playBGMusic(
        numbered("music/music_fight_", static_cast<int>(engine::Random::looks().lrand48() % 2 + 1), ".mp3"),
        true);
    MFUtils::loadADD(); // the host readies an advertisement for the end of the gate
    m_gateConf = gate;
    const engine::Size design = engine::Director::instance().winSize();
    // Cut to whole units, so a height of 1136.5 becomes 1136 in the layout and in the model's
    // configuration.
    m_designWidth = static_cast<float>(static_cast<int>(design.width));
    m_designHeight = static_cast<float>(static_cast<int>(design.height));

    battle::BoardLayout layout = board ? board->layout : battle::boardLayoutOf(*gate);
    // A given board keeps its own layout, but the gate's id and change replace what it says. A
    // chest goal can add a chest to the layout; it does not take away one the board already has.
    layout.gateId = gate->m_ID;
    layout.change = gate->m_change;
    layout.hasChest = layout.hasChest || gate->m_hasChestGoal;
    m_model =
        std::make_unique<battle::BoardModel>(layout, battle::BoardConfig{m_designWidth, m_designHeight});
    // The session is built over the model, so the model has to be created first.
    m_session = std::make_unique<battle::BattleSession>(*m_model, battle::battleRulesOf(*gate),
                                                        battle::fightSetupOf(*gate));

    addChild(NBSwaltLayer::create(kSwallowPriority), 0);
    skyLayer* sky = skyLayer::create();
    if (sky) addChild(sky, -1);
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("sushi.plist");
    m_hud = std::make_unique<BattleHud>(*this, *m_session);
    m_hud->addButtons();
    addBackgrounds(sky);
    m_hud->addBars();
    // The HUD and the fighters must both exist before the deal is played below, as playEvents()
    // calls them without a check.
    m_fight = std::make_unique<BattleFight>(*this, *m_session);
    m_hud->addGetSushi();
    initMatrixBg();
    initMatrixBing();
    if (board)
        m_model->placeTiles(board->tiles, board->power);
    else
        m_model->start();
    // The trace file is named only once the layer exists; it still starts with the deal.
    m_openingEvents = m_model->events();
    // Empties the model's list, so the copy for the trace has to be taken before this call.
    playEvents();
    // Hand-placed tiles are shown at once; empty cells fill on the first step.
    if (board)
        for (int index = 0; index < battle::kCellCount; ++index) {
            const battle::Tile& tile = m_model->tileAt(index);
            // addTile() leaves the position open, since dealt and dropped tiles start differently;
            // here the tile goes straight to its cell.
            if (tile.present()) placeTile(addTile(index, tile.kind, static_cast<int>(tile.mode)), index);
        }

    scheduleUpdate();
    // The fight's time runs on while tiles move: unlike the board's step in update(), it does not
    // wait for isAnimating().
    schedule("session", [this](float dt) {
        m_session->advance(dt);
        playSessionEvents();
        if (m_trace.enabled()) traceBoxes();
    });
    auto& notes = engine::NotificationCenter::instance();
    notes.addObserver(this, "GAME_CONTINUE", [this] { continueGame(); });
    notes.addObserver(this, "ADD_INSERT_RUN", [this] { initInsect(); });
    notes.addObserver(this, "DAOJU_NUM_CHANGE", [this] { m_hud->reflashDaojuNum(); });
    MFBoxKit::makeModal(this, kTouchPriority);
    // Back pauses the battle; boxes over it are newer and hear the key first.
    setBackHandler([this] {
        m_hud->pressPause();
        return true;
    });
    m_hud->addLabelsAndGauge();
    battlePorts().openGuide(gate, GuideKind::BattleGoals);
    return true;
}

void gameMainLayer::addBackgrounds(engine::Node* sky) {
    // Centres a layout 960 units high on the screen. At a height of 1136 it is 88, which puts the
    // fight's picture at y 788; at 960 it is 0.
    const float top = (m_designHeight - 960) * 0.5f;
    engine::Sprite* bottom = MFUtils::create("game_bottom_bg", 2);
    if (bottom) {
        bottom->setAnchorPoint({0.5f, 0});
        bottom->setPosition(320, 0);
        addChild(bottom, kZBoardBg);
    }
    // Adventure gates show one of six backgrounds at random, the others the one of their mission.
    int number = m_gateConf->m_gateType == MFGateConf::kAdventureGate
                     ? static_cast<int>(engine::Random::looks().lrand48() % 6 + 1)
                     : m_gateConf->m_belongMissionId;
    engine::Sprite* background = MFUtils::create(numbered("fight_bg_", number), 2);
    if (!background) {
        ENGINE_LOGW("gate %d: no background fight_bg_%d, showing fight_bg_1", m_gateConf->m_ID, number);
        // This picture can be missing too, so the code below also handles a null background.
        background = MFUtils::create("fight_bg_1", 2);
    }
    const engine::Vec2 backgroundPosition{320, top + 700};
    m_fightTitle = MFUtils::create("game_fight_title", 2);
    if (!m_fightTitle) m_fightTitle = engine::Sprite::create(); // the HUD hides it for gates with goals
    m_fightTitle->setScale(1.3f);
    if (background) {
        background->setAnchorPoint({0.5f, 0});
        background->setPosition(backgroundPosition);
        addChild(background, kZFightBg);
        // In the background's own coordinates, 300 above its lower edge. Without a background the
        // title hangs on the layer at the same height.
        m_fightTitle->setPosition(background->getContentSize().width / 2, 300);
        background->addChild(m_fightTitle);
    } else {
        m_fightTitle->setPosition(backgroundPosition.x, backgroundPosition.y + 300);
        addChild(m_fightTitle, kZFightBg);
    }
    // Both pictures are opaque and span 640 units: on a screen no wider, where the board's reaches
    // up to the fight's and the fight's past the top (any screen up to 1480 units high), the sky
    // behind them would fill the screen once more and never be seen.
    const auto spans = [&](const engine::Sprite* picture, float from, float to) {
        // True when the picture is as wide as the screen and covers the heights from `from` to
        // `to`. It takes the position as the lower edge, which fits because both pictures are
        // anchored at the bottom. A missing picture covers nothing.
        const engine::Size size = picture ? picture->getContentSize() : engine::Size{};
        return picture && size.width >= m_designWidth && picture->getPosition().y <= from &&
               picture->getPosition().y + size.height >= to;
    };
    // The height where the fight's picture begins, 788 on a screen 1136 high. Without that picture
    // the 0 does no harm, because spans() answers false for it.
    const float seam = background ? backgroundPosition.y : 0;
    if (sky && spans(bottom, 0, seam) && spans(background, seam, float(m_designHeight)))
        sky->setVisible(false);
    // The fight's picture lies over the board's top: the board's is drawn only up to the seam.
    if (bottom && spans(background, seam, seam) && bottom->getPosition().y < seam &&
        !bottom->getSpriteFrame()->isRotated()) {
        // Rotated frames were left out above because width and height are swapped in their texture
        // rectangle.
        engine::Rect rect = bottom->getTextureRect();
        const float keep = seam - bottom->getPosition().y;
        if (keep < rect.size.height) {
            // Texture rectangles count from the top, so the start moves down by what is cut off.
            // For a picture 960 high and a seam at 788, the top 172 rows go and 788 stay; the
            // anchor at the bottom keeps the rest in place.
            rect.origin.y += rect.size.height - keep;
            rect.size.height = keep;
            bottom->setTextureRect(rect);
        }
    }
}

void gameMainLayer::initMatrixBg() {
    for (int index = 0; index < battle::kCellCount; ++index) {
        // Holes in the board get no cell picture, so the background shows through.
        if (m_model->cellValue(index) == battle::kCellHole) continue;
        if (engine::Sprite* cell = MFUtils::create("item_bg", 2)) {
            cell->setPosition(centreOf(index));
            addChild(cell, kZBoardBg);
        }
    }
    // The see-through cells over the board's picture never move: drawn once, shown as one picture.
    addChild(engine::Backdrop::create(engine::Backdrop::Motion::Shown), kZBoardPicture);
}

void gameMainLayer::initMatrixBing() {
    for (int index = 0; index < battle::kCellCount; ++index) {
        if (!m_model->hasIce(index)) continue;
        engine::Sprite* ice = MFUtils::create("ice", 2);
        if (!ice) continue;
        ice->setPosition(centreOf(index));
        ice->setOpacity(60);
        ice->runAction(engine::FadeTo::create(0.8f, 255));
        addChild(ice, kZIce);
        // Remembered by cell so that breakIce() can find it. If the picture is missing the model
        // still has its ice; there is just nothing to show.
        m_iceMatrix[index] = ice;
    }
}

// Positions come from the model, which also reads touches in this layer's coordinates. Placing
// tiles by another formula would separate what is seen from what is touched.
engine::Vec2 gameMainLayer::centreOf(int index) const {
    return m_model->positionOfItem(battle::rowOf(index), battle::colOf(index));
}

// Looks only at tiles still in m_matrix. A removed tile on its way to the gauge has left it and no
// longer holds the board up, and neither do effects or markers.
bool gameMainLayer::isAnimating() const {
    for (MFHeroSprite* tile : m_matrix) {
        if (!tile) continue;
        for (int tag : kBoardTags)
            if (tile->getActionByTag(tag)) return true;
    }
    return false;
}

bool gameMainLayer::setTraceFile(const std::string& path) {
    // Closes an earlier trace file first, so the writer has to be replaced on both paths below:
    // the old one would write to a closed file.
    m_traceFile.reset(std::fopen(path.c_str(), "w"));
    if (!m_traceFile) {
        ENGINE_LOGW("trace file %s cannot be written", path.c_str());
        m_trace = {};
        return false;
    }
    m_trace = battle::TraceWriter(m_traceFile.get());
    // Works as a full record only when called before the first update(), which drops the opening
    // events.
    m_trace.write(static_cast<long>(engine::Director::instance().getTotalFrames()), m_openingEvents);
    m_openingEvents.clear();
    return true;
}

void gameMainLayer::writeDump() const {
    if (m_dumpFile.empty()) return;
    std::ofstream out(m_dumpFile);
    out << battle::dumpBoardJson(*m_model) << '\n';
    // Writing to a stream that failed to open does nothing and leaves it failed, so this one check
    // after the output covers both opening and writing.
    if (!out) ENGINE_LOGW("board dump %s cannot be written", m_dumpFile.c_str());
}

void gameMainLayer::traceStrike(const battle::FightEvent& event) const {
    // Life given back has a positive delta and is no strike, nor is a blow that took nothing.
    if (event.type != battle::FightEventType::LifeChanged || event.delta >= 0) return;
    const battle::FightModel& fight = m_session->fight();
    // The life that changed is the target's; the striker is the other one.
    const char* by = event.side == battle::kTargetHero ? "boss" : "hero";
    // The lives are the model's present values, not the event's. They can be below 0 after a
    // deadly blow, and when several events are played together they already contain the later
    // ones.
    const std::string fields = std::string("\"by\":\"") + by +
                               "\",\"damage\":" + std::to_string(-event.delta) +
                               ",\"heroLife\":" + std::to_string(fight.hero().life) +
                               ",\"bossLife\":" + std::to_string(fight.boss().life);
    m_trace.write(static_cast<long>(engine::Director::instance().getTotalFrames()), "strike", fields);
}

// Compares the boxes now on the four upper layers with those of the last call and writes the
// differences. The node pointers serve only for comparison, and name and kind are copied, because
// a box that has closed may already be gone.
void gameMainLayer::traceBoxes() {
    std::vector<ShownBox> now;
    auto collect = [this, &now](engine::Node* layer) {
        for (engine::Node* child : layer->getChildren()) {
            if (child == this) continue;
            // A child that does not implement BoxKind is traced with kind 0.
            const auto* kinded = dynamic_cast<const BoxKind*>(child);
            now.push_back({child, nameOf(*child), kinded ? kinded->boxKind() : 0});
        }
    };
    collect(NBFivethLayer::getInstance());
    collect(NBSixthLayer::getInstance());
    collect(NBSeventhLayer::getInstance());
    collect(NBSeventhHalfLayer::getInstance());
    const long frame = static_cast<long>(engine::Director::instance().getTotalFrames());
    auto among = [](const std::vector<ShownBox>& boxes, const engine::Node* node) {
        return std::any_of(boxes.begin(), boxes.end(), [node](const ShownBox& b) { return b.node == node; });
    };
    // Closings are written before openings, so one box replaced by another within a frame reads in
    // that order.
    for (const ShownBox& gone : m_shownBoxes)
        if (!among(now, gone.node))
            m_trace.write(frame, "box-closed",
                          "\"box\":\"" + gone.name + "\",\"kind\":" + std::to_string(gone.kind));
    for (const ShownBox& opened : now)
        if (!among(m_shownBoxes, opened.node))
            m_trace.write(frame, "box",
                          "\"box\":\"" + opened.name + "\",\"kind\":" + std::to_string(opened.kind));
    m_shownBoxes = std::move(now);
}

void gameMainLayer::onExit() {
    // The dump shows the board as it stands when the layer leaves the scene.
    writeDump();
    Layer::onExit();
}

// Like the other calls that change the model from outside, this one plays the events at once. Left
// to the next step, the pictures would show the old board until then.
void gameMainLayer::refalsh() {
    m_model->refalsh();
    playEvents();
}

bool gameMainLayer::CreateSkill() {
    // Kept before the events are played, since a listener may change the model again during
    // playEvents().
    const bool created = m_model->CreateSkill();
    playEvents();
    return created;
}

// Plays nothing itself; what the session reports is picked up by its next scheduled run.
void gameMainLayer::continueGame() {
    m_session->continueGame();
}

void gameMainLayer::initInsect() {
    NBFirstLayer::getInstance()->setVisible(false);
    m_session->placeInsect();
    playSessionEvents();
}

void gameMainLayer::playSessionEvents() {
    // Playing an event may call back into the session (the life item does); take the lists first.
    battle::FightModel& fight = m_session->fight();
    std::vector<battle::FightEvent> fightEvents = fight.events();
    // Cleared before playing, not after: events added while these are played stay in the list for
    // the next call instead of being lost.
    fight.clearEvents();
    for (const battle::FightEvent& event : fightEvents) {
        if (m_trace.enabled()) traceStrike(event);
        m_fight->play(event);
        m_hud->onFightEvent(event);
    }
    // Read after the fight's events were played, so session events caused by them are handled in
    // this same call.
    std::vector<battle::SessionEvent> events = m_session->events();
    m_session->clearEvents();
    for (const battle::SessionEvent& event : events) {
        // The gate's end goes into the trace, so a replayed play can be held to its end.
        if (event.type == battle::SessionEventType::Decided && m_trace.enabled())
            m_trace.write(static_cast<long>(engine::Director::instance().getTotalFrames()), "decided",
                          std::string("\"won\":") + (event.won ? "true" : "false") + ",\"reason\":\"" +
                              battle::lossReasonName(event.reason) + "\"");
        m_hud->onSessionEvent(event);
    }
}

void gameMainLayer::removeShan() {
    m_model->removeShan();
    playEvents();
}

// ---- the step and the touches ----

void gameMainLayer::update(float) {
    m_openingEvents.clear(); // no trace was asked for with the layer
    // Nothing moves on while a tile still shows a board animation.
    if (isAnimating()) {
        // Clears the flag as well as waiting, since the board is not idle while its last change is
        // still being shown.
        m_isIdle = false;
        return;
    }
    // One step per frame at most. The events it brings start tagged actions, and those make the
    // following frames wait until they have finished.
    m_model->step();
    playEvents();
    // Looks at the tiles once more because playing the events may just have started new movements.
    m_isIdle = !isAnimating() && m_model->isIdle();
}

bool gameMainLayer::onTouchBegan(const engine::Touch& touch) {
    // Touches reach the model even while tiles move; it alone decides whether to claim them. Its
    // events are played immediately, so the selection appears without waiting for a step.
    const bool claimed = m_model->touchBegin(convertTouchToNodeSpace(touch));
    playEvents();
    return claimed;
}

void gameMainLayer::onTouchMoved(const engine::Touch& touch) {
    m_model->touchMove(convertTouchToNodeSpace(touch));
    playEvents();
}

void gameMainLayer::playEvents() {
    // Playing an event may not add events, but the listener may call back into the model.
    std::vector<BoardEvent> events = m_model->events();
    // Cleared before the loop, so a call from the listener into refalsh() or CreateSkill() starts
    // a nested playEvents() that sees only new events and plays none twice.
    m_model->clearEvents();
    m_trace.write(static_cast<long>(engine::Director::instance().getTotalFrames()), events);
    // The tiles come first and the listener last, so when the listener hears of an event, the HUD,
    // the fighters and the session have dealt with it.
    for (const BoardEvent& event : events) {
        play(event);
        m_hud->onBoardEvent(event);
        m_fight->onBoardEvent(event);
        m_session->onBoardEvent(event);
        if (m_listener) m_listener(event);
    }
    // Blows dealt at once by the session during the loop show in the same frame, not at the next
    // scheduled run.
    playSessionEvents();
}

void gameMainLayer::play(const BoardEvent& event) {
    switch (event.type) {
    case BoardEventType::TileDealt:
        dealTile(event);
        break;
    case BoardEventType::Reshuffled:
        // addTile() overwrites a cell's entry without removing the old tile, so the old pictures
        // must go before new ones are dealt.
        clearTiles();
        break;
    case BoardEventType::Selected:
        showSelection(event.cell);
        break;
    case BoardEventType::SelectionCleared:
        removeChildByTag(kTagSelection);
        break;
    case BoardEventType::Swapped:
        swapTiles(event, false);
        break;
    case BoardEventType::SwappedBack:
        swapTiles(event, true);
        break;
    case BoardEventType::SpecialCreated:
        // The existing tile changes its look in place; an empty cell is passed over.
        if (MFHeroSprite* tile = m_matrix[event.cell]) {
            tile->setDisplayMode(static_cast<DisplayMode>(event.mode));
            showSpecial(tile);
        }
        break;
    case BoardEventType::TileExploding:
        explodeSushi(event);
        break;
    case BoardEventType::Streak:
        if (static_cast<DisplayMode>(event.mode) == DisplayMode::LineH)
            explodeSpecialH(centreOf(event.cell));
        else
            explodeSpecialV(centreOf(event.cell));
        break;
    case BoardEventType::Bolt:
        playBolt(event.from, event.cell);
        break;
    case BoardEventType::BombDetonated:
        playBomb(event.cell);
        break;
    case BoardEventType::TileRemoved:
        sushiMoveAndRo(event);
        break;
    case BoardEventType::IceBroken:
        breakIce(event.cell);
        break;
    case BoardEventType::Combo:
        showCombo(event.combo);
        break;
    case BoardEventType::Sound:
        // The count is the number of times the effect is started, all in the same frame; 0 stays
        // silent.
        for (int i = 0; i < event.count; ++i)
            NWAudioManager::playEffect(event.sound, true);
        break;
    case BoardEventType::Fell:
        fallTile(event);
        break;
    case BoardEventType::DroppedIn:
        dropTile(event);
        break;
    case BoardEventType::HintNudge:
        nudgeTile(event);
        break;
    default: // the session, HUD and fighters take the rest
        break;
    }
}

// ---- tiles ----

MFHeroSprite* gameMainLayer::addTile(int index, int kind, int mode) {
    MFHeroSprite* tile = MFHeroSprite::create(battle::rowOf(index), battle::colOf(index), kind,
                                              static_cast<DisplayMode>(mode));
    // A tile's cell is recorded three times: as its tag, in m_matrix and in the sprite itself.
    // Tile 12 has tag kTagTileBase + 12. Code that moves a tile must update all three, as
    // swapTiles() and fallTile() do.
    addChild(tile, kZTile, kTagTileBase + index);
    m_matrix[index] = tile;
    showSpecial(tile);
    return tile;
}

void gameMainLayer::placeTile(MFHeroSprite* tile, int index) {
    tile->setPosition(centreOf(index));
}

void gameMainLayer::dealTile(const BoardEvent& event) {
    MFHeroSprite* tile = addTile(event.cell, event.kind, event.mode);
    placeTile(tile, event.cell);
    tile->setOpacity(60);
    // Has no board tag, so the model may step while the tiles are still fading in; fallTile()
    // restores the full opacity if it interrupts this.
    tile->runAction(engine::FadeTo::create(event.duration, 255));
}

void gameMainLayer::clearTiles() {
    // Taken by reference so that the entries themselves become null and not just a copy.
    for (MFHeroSprite*& tile : m_matrix) {
        if (tile) tile->removeFromParent();
        tile = nullptr;
    }
}

void gameMainLayer::showSelection(int index) {
    // At most one marker exists, so a new selection replaces the old one.
    removeChildByTag(kTagSelection);
    // Without its picture the marker still marks the selection for whoever looks for tag 986.
    engine::Sprite* marker = MFUtils::createShan(1);
    if (!marker) marker = engine::Sprite::create();
    marker->setPosition(centreOf(index));
    addChild(marker, kZTop, kTagSelection);
}

void gameMainLayer::swapTiles(const BoardEvent& event, bool back) {
    MFHeroSprite* source = m_matrix[event.from];
    MFHeroSprite* dest = m_matrix[event.cell];
    if (!source || !dest) return;
    const engine::Vec2 a = centreOf(event.from), b = centreOf(event.cell);
    // A swap that goes back makes two moves within the same duration: 0.4 s becomes 0.2 s there
    // and 0.2 s back. A lasting swap uses the whole time for one move.
    const float leg = back ? event.duration / 2 : event.duration;
    // Both tiles return to where they began, so m_matrix, cells and tags stay as they are.
    if (back) {
        source->runAction(
            tagged(engine::Sequence::create({engine::MoveTo::create(leg, b), engine::MoveTo::create(leg, a)}),
                   battle::kTagSwap));
        dest->runAction(
            tagged(engine::Sequence::create({engine::MoveTo::create(leg, a), engine::MoveTo::create(leg, b)}),
                   battle::kTagSwap));
        return;
    }
    source->runAction(tagged(engine::MoveTo::create(leg, b), battle::kTagSwap));
    dest->runAction(tagged(engine::MoveTo::create(leg, a), battle::kTagSwap));
    // Updated at once and not when the move ends, because later events of the same list already
    // name the tiles by their new cells.
    std::swap(m_matrix[event.from], m_matrix[event.cell]);
    source->setCell(battle::rowOf(event.cell), battle::colOf(event.cell));
    source->setTag(kTagTileBase + event.cell);
    dest->setCell(battle::rowOf(event.from), battle::colOf(event.from));
    dest->setTag(kTagTileBase + event.from);
}

void gameMainLayer::showSpecial(MFHeroSprite* tile) {
    const DisplayMode mode = tile->getDisplayMode();
    // Runs until the tile's actions are stopped; fallTile() does that and starts the pulse again
    // after landing.
    if (pulses(mode)) tile->runAction(specialPulse());
    if (mode != DisplayMode::TuanBomb) return;
    if (engine::Sprite* sparkle = MFUtils::createParAndType("par_tuan_shan.plist", 1)) {
        sparkle->setScale(0.5f);
        sparkle->setPosition(tile->getContentSize().width / 2, tile->getContentSize().height / 2);
        // As a child the sparkle moves with the tile and disappears with it.
        tile->addChild(sparkle, 40);
    }
}

// Shows the burst and hides the tile, but does not remove it: the tile stays in m_matrix until
// TileRemoved arrives. Its tagged action covers delay and duration, so the board waits for the
// whole explosion.
void gameMainLayer::explodeSushi(const BoardEvent& event) {
    MFHeroSprite* tile = m_matrix[event.cell];
    if (!tile) return;
    // Ends a pulse or an unfinished landing, so the tile may be left with its anchor at the
    // bottom.
    tile->stopAllActions();
    const float d = event.delay;
    if (engine::Sprite* holder = MFUtils::create("onePoint", 2)) {
        engine::Vec2 at = tile->getPosition();
        // An interrupted landing has the position at the tile's lower edge; half the height brings
        // the burst back to the centre.
        if (tile->getAnchorPoint().y == 0) at.y += tile->getContentSize().height / 2;
        holder->setPosition(at);
        addChild(holder, kZEffectHolder);
        switch (event.acType) {
        // No frames here: the holder stays empty and goes 0.3 s after the delay.
        case battle::kAcBlastHit:
            holder->runAction(engine::Sequence::create(
                {engine::DelayTime::create(d + 0.3f), engine::RemoveSelf::create()}));
            break;
        // These frames start 0.3 s later than those of the default case.
        case battle::kAcGroupBombHit:
            holder->setScale(1.04f);
            holder->runAction(engine::Sequence::create({engine::DelayTime::create(d + 0.3f),
                                                        framesOrDelay("bomb_type_2_", 1, 7, 0.08f),
                                                        engine::RemoveSelf::create()}));
            break;
        default:
            holder->setScale(1.04f);
            holder->runAction(tagged(
                engine::Sequence::create(
                    {engine::DelayTime::create(d),
                     framesOrDelay(event.acType == battle::kAcBombHit ? "bomb_type_3_" : "bomb_type_1_", 1, 7,
                                   0.08f),
                     engine::RemoveSelf::create()}),
                battle::kTagRemoval));
            break;
        }
    }
    // Raised in drawing order so the tile is not covered by its neighbours while it goes.
    reorderChild(tile, kZTileRemoving);
    if (event.kind == battle::kKindBomb || event.kind == battle::kKindSkill) {
        // Bomb and skill tiles stay visible and only wait, as they do not fly to the gauge.
        // playBomb() hides a bomb when it goes off.
        tile->runAction(tagged(engine::DelayTime::create(d + event.duration), battle::kTagRemoval));
        return;
    }
    const int angle = event.angle;
    // With a delay of 0.1 and a duration of 0.3 the tile vanishes at 0.1 and holds the board until
    // 0.4. Size and angle are changed while it is hidden, so sushiMoveAndRo() can show it again
    // ready for the flight.
    tile->runAction(tagged(engine::Sequence::create({engine::DelayTime::create(d),
                                                     engine::CallFuncN::create([angle](engine::Node* node) {
                                                         node->setVisible(false);
                                                         node->setScale(0.6f);
                                                         node->setRotation(node->getRotation() + angle);
                                                     }),
                                                     engine::DelayTime::create(event.duration)}),
                           battle::kTagRemoval));
}

void gameMainLayer::sushiMoveAndRo(const BoardEvent& event) {
    MFHeroSprite* tile = m_matrix[event.cell];
    // Emptied before the flight starts, so another tile can take the cell and isAnimating() no
    // longer sees this one.
    m_matrix[event.cell] = nullptr;
    if (!tile) return;
    if (event.kind == battle::kKindBomb || event.kind == battle::kKindSkill) {
        tile->removeFromParent();
        return;
    }
    tile->setVisible(true);
    // Only the look changes; showSpecial() is not called, so the flying tile gets no sparkle.
    tile->setDisplayMode(DisplayMode::TuanBomb);
    // Follows the centred layout: y 768 on a screen 1136 high and 680 on one of 960.
    const engine::Vec2 gauge{320, (m_designHeight - 960) * 0.5f + 680};
    // Without a board tag the board plays on during the flight. Nothing else holds the tile by
    // now, so the sequence has to remove it.
    tile->runAction(
        engine::Sequence::create({engine::Spawn::create({engine::MoveTo::create(event.duration, gauge),
                                                         engine::RotateBy::create(event.duration, -180)}),
                                  engine::RemoveSelf::create()}));
}

// Sends one streak each way. It stretches to double width in 0.3 s and then travels a full screen
// width in 0.6 s: from x 100 on a width of 640 they end at -540 and 740, both outside the screen.
void gameMainLayer::explodeSpecialH(engine::Vec2 p) {
    for (float direction : {-1.f, 1.f}) {
        engine::Sprite* streak = engine::Sprite::createWithSpriteFrameName("speed_line0000.png");
        if (!streak) return;
        streak->setPosition(p);
        addChild(streak, kZStreak);
        streak->runAction(
            engine::Sequence::create({engine::ScaleTo::create(0.3f, 2, 1),
                                      engine::MoveTo::create(0.6f, {p.x + direction * m_designWidth, p.y}),
                                      engine::RemoveSelf::create()}));
    }
}

void gameMainLayer::explodeSpecialV(engine::Vec2 p) {
    for (float direction : {-1.f, 1.f}) {
        engine::Sprite* streak = engine::Sprite::createWithSpriteFrameName("speed_line_yellow0000.png");
        if (!streak) return;
        // The picture lies flat, so it is turned upright first. The stretch along its own length
        // then runs vertically, and the way is a screen height instead of a width.
        streak->setRotation(90);
        streak->setPosition(p);
        addChild(streak, kZStreak);
        streak->runAction(
            engine::Sequence::create({engine::ScaleTo::create(0.3f, 2, 1),
                                      engine::MoveTo::create(0.6f, {p.x, p.y + direction * m_designHeight}),
                                      engine::RemoveSelf::create()}));
    }
}

void gameMainLayer::playBolt(int from, int to) {
    engine::Sprite* bolt = engine::Sprite::createWithSpriteFrameName("lanseshandianlian0001.png");
    // The height is a divisor below, so a bolt without one is not shown.
    if (!bolt || bolt->getContentSize().height <= 0) return;
    const engine::Vec2 a = centreOf(from), b = centreOf(to);
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float degrees = std::atan2(dy, dx) * 180 / std::numbers::pi_v<float>;
    bolt->setAnchorPoint({0.5f, 1});
    bolt->setPosition(a);
    // The picture hangs down from its top edge, which sits on the first cell. A target straight
    // below has -90 degrees, giving 360 and no turn; one to the right has 0, giving 270, which
    // swings the lower end to the right.
    bolt->setRotation(270 - degrees);
    // Stretched to the distance: 160 units between the cells and a picture 80 high give a factor
    // of 2.
    bolt->setScale(1.5f, std::hypot(dx, dy) / bolt->getContentSize().height);
    addChild(bolt, kZBombEffect);
    if (engine::Animation* animation = MFUtils::createAni("lanseshandianlian", 1, 4, 0.1f, 4, 1))
        if (engine::Animate* animate = engine::Animate::create(animation))
            bolt->runAction(engine::RepeatForever::create(animate));
    // Kept apart from the endless animation, so the bolt goes after 0.4 s even when its frames are
    // missing.
    bolt->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.4f), engine::RemoveSelf::create()}));
}

void gameMainLayer::playBomb(int index) {
    // Hidden but left in m_matrix; sushiMoveAndRo() removes it when its event comes.
    if (MFHeroSprite* tile = m_matrix[index]) tile->setVisible(false);
    if (engine::Sprite* burst = MFUtils::createParAndType("par_BombBomb.plist", 1)) {
        burst->setPosition(centreOf(index));
        addChild(burst, kZBombEffect);
        burst->runAction(
            engine::Sequence::create({engine::DelayTime::create(0.3f), engine::RemoveSelf::create()}));
    }
}

void gameMainLayer::breakIce(int index) {
    engine::Sprite* ice = m_iceMatrix[index];
    // Emptied first, so a second report for the same cell finds nothing to break.
    m_iceMatrix[index] = nullptr;
    if (!ice) return;
    if (engine::Sprite* holder = MFUtils::create("onePoint", 2)) {
        holder->setScale(2.1667f);
        // The burst is a node of its own on the layer, which lets the ice go at once while the
        // light plays on.
        holder->setPosition(ice->getPosition());
        addChild(holder, kZIceBreak);
        holder->runAction(
            engine::Sequence::create({framesOrDelay("Light1", 3, 14, 0.04f), engine::RemoveSelf::create()}));
    }
    ice->removeFromParent();
}

void gameMainLayer::showCombo(int combo) {
    // The pictures are numbered from the third combo: combo 3 shows lianji_sp_1. Where no picture
    // exists, nothing appears.
    engine::Sprite* picture = MFUtils::create(numbered("lianji_sp_", combo - 2), 2);
    if (!picture) return;
    picture->setPosition(320, m_designHeight / 2);
    picture->setScale(4);
    addChild(picture, kZCombo);
    // Springs from four times its size to normal in 0.3 s, stands for 0.4 s and fades for 0.5 s,
    // 1.2 s in all. It is removed at opacity 80, before it has faded completely.
    picture->runAction(engine::Sequence::create(
        {engine::EaseElasticOut::create(engine::ScaleTo::create(0.3f, 1)), engine::DelayTime::create(0.4f),
         engine::FadeTo::create(0.5f, 80), engine::RemoveSelf::create()}));
}

void gameMainLayer::fallTile(const BoardEvent& event) {
    MFHeroSprite* tile = m_matrix[event.from];
    m_matrix[event.from] = nullptr;
    // Overwrites the target cell without looking, so that cell must have been emptied by an
    // earlier event; otherwise its tile would stay on screen with no entry pointing to it.
    m_matrix[event.cell] = tile;
    if (!tile) return;
    tile->stopAllActions();
    // A fall can cut a deal's fade-in or a pulse short: the tile lands whole and pulses on.
    tile->setOpacity(255);
    tile->setScale(1);
    // Needed after stopAllActions(), which may have cut the last landing while the anchor was at
    // the bottom.
    resetSp(tile);
    tile->setCell(battle::rowOf(event.cell), battle::colOf(event.cell));
    tile->setTag(kTagTileBase + event.cell);
    // A duration of 0.5 is spent as 0.25 falling, 0.1 squashing and 0.15 settling. The duration
    // therefore has to be at least 0.25.
    tile->runAction(
        tagged(engine::Sequence::create({landing(event.duration - 0.25f, centreOf(event.cell), 0.15f),
                                         engine::CallFuncN::create([](engine::Node* node) {
                                             // The pulse starts only here because landing and
                                             // pulse both change the scale and would work against
                                             // each other.
                                             auto* landed = static_cast<MFHeroSprite*>(node);
                                             if (pulses(landed->getDisplayMode()))
                                                 landed->runAction(specialPulse());
                                         })}),
               battle::kTagFall));
}

void gameMainLayer::dropTile(const BoardEvent& event) {
    MFHeroSprite* tile = addTile(event.cell, event.kind, event.mode);
    const engine::Vec2 centre = centreOf(event.cell);
    // Starts above its cell by the event's distance: with 320 and a centre at y 200 it begins at
    // 520.
    tile->setPosition(centre.x, event.distance + centre.y);
    // The 0.4 taken off is the squash of 0.1 and the settling of 0.3, so the tile rests when the
    // duration ends.
    tile->runAction(tagged(landing(event.duration - 0.4f, centre, 0.3f), battle::kTagDropIn));
}

void gameMainLayer::nudgeTile(const BoardEvent& event) {
    MFHeroSprite* tile = m_matrix[event.cell];
    if (!tile) return;
    // Up 15 and down 15 brings the tile back to its place. The hint's tag covers the delay as
    // well, so the board does not step before the nudge is over.
    tile->runAction(tagged(engine::Sequence::create({engine::DelayTime::create(event.delay),
                                                     engine::MoveBy::create(0.1f, {0, 15}),
                                                     engine::MoveBy::create(0.1f, {0, -15})}),
                           battle::kTagHint));
}
