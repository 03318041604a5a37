/*
 * Shows a talking figure with a bubble and waits for taps. init starts the ready timer, builds the
 * figure, hangs the bubble on it and fills it either with goal pictures through addGoals or with
 * the first tip page through showPage. Taps counted in m_taps turn the hero pages or end in close,
 * which posts the continue notices before removing the layer. m_ready and m_closed gate both the
 * tap and the back key, so a guide closes once and not before the timer has run.
 */
#include "overlays/MFGameGuideLayer.h"

#include "overlays/GoalLines.h"
#include "shell/MFBoxKit.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"

#include <span>

namespace {

struct TipLine {
    const char* chinese;
    const char* english;
};
using TipPage = std::span<const TipLine>;

constexpr TipLine kHeroPage1[] = {
    {"让妾身为你讲解下吧!", "Let me show you around!"},
    {"点击\"更换\"可以更换出战的角色", "Tap \"Change\" to pick the hero who fights."},
    {"角色在首界面的\"招募\"里可获得", "\"Recruit\" brings new heroes."},
};
constexpr TipLine kHeroPage2[] = {
    {"另外，角色可以进行\"升级\"", "Heroes can also \"Level up\"."},
    {"\"升级\"可以提升角色的攻击力和生命", "Levelling up raises a hero's attack and life."},
    {"在后面的关卡是不可或缺的", "You will need it in the later gates."},
};
constexpr TipLine kHeroPage3[] = {
    {"角色等级达到上限时可以选择", "When a hero reaches the level cap,"},
    {"\"进化\"来提升角色等级上限", "tap \"Evolve\" to raise the cap."},
};
constexpr TipLine kRecruitPage[] = {
    {"在这里可招募其它的角色", "Recruit more heroes here."},
    {"而抽奖还可获得不可招募的特殊人物", "The lucky draw brings special heroes no one can recruit."},
    {"钻石可通过玩游戏关卡的方式获得", "Win gates to earn diamonds."},
};
constexpr TipLine kLossPage[] = {
    {"阿拉，失败了呢！没关系", "Oh dear, a defeat! Never mind."},
    {"您可以去提升角色的等级", "You can level up your hero,"},
    {"或者更换更强大的角色哦", "or change to a stronger one."},
};
constexpr TipPage kHeroPages[] = {kHeroPage1, kHeroPage2, kHeroPage3};

// The tip pages of a kind; none for the goals guide and unknown kinds.
std::span<const TipPage> pagesOf(int kind) {
    // Static, because the returned span only points at these arrays and would dangle if they ended
    // with the call.
    static constexpr TipPage kRecruit[] = {kRecruitPage};
    static constexpr TipPage kLoss[] = {kLossPage};
    switch (kind) {
    case 1:
        return kHeroPages;
    case 2:
        return kRecruit;
    case 4:
        return kLoss;
    default:
        return {};
    }
}

bool isEnglish() {
    // Kinds 1 and 2 are the Chinese ones in XYLanguageConfList; anything else reads as English, as
    // in chooseKind.
    const int lan = MFUtils::getLanType();
    return lan != 1 && lan != 2;
}

} // namespace

MFGameGuideLayer* MFGameGuideLayer::create(const MFGateConf* gate, int kind) {
    return engine::makeAutoreleased<MFGameGuideLayer>(gate, kind);
}

bool MFGameGuideLayer::init(const MFGateConf* gate, int kind) {
    if (!engine::Layer::init()) return false;
    MFBoxKit::makeModal(this, kTouchPriority);
    // Back closes the guide once it takes taps, as a tap would on its last page.
    setBackHandler([this] {
        if (m_ready && !m_closed) close();
        return true;
    });
    m_gateConf = gate;
    m_kind = kind;
    // Keeps the layout centred for design heights other than 960: at 1136, dY is 88 and the figure
    // starts at y 628.
    const float dY = (MFUtils::getDesignSize().height - 960) * 0.5f;

    // Started before any picture is made, so a guide that returns early below can still be closed.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kReadyDelay), engine::CallFunc::create([this] { canRemove(this); })}));

    engine::Sprite* figure = MFUtils::create("nvdi_say", 2);
    engine::Sprite* bubblePicture = MFUtils::create("cp9_nvdi_sayBg", 2);
    // Without the figure the guide still swallows touches and closes on a tap once ready.
    if (!figure || !bubblePicture) {
        ENGINE_LOGW("guide kind %d: its figure or bubble picture is missing", kind);
        return true;
    }
    figure->setVisible(false);
    figure->setOpacity(255);
    figure->setAnchorPoint({0.5f, 0});
    figure->setPosition(270, dY + 540);
    addChild(figure, 2);
    // Hidden for 1 s, the figure then appears as setNodeVisible dims the screen, and slides down
    // 50 in 0.9 s. The callback has to come before the move, or the slide would go unseen.
    figure->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1),
         engine::CallFuncN::create([this](engine::Node* n) { setNodeVisible(n); }),
         engine::EaseElasticOut::create(engine::MoveBy::create(0.9f, {0, -50}), 0.3f),
         engine::FadeTo::create(0.7f, 255)}));

    const engine::Size b = bubblePicture->getContentSize();
    // Only the middle stretches: 146 is kept at each edge, so the frame holds its shape when
    // addGoals makes the bubble taller.
    m_bubble = engine::Scale9Sprite::create("img/cp9_nvdi_sayBg.png", {0, 0, b.width, b.height},
                                            {146, 146, b.width - 292, b.height - 292});
    if (!m_bubble) return true;
    m_bubble->setPreferredSize(b);
    m_bubble->setAnchorPoint({0.5f, 1});
    // Anchored by its top edge at the figure's y 0, the bubble hangs below the figure, and added
    // height goes downwards.
    m_bubble->setPosition(figure->getContentSize().width / 2 + 50, 0);
    figure->addChild(m_bubble);
    m_textHolder = MFUtils::create("onePoint", 2);
    if (m_textHolder) {
        m_textHolder->setPosition(0, 0);
        m_bubble->addChild(m_textHolder);
    }

    if (kind == 0)
        addGoals();
    else
        showPage(0);
    return true;
}

