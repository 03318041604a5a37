/*
 * Runs one shop panel whose kind, fixed in init, decides the title, the rows and what a row button
 * does. addList builds the rows for that kind and hands them to the list view; each button carries
 * an item ID, pack index, award ID or message ID as its tag, and the handler reads that tag to
 * find its table entry again. Purchases go through pay, which checks the balance and changes the
 * store in one transaction, and are announced only after it succeeds. Award claims use their own
 * transaction, and claiming or deleting builds the rows anew.
 */
#include "panels/MFBuyBox.h"

#include "core/ScreenPorts.h"
#include "data/MFAwardConfList.h"
#include "data/MFDaojuConfList.h"
#include "data/MFSellConfList.h"
#include "panels/MFDaojuDetailBox.h"
#include "platform/NWAudioManager.h"
#include "shell/MFBoxKit.h"
#include "shell/MFButton.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"
#include "shell/XYListView.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/NotificationCenter.h"

#include <cstdio>
#include <string>

namespace {

// The pattern must take exactly one int. Text beyond 47 bytes is cut off, which matters for
// Chinese patterns, whose characters take several bytes each.
std::string format(const char* pattern, int value) {
    char text[48];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

const char* titleOf(int kind) {
    const bool en = MFUtils::isEnglish();
    switch (kind) {
    case MFBuyBox::kItems:
        return en ? "Store" : "道具商店";
    case MFBuyBox::kBailey:
        return en ? "Bailey Store" : "购买贝利";
    case MFBuyBox::kPower:
        return en ? "Power Store" : "购买体力";
    case MFBuyBox::kAwards:
        return en ? "Claim Rewards" : "领取奖励";
    default:
        return en ? "Message" : "消息";
    }
}

// The currency icon of a price kind or reward code 1 to 3; empty for any other.
const char* currencyIcon(int code) {
    switch (code) {
    case 1:
        return "main_zhuangshi";
    case 2:
        return "main_beili";
    case 3:
        return "main_aixing";
    default:
        return "";
    }
}

// A row's room: the buy button's left edge (170 wide at x 466), and the item name's width
// between the item picture and the price's coin.
constexpr float kButtonLeft = 466 - 85;
// Centred at x 187, the name spans 122 to 252, which leaves the coin at 275 its place. Moving
// either one in addItemRows means changing this width too.
constexpr float kNameRoom = 130;

engine::Sprite* addPicture(engine::Node* parent, std::string_view name, engine::Vec2 at, float scale = 1) {
    engine::Sprite* sprite = MFUtils::create(name, 2);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    sprite->setScale(scale);
    parent->addChild(sprite);
    return sprite;
}

// A label in dark ink on the cream panel and rows (white on a button); `anchorX` 0 anchors its
// left end at `at`, 1 its right end, 0.5 its centre. It keeps within `room` units of width
// (shrinking, then wrapping onto a second line).
void addLabel(engine::Node* parent, const std::string& text, float size, engine::Vec2 at, float anchorX,
              float room) {
    // The parent's type picks the ink, so a label meant for a button must be added to the MFButton
    // itself and not to a node inside it.
    MFLabelTTF* label = dynamic_cast<MFButton*>(parent)
                            ? MFLabelTTF::create(text, size, engine::Color3B::white())
                            : MFLabelTTF::createOnCream(text, size);
    if (!label) return;
    const engine::TextHAlign align = anchorX == 0   ? engine::TextHAlign::Left
                                     : anchorX == 1 ? engine::TextHAlign::Right
                                                    : engine::TextHAlign::Center;
    // The height of 2.2 times the font size leaves room for two lines: a size of 30 gives a box 66
    // high.
    label->setBox({room, size * 2.2f}, 0, align);
    label->setAnchorPoint({anchorX, 0.5f});
    label->setPosition(at);
    parent->addChild(label);
}

// A row button of `face` (a picture captioned by `sprite` when given) at (x, middle).
MFButton* addRowButton(engine::Node* bg, std::string_view face, int tag, float x, std::string_view sprite,
                       engine::MenuItem::Handler handler) {
    MFButton* button = MFButton::create(face, MFBuyBox::kRowPriority, 2);
    if (!button) return nullptr;
    button->setTag(tag);
    button->setHandler(std::move(handler));
    button->setPosition(x, bg->getContentSize().height / 2);
    if (!sprite.empty()) button->addSp(sprite);
    bg->addChild(button, 2);
    return button;
}

// Grants then charges in one saved batch. Refused, with the shortage toast, when the balance
// of `priceKind` (1 diamonds, 2 bailey) is below `price`, and with the save toast when the
// store rolled the batch back.
bool pay(int priceKind, int price, const std::function<void()>& grant) {
    // A negative price would pass the balance check, and subtracting it would add currency, so it
    // is refused before anything else.
    if (price < 0) {
        ENGINE_LOGW("shop price %d of kind %d is negative; nothing sold", price, priceKind);
        return false;
    }
    // Any kind other than 1 is charged as bailey, so callers must pass only 1 or 2.
    const bool diamonds = priceKind == 1;
    const int balance = diamonds ? MFUtils::getZhuangshi() : MFUtils::getBeili();
    // A balance equal to the price is enough: 50 diamonds buy a pack at 50 and leave 0. The
    // diamond shortage uses toast kind 2, the one with the get-diamonds button; bailey gets the
    // plain kind 1.
    if (balance < price) {
        MFUtils::showMsg(MFUtils::getStringBykey(diamonds ? "f_no_zuanshi" : "f_no_beili"), diamonds ? 2 : 1);
        return false;
    }
    // Grant and charge share one transaction, so a failed save can't leave the player with goods
    // unpaid or a payment without goods. Anything else a sale must store belongs inside `grant`.
    const bool saved = engine::KeyValueStore::instance().transaction([&] {
        grant();
        if (diamonds)
            MFUtils::addZhuangshi(-price);
        else
            MFUtils::addBeili(-price);
    });
    if (!saved) MFUtils::showSaveFailed();
    return saved;
}

void announcePurchase() {
    MFUtils::showMsg(MFUtils::getStringBykey("f_buy_success"), 1);
    engine::NotificationCenter::instance().post("GATE_DATA_CHANGE");
}

} // namespace

MFBuyBox* MFBuyBox::create(int kind) {
    // Kinds are checked as a range, so a new kind must lie between kItems and kMessages, and it
    // also needs a case in titleOf, addList and buyThing, whose defaults would otherwise take it.
    if (kind < kItems || kind > kMessages) {
        ENGINE_LOGW("shop box of kind %d does not exist", kind);
        return nullptr;
    }
    return engine::makeAutoreleased<MFBuyBox>(kind);
}

bool MFBuyBox::init(int kind) {
    if (!engine::Layer::init()) return false;
    m_kind = kind;
    MFBoxKit::makeModal(this, kTouchPriority);
    MFBoxKit::addDimmer(this);
    m_panel = MFBoxKit::addPanel(this, "buy_bg");
    if (!m_panel) return false;
    const engine::Size frame = m_panel->getContentSize();
    addLabel(m_panel, titleOf(kind), 32, {frame.width, 607}, 0.5f, 400); // clear of the close button
    MFBoxKit::addButton(m_panel, "btn_chacha", kCloseTag, {589, 616}, kClosePriority, "", 0, 0,
                        [this](engine::MenuItem* sender) { btnTouch(sender); });
    // The list must exist before addList, which passes its rows straight to it, and m_kind must be
    // set by then because it selects the rows.
    m_list = XYListView::createWith(kRowHeight, kListPriority, {564, 500}, nullptr);
    if (!m_list) return false;
    m_list->setAcType(XYListView::kPlace);
    m_list->setPosition(28, 66);
    m_panel->addChild(m_list, 1);
    addList();
    MFBoxKit::runEntrance(m_panel);
    return true;
}

// Returns the row and hands its background out through `bg`. Both fall back to blank nodes when a
// picture is missing, so callers use `bg` without a null check. Row contents are placed in the
// background's coordinates, which start at (4, 10) inside the row.
engine::Node* MFBuyBox::makeRow(engine::Sprite*& bg) {
    engine::Node* row = MFUtils::create("onePoint", 2);
    if (!row) row = engine::Node::create();
    bg = MFUtils::create("buy_item_bg", 2);
    if (!bg) bg = engine::Sprite::create();
    bg->setAnchorPoint({0, 0});
    bg->setPosition(4, 10);
    row->addChild(bg);
    return row;
}

void MFBuyBox::addList() {
    std::vector<engine::Node*> rows;
    // The map points at buttons inside the rows about to be replaced, so it is emptied before the
    // rebuild; buyItem would otherwise reach a freed button.
    m_itemPictures.clear();
    switch (m_kind) {
    case kItems:
        addItemRows(rows);
        break;
    case kBailey:
        addPackRows(rows, MFSellConf::kBaileyOffer);
        break;
    case kPower:
        addPackRows(rows, MFSellConf::kPowerOffer);
        break;
    case kAwards:
        addAwardRows(rows);
        break;
    default:
        addMessageRow(rows);
        break;
    }
    // An empty award list says how awards come, rather than showing a bare panel.
    if (m_kind == kAwards && rows.empty()) {
        engine::Node* hint = engine::Node::create();
        addLabel(hint,
                 MFUtils::isEnglish() ? "Win stars in the gates to claim rewards here."
                                      : "在关卡中赢得星星，即可在这里领取奖励。",
                 28, {282, kRowHeight / 2.f}, 0.5f, 500);
        rows.push_back(hint);
    }
    // Called for an empty vector as well: that is how the message row disappears after it is
    // deleted.
    m_list->resetarr(&rows);
}

void MFBuyBox::addItemRows(std::vector<engine::Node*>& rows) {
    const MFDaojuConfList* items = MFDaojuConfList::getInstance();
    for (int id = MFDaojuConf::kFirstItem; id <= MFDaojuConf::kLastItem; ++id) {
        const MFDaojuConf* item = items->getDaojuConfByID(id);
        if (!item) continue;
        engine::Sprite* bg = nullptr;
        rows.push_back(makeRow(bg));
        const float middle = bg->getContentSize().height / 2;
        // Both buttons of a row carry the item ID, but the picture opens the detail card and the
        // other one buys. Only the picture is remembered, since it shows the owned count that
        // buyItem refreshes.
        if (MFButton* picture = addRowButton(bg, item->m_imgName, id, 72, "",
                                             [this](engine::MenuItem* s) { thingIntro(s); })) {
            picture->setNum(MFUtils::getDaojuNum(id));
            m_itemPictures[id] = picture;
        }
        addRowButton(bg, MFUtils::fileToEn("set_btn"), id, 466, MFUtils::fileToEn("font_goumai"),
                     [this](engine::MenuItem* s) { buyThing(s); });
        addLabel(bg, item->m_name, 26, {187, middle}, 0.5f, kNameRoom);
        if (const char* icon = currencyIcon(item->m_sellType); *icon) addPicture(bg, icon, {275, middle});
        addLabel(bg, format("%d", item->m_sellValue), 30, {302, middle}, 0, kButtonLeft - 302);
    }
}

void MFBuyBox::addPackRows(std::vector<engine::Node*>& rows, int offerId) {
    const MFSellConf* offer = MFSellConfList::getInstance()->getSellConfByID(offerId);
    if (!offer) {
        ENGINE_LOGW("shop offer %d is missing; the store is empty", offerId);
        return;
    }
    // The power store's figures are larger and sit further left than the bailey store's.
    const bool power = offerId == MFSellConf::kPowerOffer;
    const float size = power ? 30 : 25;
    for (std::size_t k = 0; k < offer->packCount(); ++k) {
        engine::Sprite* bg = nullptr;
        rows.push_back(makeRow(bg));
        const float middle = bg->getContentSize().height / 2;
        // The tag is the pack's index, counted from 0, not an ID. buyPack uses it to index the
        // same m_num and m_sellValueNum, so rows must keep the table's order.
        addRowButton(bg, MFUtils::fileToEn("set_btn"), int(k), 466, MFUtils::fileToEn("font_goumai"),
                     [this](engine::MenuItem* s) { buyThing(s); });
        addPicture(bg, power ? "main_aixing" : "main_beili", {58, middle});
        addLabel(bg, format(power ? "X%d" : "%d", offer->m_num[k]), size, {83, middle}, 0, 100);
        // Right-aligned so that the figure ends just before the diamond. In the power store it
        // spans 187 to 277, clear of the amount, which may reach 183.
        addLabel(bg, format("=%d", offer->m_sellValueNum[k]), size, {power ? 277.f : 307.f, middle}, 1, 90);
        addPicture(bg, "main_zhuangshi", {power ? 300.f : 332.f, middle});
    }
}

void MFBuyBox::addAwardRows(std::vector<engine::Node*>& rows) {
    const int stars = MFUtils::getTotalStar();
    const bool en = MFUtils::isEnglish();
    for (const auto& award : MFAwardConfList::getInstance()->all()) {
        // Lists only what can be claimed now. With 12 stars in total, an unclaimed award that
        // needs 12 gets a row and one that needs 13 does not.
        if (MFUtils::getLingqvById(award->m_ID) || award->m_requilyStar > stars) continue;
        engine::Sprite* bg = nullptr;
        rows.push_back(makeRow(bg));
        const float middle = bg->getContentSize().height / 2;
        addRowButton(bg, MFUtils::fileToEn("set_btn"), award->m_ID, 466, MFUtils::fileToEn("font_lingqv"),
                     [this](engine::MenuItem* s) { lingqv(s); });
        // The award type shares one number range among three things: 1 to 3 are currencies, the
        // item IDs are items, and any other code is taken as a hero. The order of the tests
        // matters, because the last branch accepts whatever is left.
        const int code = award->m_awardType;
        if (const char* icon = currencyIcon(code); *icon) {
            addPicture(bg, icon, {66, middle});
        } else if (code >= MFDaojuConf::kFirstItem && code <= MFDaojuConf::kLastItem) {
            if (const MFDaojuConf* item = MFDaojuConfList::getInstance()->getDaojuConfByID(code))
                addPicture(bg, item->m_imgName, {66, middle}, 0.7f);
        } else if (engine::Sprite* frame = addPicture(bg, "icon_bg", {66, middle}, 0.4f)) {
            // The centre is in the frame's own unscaled units. The two pictures are its children,
            // so they shrink to 0.4 with it and need no scale of their own.
            const engine::Vec2 centre{frame->getContentSize().width / 2, frame->getContentSize().height / 2};
            addPicture(frame, "icon_" + std::to_string(code), centre);
            addPicture(frame, "icon_pinzhi_" + std::to_string(MFUtils::getHeroPinzhi(code)), centre);
        }
        addLabel(bg, format("X%d", award->m_awardNum), 25, {75, 27}, 0, 70);
        addLabel(bg, format(en ? "Collect %d" : "集齐%d个", award->m_requilyStar), 30, {300, middle}, 1, 180);
        addPicture(bg, "select_star", {324, middle});
    }
}

void MFBuyBox::addMessageRow(std::vector<engine::Node*>& rows) {
    if (MFUtils::getMsgRead(kMessageId)) return;
    const bool en = MFUtils::isEnglish();
    engine::Sprite* bg = nullptr;
    rows.push_back(makeRow(bg));
    const float middle = bg->getContentSize().height / 2;
    addRowButton(bg, "icon_msg", kMessageId, 72, "", [this](engine::MenuItem* s) { thingIntro(s); });
    if (MFButton* remove = addRowButton(bg, MFUtils::fileToEn("set_btn"), kMessageId, 466, "",
                                        [this](engine::MenuItem* s) { buyThing(s); })) {
        const engine::Size face = remove->getContentSize();
        addLabel(remove, en ? "Delete" : "删除", 26, {face.width / 2, face.height / 2}, 0.5f,
                 face.width - 20);
    }
    // The width of 231 lets the text run from 140 to 371, ending 10 units before the delete
    // button.
    addLabel(bg, en ? "System message" : "系统消息", 30, {140, middle}, 0, kButtonLeft - 150);
}

void MFBuyBox::buyThing(engine::MenuItem* sender) {
    if (!sender) return;
    const int tag = sender->getTag();
    switch (m_kind) {
    case kItems:
        buyItem(tag);
        return;
    case kBailey:
    case kPower:
        buyPack(tag);
        return;
    case kMessages:
        // Deleting marks the message read, so the row stays gone when the box opens again.
        if (tag != kMessageId) return;
        MFUtils::setMsgRead(kMessageId, true);
        // The rebuild can free the button that fired, so `sender` must not be used after this
        // call; its tag was copied at the top.
        addList();
        return;
    default:
        return;
    }
}

void MFBuyBox::buyItem(int itemId) {
    const MFDaojuConf* item = MFDaojuConfList::getInstance()->getDaojuConfByID(itemId);
    if (!item) {
        ENGINE_LOGW("item %d is not in the item table; nothing sold", itemId);
        return;
    }
    // The filter pay relies on: a price of kind 3 would otherwise be charged as bailey.
    if (item->m_sellType != 1 && item->m_sellType != 2) return;
    if (!pay(item->m_sellType, item->m_sellValue, [itemId] { MFUtils::addDaojuNum(itemId, 1); })) return;
    // The count is read back after the batch was saved, so the picture shows the stored number. A
    // missing entry only means that the row has no picture button.
    if (auto it = m_itemPictures.find(itemId); it != m_itemPictures.end())
        it->second->setNum(MFUtils::getDaojuNum(itemId));
    announcePurchase();
    engine::NotificationCenter::instance().post("DAOJU_NUM_CHANGE");
    NWAudioManager::playEffect("music/music_buy.mp3");
}

void MFBuyBox::buyPack(int pack) {
    const int offerId = m_kind == kBailey ? MFSellConf::kBaileyOffer : MFSellConf::kPowerOffer;
    const MFSellConf* offer = MFSellConfList::getInstance()->getSellConfByID(offerId);
    // The tag is checked against the pack count before it indexes either array. The cast to an
    // unsigned type is sound because negative values are turned away first.
    if (!offer || pack < 0 || std::size_t(pack) >= offer->packCount()) {
        ENGINE_LOGW("pack %d of shop offer %d does not exist; nothing sold", pack, offerId);
        return;
    }
    const int amount = offer->m_num[std::size_t(pack)];
    // A negative amount would take currency away from a player who has just paid, so the pack is
    // refused before the charge.
    if (amount < 0) {
        ENGINE_LOGW("pack %d of shop offer %d holds %d; nothing sold", pack, offerId, amount);
        return;
    }
    const bool bailey = m_kind == kBailey;
    // Packs in both stores cost diamonds, hence price kind 1; m_kind decides only what is granted.
    // Unlike buyItem, nothing in the rows needs refreshing, as they show the offer and not the
    // player's balance.
    if (!pay(1, offer->m_sellValueNum[std::size_t(pack)], [amount, bailey] {
            if (bailey)
                MFUtils::addBeili(amount);
            else
                MFUtils::addAixing(amount);
        }))
        return;
    announcePurchase();
    NWAudioManager::playEffect("music/music_buy.mp3");
}

void MFBuyBox::thingIntro(engine::MenuItem* sender) {
    if (!sender) return;
    // The envelope reads the message; reading does not delete it.
    if (m_kind == kMessages) {
        MFUtils::showMsg(MFUtils::isEnglish()
                             ? "Welcome aboard, captain! Win gates for stars, bailey and diamonds."
                             : "欢迎登船，船长！闯过关卡可获得星星、贝利和钻石。",
                         1);
        return;
    }
    if (m_kind != kItems) return;
    if (MFDaojuDetailBox* card = MFDaojuDetailBox::create(sender->getTag()))
        NBSeventhHalfLayer::getInstance()->addChild(card);
}

void MFBuyBox::lingqv(engine::MenuItem* sender) {
    if (!sender || m_kind != kAwards) return;
    // The rebuild below frees the firing button, so its tag is read first.
    const int awardId = sender->getTag();
    const MFAwardConf* award = nullptr;
    for (const auto& a : MFAwardConfList::getInstance()->all())
        if (a->m_ID == awardId) award = a.get();
    // Repeats the test of addAwardRows at the moment of the tap, so an award already claimed since
    // the rows were built is not paid twice.
    if (!award || MFUtils::getLingqvById(awardId) || award->m_requilyStar > MFUtils::getTotalStar()) {
        ENGINE_LOGW("star award %d cannot be claimed now", awardId);
        return;
    }
    engine::Node* reveal = nullptr;
    // The reveal claims and pays in the store; a batch rolled back shows nothing of it.
    if (!engine::KeyValueStore::instance().transaction(
            [&] { reveal = screenPorts().rewardReveal(award->m_awardType, award->m_awardNum, awardId); })) {
        MFUtils::showSaveFailed();
        return;
    }
    // A saved batch alone does not mean that the award was paid: the port may return no node, and
    // then the row stays as it is.
    if (!reveal) {
        ENGINE_LOGW("star award %d: no reward reveal paid it", awardId);
        return;
    }
    NBSeventhHalfLayer::getInstance()->addChild(reveal);
    // Runs after the claim is stored, so addAwardRows now leaves this award out; when it was the
    // last one, the hint takes its place.
    addList();
}

void MFBuyBox::btnTouch(engine::MenuItem* sender) {
    if (!sender || sender->getTag() != kCloseTag) return;
    // Closing through this button is what sends GAME_CONTINUE; code that removes the box directly
    // skips it.
    engine::NotificationCenter::instance().post("GAME_CONTINUE");
    // The box may be freed here; nothing of it is touched after.
    removeFromParentAndCleanup(true);
}