void MFGameGuideLayer::addGoals() {
    if (!m_gateConf) ENGINE_LOGW("goals guide without a gate record: only the fixed goals");
    const engine::Size b = m_bubble->getPreferredSize();
    const float bh = b.height - 32; // the top line's y before any growth
    std::vector<GoalLine> lines = goalLines(m_gateConf, bh);
    // Past four lines the bubble grows downwards, 48 a line, and the lines move up with its top.
    const float grow = lines.size() > 4 ? (lines.size() - 4) * 48.f : 0;
    // With six lines grow is 96: the bubble gets 96 taller, and each line's y, worked out from the
    // old height, is raised by 96 to keep its distance from the top edge.
    m_bubble->setPreferredSize({b.width, b.height + grow});
    const bool english = isEnglish();
    for (const GoalLine& goal : lines) {
        engine::Sprite* picture = MFUtils::create(MFUtils::fileToEn(goal.picture), 2);
        if (!picture) continue;
        picture->setAnchorPoint({0, 0.5f});
        const float x = english ? 63 : 90;
        picture->setPosition(x, goal.y + grow);
        // A long goal (English words run wider) shrinks to stay inside the bubble's frame.
        const float room = b.width - x - 40;
        if (picture->getContentSize().width > room) picture->setScale(room / picture->getContentSize().width);
        m_bubble->addChild(picture);
    }
}

void MFGameGuideLayer::showPage(int page) {
    const std::span<const TipPage> pages = pagesOf(m_kind);
    // A kind without pages gives size 0, so even page 0 returns here and the bubble stays empty.
    if (!m_textHolder || page >= static_cast<int>(pages.size())) return;
    m_textHolder->removeAllChildrenWithCleanup(true);
    const bool english = isEnglish();
    const engine::Size b = m_bubble->getPreferredSize();
    const float x = m_kind == 4 ? 96 : 46;
    // Each tip keeps to its 50-high line inside the bubble's frame, shrinking or wrapping there.
    const engine::Size line{b.width - x - 40, 50};
    // Counts only the labels that were made, so a failed one leaves no gap. Rows sit 48, 98 and
    // 148 below the bubble's top.
    int row = 0;
    for (const TipLine& tip : pages[page]) {
        MFLabelTTF* label =
            MFLabelTTF::createWithOut(english ? tip.english : tip.chinese, english ? 26.4f : 33,
                                      MFLabelTTF::kInkOnCream, MFLabelTTF::kEdgeOnCream);
        if (!label) continue;
        label->setBox(line, 0, engine::TextHAlign::Left);
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(x, b.height - 48 - 50.f * row++);
        m_textHolder->addChild(label);
    }
}

void MFGameGuideLayer::canRemove(engine::Node*) {
    m_ready = true;
}

void MFGameGuideLayer::setNodeVisible(engine::Node* node) {
    if (node) node->setVisible(true);
    MFBoxKit::addDimmer(this, 160);
}

void MFGameGuideLayer::onTouchEnded(const engine::Touch&) {
    if (!m_ready || m_closed) return;
    // For heroes the first tap shows page 1, the second page 2, and the third equals the page
    // count and closes.
    ++m_taps;
    // Only the hero tips have more than one page; every other kind closes on the first tap.
    if (m_kind == 1 && m_taps < static_cast<int>(pagesOf(1).size())) return showPage(m_taps);
    close();
}

void MFGameGuideLayer::postClosed() {
    auto& notes = engine::NotificationCenter::instance();
    notes.post("GAME_CONTINUE");
    notes.post("ADD_INSERT_RUN");
}

void MFGameGuideLayer::close() {
    // Set before posting, so a tap or back press that arrives while the listeners run cannot close
    // a second time.
    m_closed = true;
    setTouchEnabled(false);
    // The posts may reach a battle that removes this guide's parent; stay alive until done.
    engine::RefPtr<MFGameGuideLayer> keep(this);
    postClosed();
    // A listener may already have taken the guide out of its parent, so the parent is checked
    // after the posts.
    if (getParent()) removeFromParentAndCleanup(true);
}
