/*
 * Previews and orders the ranking up of one piece of equipment, which consumes a second piece as
 * food. onResetWnd does the drawing: it settles on a food, works out the next rank, the attributes
 * and the price, and leaves the chosen uid in m_nFoodUID and the coin check in m_bCoinShort. The
 * button handlers read those two fields, so they act on what was last drawn. A commit passes
 * through its checks and perhaps a confirmation to onCommit, which sends the request. A successful
 * reply clears the food and calls dirty(), as the other changes of state do instead of drawing
 * directly.
 */
#include "features/growth/QD_LayerItemEnhance.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CCBReader/CCBAnimationManager.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "features/growth/GrowthWindows.h"
#include "features/growth/QD_LayerListItemEnhance.h"
#include "ui/widgets/NodeText.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/base/JN_RoleSoundSystem.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "ui/frame/JN_FunctionMainWnd.h"
#include "model/player/QD_GerManager.h"
#include "ui/widgets/QD_ItemCard.h"
#include "model/player/QD_ItemQualityCostTemplete.h"
#include "ui/widgets/QD_NodeItem.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "features/player/QD_LayerRoleInfoHeader.h"

namespace {

// Red marks a missing food's name and a price the player cannot pay. White has to be set again
// explicitly, because the price label is reused between redraws.
const engine::ccColor3B kItemEnhanceRed = {255, 0, 0};
const engine::ccColor3B kItemEnhanceWhite = {255, 255, 255};
constexpr int kItemEnhanceCardTag = 0;

// Gate for onResetWnd: types 1, 2 and 33 to 36 are drawn in full, so type 33 passes while 3 and 37
// stop before anything is filled in.
bool rankable(int type) { return type == 1 || type == 2 || (type >= 33 && type <= 36); }

/// "[完美]%s" at the top rank, else "%s +%d".
std::string nameAtRank(const std::string& name, int rank)
{
    // snprintf cuts longer names to 255 bytes plus the terminator, so a long name is shortened and
    // cannot overrun the buffer.
    char text[256];
    if (rank >= QD_LayerItemEnhance::kTopRank)
        std::snprintf(text, sizeof text, "[完美]%s", name.c_str());
    else
        std::snprintf(text, sizeof text, "%s +%d", name.c_str(), rank);
    return text;
}

// The format is handed to snprintf as it is, so it must hold exactly one %d and no other
// conversion.
std::string rankText(const char* format, int rank)
{
    char text[64];
    std::snprintf(text, sizeof text, format, rank);
    return text;
}

}  // namespace

// If init fails, release drops the only reference and the destructor undoes the registration made
// in the constructor. On success the window is autoreleased, so the caller has to add or retain it
// to keep it.
QD_LayerItemEnhance* QD_LayerItemEnhance::create(unsigned long long itemUid)
{
    auto* window = new QD_LayerItemEnhance();
    if (!window->init(itemUid)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

// Registration happens before init, so even a window whose init fails is registered. The
// destructor must therefore unregister in every case.
QD_LayerItemEnhance::QD_LayerItemEnhance()
{
    SocketClient::getInstance()->registerResponseObject(
        kRankUpReply, static_cast<engine::NodeDataSelector>(&QD_LayerItemEnhance::onServerMsgRecv), this);
}

QD_LayerItemEnhance::~QD_LayerItemEnhance()
{
    // The socket client holds this window as a reply target, so the entry has to go before the
    // object does. isAlive is asked first so that getInstance is not called on a client already
    // torn down.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kRankUpReply, this);
    // Everything bound in onAssignCCBMemberVariable, plus the animation manager from readLayout,
    // is given up from here on. A newly bound member needs an entry in both places.
    releaseMember(m_pTimelines);
    for (auto*& star : m_pStars) releaseMember(star);
    for (engine::CCNode** node : {&m_pCard, &m_pExpBar, &m_pDetail1, &m_pDetail2, &m_pCostIcon, &m_pNodeCover,
                                  &m_pMaxRank, &m_pNodeCost1, &m_pNodeCost2})
        releaseMember(*node);
    for (engine::CCLabelTTF** label : {&m_pItemName1, &m_pItemName2, &m_pTextRank1, &m_pTextRank2, &m_pDetailA1,
                                       &m_pDetailA2, &m_pDetailB1, &m_pDetailB2, &m_pCostName, &m_pCostCoin})
        releaseMember(*label);
    releaseMember(m_pCommit);
    releaseMember(m_pChangeCost);
}

// An unreadable layout does not make init fail: the window then exists with its members null,
// which is why the drawing code tests them before use.
bool QD_LayerItemEnhance::init(unsigned long long itemUid)
{
    if (!QD_LayerWindow::init()) return false;
    m_nItemUID = itemUid;
    if (engine::CCNode* root = readLayout(kLayout, this, &m_pTimelines)) addChild(root);
    // The window hides the main scene's header and carries its own in the
    // band its layout leaves for it, as the general list does.
    if (QD_LayerRoleInfoHeader* header = QD_LayerRoleInfoHeader::create()) addChild(header);
    // Keeps the positions the layout gave the stars. onResetWnd puts them back there before
    // centring, so shifts from one redraw do not add to those of the next.
    for (int k = 0; k < kStars; ++k) {
        if (!m_pStars[k]) continue;
        m_starX[k] = m_pStars[k]->getPositionX();
        m_starY[k] = m_pStars[k]->getPositionY();
    }
    // The first drawing is a direct call, so the window is already filled when create returns.
    onResetWnd();
    return true;
}

// onEnter runs each time the node enters a running scene, so the voice and the hiding of the panel
// repeat then, unlike the work in init.
void QD_LayerItemEnhance::onEnter()
{
    QD_LayerWindow::onEnter();
    JN_RoleSoundSystem::getInstance()->playRoleSound(kRankUpVoice);
    JN_FunctionMainWnd::setRoleInfoPanelVisable(false);
}

// The equipment cannot be its own food, so its own uid is ignored. Passing 0 drops the choice, and
// the next redraw falls back to getCostItem.
void QD_LayerItemEnhance::resetCostItemUID(unsigned long long uid)
{
    if (uid == m_nItemUID) return;
    m_nFoodUID = uid;
    dirty();
}

// The default food comes from the food list window's own firstFood, so the selection rule is kept
// in that class and not repeated here.
ItemData* QD_LayerItemEnhance::getCostItem() const
{
    ItemData* equipment = ItemManager::getInstance()->getItemDataByUID(m_nItemUID);
    return QD_LayerListItemEnhance::firstFood(equipment);
}

// The price is the next rank's coins less the coins of the current rank and, with a food, less
// those of the food's rank and star. With rows of 900, 300 and 100 coins that gives 500. The
// result is never negative.
long long QD_LayerItemEnhance::price(int rank, int star, int next, bool withFood, int foodRank, int foodStar)
{
    engine::CCArray* rows = ItemManager::getInstance()->getQualityCostArray();
    const QD_ItemQualityCostTemplete* nextRow = nullptr;
    const QD_ItemQualityCostTemplete* rankRow = nullptr;
    const QD_ItemQualityCostTemplete* foodRow = nullptr;
    auto matches = [](const QD_ItemQualityCostTemplete* row, int quality, int s) {
        return row->getQuality() == quality && row->getStar() == s;
    };
    const unsigned int count = rows ? rows->count() : 0;
    // The first matching row wins if the table holds duplicates, and the loop ends as soon as the
    // needed rows are found. Without a food, foodRow stays null and is not waited for.
    for (unsigned int i = 0; i < count; ++i) {
        auto* row = static_cast<QD_ItemQualityCostTemplete*>(rows->objectAtIndex(i));
        if (!nextRow && matches(row, next, star)) nextRow = row;
        if (!rankRow && matches(row, rank, star)) rankRow = row;
        if (withFood && !foodRow && matches(row, foodRank, foodStar)) foodRow = row;
        if (nextRow && rankRow && (!withFood || foodRow)) break;
    }
    const long long nextCoin = nextRow ? nextRow->getCoin() : 0;
    // With a row missing nothing can be deducted: the price is then the next rank's full coins, or
    // 0 when it is the next rank's row that is missing.
    if (!nextRow || !rankRow || (withFood && !foodRow)) return std::max(nextCoin, 0LL);
    // A table whose coins fall would give a negative price: it is floored at 0.
    const long long value = nextCoin - rankRow->getCoin() - (withFood ? foodRow->getCoin() : 0);
    return std::max(value, 0LL);
}

// The state for uid 0: texts cleared, card details hidden and both buttons disabled. A later full
// redraw has to show and enable again what is switched off here.
void QD_LayerItemEnhance::showEmpty()
{
    for (engine::CCLabelTTF* label : {m_pItemName1, m_pItemName2, m_pTextRank1, m_pTextRank2, m_pDetailA1, m_pDetailA2,
                                      m_pDetailB1, m_pDetailB2, m_pCostName, m_pCostCoin})
        nodetext::setText(label, "");
    nodetext::show(m_pItemName1, false);
    nodetext::show(m_pItemName2, false);
    for (engine::CCNode* star : m_pStars) nodetext::show(star, false);
    nodetext::show(m_pExpBar, false);
    if (m_pCostIcon) m_pCostIcon->removeAllChildrenWithCleanup(true);
    nodetext::show(m_pCostIcon, false);
    nodetext::show(m_pNodeCover, false);
    nodetext::show(m_pMaxRank, false);
    nodetext::show(m_pNodeCost1, true);
    nodetext::show(m_pNodeCost2, true);
    if (m_pCommit) m_pCommit->setEnabled(false);
    if (m_pChangeCost) m_pChangeCost->setEnabled(false);
}

// Shows at most the first two attributes in the map's own order, the present value on the left and
// the coming one on the right. The item's template must exist, since it is used unchecked;
// onResetWnd has tested it before calling. With same set, the right side repeats the left and
// nextLevel and nextRank are not used.
void QD_LayerItemEnhance::showAttributes(ItemData* item, int nextLevel, int nextRank, bool same)
{
    ItemManager* items = ItemManager::getInstance();
    ItemTemplete* templ = items->getItemTempleteByID(item->getItemID());
    engine::CCLabelTTF* const a[2] = {m_pDetailA1, m_pDetailA2};
    engine::CCLabelTTF* const b[2] = {m_pDetailB1, m_pDetailB2};
    engine::CCNode* const rows[2] = {m_pDetail1, m_pDetail2};
    auto kind = templ->getAtrributeMap().begin();
    for (int i = 0; i < 2; ++i) {
        const bool present = kind != templ->getAtrributeMap().end();
        nodetext::show(a[i], present);
        nodetext::show(b[i], present);
        // An absent attribute leaves its row node alone; onResetWnd hid both rows beforehand, so
        // only rows with content come back.
        if (!present) continue;
        const std::string now = items->attrConvertToDes(kind->first, templ->getAtrribute(kind->first, item));
        nodetext::setText(a[i], now);
        // The coming value is computed from a level and rank instead of the item. Both are
        // narrowed to uint8_t, so they must stay within 0 to 255; 256 would be read as 0.
        nodetext::setText(
                b[i], same ? now
                           : items->attrConvertToDes(kind->first,
                                                     templ->getAtrribute(kind->first, static_cast<uint8_t>(nextLevel),
                                                                         static_cast<uint8_t>(nextRank))));
        nodetext::show(rows[i], true);
        ++kind;
    }
}

void QD_LayerItemEnhance::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    if (m_nItemUID == 0) {
        showEmpty();
        return;
    }
    nodetext::show(m_pDetail1, false);
    nodetext::show(m_pDetail2, false);
    ItemManager* items = ItemManager::getInstance();
    ItemData* item = items->getItemDataByUID(m_nItemUID);
    // The equipment is no longer owned. Clearing the uid sends the next redraw into showEmpty;
    // otherwise each redraw would look up the same missing item again.
    if (!item) {
        m_nItemUID = 0;
        dirty();
        return;
    }
    ItemTemplete* templ = items->getItemTempleteByID(item->getItemID());
    // Equipment of other types (type 3 included) gets nothing here: the
    // window shows only what its layout holds.
    if (!templ || !rankable(templ->getItemType())) return;
    if (m_pChangeCost) m_pChangeCost->setEnabled(true);
    const int star = templ->getItemStar();
    for (int k = 0; k < kStars; ++k) {
        if (!m_pStars[k]) continue;
        m_pStars[k]->setPosition(engine::CCPoint(m_starX[k], m_starY[k]));
        // With star 3, the stars at index 0 to 2 are shown and the rest hidden.
        m_pStars[k]->setVisible(k < star);
    }
    NSGameHelper::centerStars(m_pStars, kStars, star);
    if (m_pCard) {
        // The card from the previous redraw is found by its tag and removed first, or the cards
        // would pile up.
        m_pCard->removeChildByTag(kItemEnhanceCardTag, true);
        if (QD_ItemCard* card = QD_ItemCard::create(m_nItemUID)) m_pCard->addChild(card, 1, kItemEnhanceCardTag);
        m_pCard->setVisible(true);
    }
    // A food picked in the list takes precedence over the default. If the picked one no longer
    // exists, food is null here even when another would do; the branch below then resets
    // m_nFoodUID to 0, and the following redraw looks for a default.
    ItemData* food = m_nFoodUID != 0 ? items->getItemDataByUID(m_nFoodUID) : getCostItem();
    nodetext::setText(m_pItemName1, items->realName(m_nItemUID));
    nodetext::show(m_pItemName1, true);
    nodetext::show(m_pItemName2, true);
    if (m_pItemName1) NSGameHelper::setColorByStar(m_pItemName1, star);
    const int rank = item->getItemRank();
    // At the top rank there is nothing to pay for, so the cost nodes and the commit button give
    // way to the top-rank mark, and the method returns before any price is computed.
    if (rank == kTopRank) {
        nodetext::setText(m_pItemName2, nameAtRank(templ->getName(), kTopRank));
        if (m_pItemName2) NSGameHelper::setColorByStar(m_pItemName2, star);
        nodetext::show(m_pNodeCost1, false);
        nodetext::show(m_pNodeCost2, false);
        nodetext::show(m_pCommit, false);
        nodetext::show(m_pMaxRank, true);
        nodetext::setText(m_pTextRank1, rankText("品阶:%d", kTopRank));
        nodetext::setText(m_pTextRank2, rankText("品阶:%d", kTopRank));
        showAttributes(item, item->getItemLevel(), rank, true);
        return;
    }
    nodetext::show(m_pMaxRank, false);
    nodetext::show(m_pNodeCost1, true);
    nodetext::show(m_pNodeCost2, true);
    nodetext::show(m_pCommit, true);
    if (m_pCostIcon) {
        m_pCostIcon->removeAllChildrenWithCleanup(true);
        m_pCostIcon->setVisible(true);
    }
    long long cost = 0;
    // Without a food the window previews a single rank step and shows what is needed: the
    // equipment's own type as icon, its name in red, under the cover.
    if (!food) {
        const int next = std::min(rank + 1, kTopRank);
        nodetext::setText(m_pItemName2, nameAtRank(templ->getName(), next));
        nodetext::show(m_pNodeCover, true);
        m_nFoodUID = 0;
        if (m_pCostIcon)
            if (QD_NodeItem* icon = QD_NodeItem::create(static_cast<unsigned short>(item->getItemID())))
                m_pCostIcon->addChild(icon);
        nodetext::setText(m_pCostName, items->realNameByTypeID(item->getItemID()));
        if (m_pCostName) m_pCostName->setColor(kItemEnhanceRed);
        nodetext::setText(m_pTextRank1, rankText("品阶：%d", std::min(rank, kTopRank)));
        nodetext::setText(m_pTextRank2, rankText("品阶：%d", next));
        showAttributes(item, item->getItemLevel(), next, false);
        cost = price(rank, star, next, false, 0, 0);
        char text[64];
        // price never returns less than 0, so the cast to unsigned cannot wrap.
        std::snprintf(text, sizeof text, "金币:%llu", static_cast<unsigned long long>(cost));
        nodetext::setText(m_pCostCoin, text);
    } else {
        // The food adds its own rank plus one: equipment at rank 2 with a food at rank 1 goes to
        // 4, capped at kTopRank.
        const int next = std::min(rank + food->getItemRank() + 1, kTopRank);
        nodetext::setText(m_pItemName2, nameAtRank(templ->getName(), next));
        nodetext::show(m_pNodeCover, false);
        // A default food is stored as well, so the change and commit buttons work on the very item
        // that is displayed.
        m_nFoodUID = food->getItemUID();
        if (m_pCostIcon)
            if (QD_NodeItem* icon = QD_NodeItem::create(static_cast<unsigned long long>(m_nFoodUID)))
                m_pCostIcon->addChild(icon);
        nodetext::setText(m_pCostName, items->realName(m_nFoodUID));
        if (m_pCostName) NSGameHelper::setColorByStar(m_pCostName, food->getTemplateStar());
        // The preview takes the higher level of the two, limited by the player's own: levels 20
        // and 35 with a player at 30 give 30.
        const int level = std::min<int>(std::max(item->getItemLevel(), food->getItemLevel()),
                                        QD_RoleData::getInstance()->getLevel());
        nodetext::setText(m_pTextRank1, rankText("品阶:%d", std::min(rank, kTopRank)));
        nodetext::setText(m_pTextRank2, rankText("品阶:%d", next));
        showAttributes(item, level, next, false);
        cost = price(rank, star, next, true, food->getItemRank(), food->getTemplateStar());
        if (m_pCostCoin) NSGameHelper::LabelFormatNumber(m_pCostCoin, cost, true, "金币：");
    }
    if (m_pItemName2) NSGameHelper::setColorByStar(m_pItemName2, star);
    // Having exactly the price is enough. The result is kept for onCommitClicked, which does not
    // compute the price again.
    m_bCoinShort = QD_RoleData::getInstance()->getCoin() < cost;
    if (m_pCostCoin) m_pCostCoin->setColor(m_bCoinShort ? kItemEnhanceRed : kItemEnhanceWhite);
    // The button is enabled even without a food or enough coins; onCommitClicked then tells the
    // player the reason for refusing.
    if (m_pCommit) m_pCommit->setEnabled(true);
}

void QD_LayerItemEnhance::onCloseClick(engine::CCObject*) { popLayer(true); }

void QD_LayerItemEnhance::onChangeCostClicked(engine::CCObject*, unsigned int)
{
    if (m_nItemUID == 0) return;
    // onResetWnd stores the food it found, so a uid that leads to no item means there was nothing
    // to choose from, and the list is not opened.
    if (!ItemManager::getInstance()->getItemDataByUID(m_nFoodUID)) {
        QD_Message::sharedQD_Message()->showMessage("没有升级材料。");
        return;
    }
    if (QD_LayerListItemEnhance* list = QD_LayerListItemEnhance::create(m_nItemUID)) pushLayer(list, true);
}

// Continuing calls onCommit on this window directly, without passing through the checks of
// onCommitClicked again; cancelling has no handler.
void QD_LayerItemEnhance::confirm(const std::string& text)
{
    QD_Message::sharedQD_Message()->showMessage("消耗提示", text.c_str(), "继续", "取消", this,
                                                static_cast<engine::CallFuncOSelector>(&QD_LayerItemEnhance::onCommit),
                                                nullptr);
}

// The refusals come first, in the order top rank, no food, too few coins; only then do the
// questions about a valuable food follow.
void QD_LayerItemEnhance::onCommitClicked(engine::CCObject*, unsigned int)
{
    ItemManager* items = ItemManager::getInstance();
    ItemData* item = items->getItemDataByUID(m_nItemUID);
    if (!item) return;
    ItemTemplete* templ = items->getItemTempleteByID(item->getItemID());
    QD_Message* popups = QD_Message::sharedQD_Message();
    if (templ && templ->getItemType() <= 17 && item->getItemRank() >= kTopRank)
        return popups->showMessage("已经达到最大品阶.");
    ItemData* food = items->getItemDataByUID(m_nFoodUID);
    if (!food) return popups->showMessage("精炼需要吞噬一张相同部位，相同类型的装备卡。");
    if (m_bCoinShort) return popups->showMessage("精炼需要消耗的金币不足。");
    // The first reason that applies is the only one asked about, since continuing goes straight to
    // onCommit. A food at level 5 and rank 2 brings up the level question alone, while one at
    // level 1, rank 0 and worn by nobody is sent without a question.
    if (food->getItemLevel() >= 2) return confirm("训练师,消耗的材料等级大于1级,您是否需要继续?");
    if (food->getItemRank() != 0) return confirm("训练师,消耗的材料品阶大于0级,您是否需要继续?");
    if (food->getItemGerID() != 0) {
        const std::string wearer =
            QD_GerManager::getInstance()->getGerRealName(static_cast<long long>(food->getItemGerID()));
        char text[256];
        std::snprintf(text, sizeof text, "训练师,消耗的材料已经被%s装备,您是否需要继续?", wearer.c_str());
        return confirm(text);
    }
    onCommit();
}

// Reached directly from onCommitClicked or from the confirmation box, so both items are looked up
// afresh and not carried over from the click.
void QD_LayerItemEnhance::onCommit(engine::CCObject*)
{
    ItemManager* items = ItemManager::getInstance();
    ItemData* item = items->getItemDataByUID(m_nItemUID);
    ItemData* food = items->getItemDataByUID(m_nFoodUID);
    // The items may have gone while the box was open: nothing is sent then.
    if (!item || !food) return;
    QD_Message::sharedQD_Message()->showMessage("", 5.0f);
    // The wearers are read at the moment of sending; an id of 0 stands for an item nobody wears,
    // as in the check before the confirmation.
    items->cs_item_up_rank(m_nItemUID, m_nFoodUID, item->getItemGerID(), food->getItemGerID());
}

void QD_LayerItemEnhance::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    if (!reply) return;
    SerBuffer* buf = reply->getData();
    // openReply has to come before the result byte is read, as it takes the message number from
    // the same buffer.
    if (playermsg::openReply(buf) != kRankUpReply) return;
    uint8_t result = 0;
    // Any result other than 1, or a reply too short to hold one, leaves the window and the chosen
    // food as they are.
    if (!buf->ReadUINT8(&result) || result != 1) return;
    // The food has been consumed, so its uid is dropped before dirty() and the next redraw chooses
    // a new default.
    m_nFoodUID = 0;
    dirty();
    QD_Message::sharedQD_Message()->removeALLMessage();
    if (m_pTimelines) m_pTimelines->runAnimationsForSequenceNamed("rankup");
    generalgrowth::playSoundEntry(kRankUpSound);
}

// The keys are the layout's names, which differ from some fields: "m_pTextDetailA1" gives
// m_pDetailA1. An unknown name gives null, and member itself must not be null because strcmp reads
// it.
engine::CCLabelTTF* QD_LayerItemEnhance::getLabel(const char* member) const
{
    const std::pair<const char*, engine::CCLabelTTF*> labels[] = {
        {"m_pItemName1", m_pItemName1},   {"m_pItemName2", m_pItemName2},     {"m_pTextRank1", m_pTextRank1},
        {"m_pTextRank2", m_pTextRank2},   {"m_pTextDetailA1", m_pDetailA1},   {"m_pTextDetailA2", m_pDetailA2},
        {"m_pTextDetailB1", m_pDetailB1}, {"m_pTextDetailB2", m_pDetailB2},   {"m_pTextCostName", m_pCostName},
        {"m_pTextCostCoin", m_pCostCoin}};
    for (const auto& [name, label] : labels)
        if (std::strcmp(name, member) == 0) return label;
    return nullptr;
}

engine::CCNode* QD_LayerItemEnhance::getNode(const char* member) const
{
    const std::pair<const char*, engine::CCNode*> nodes[] = {
        {"m_pCard", m_pCard},           {"m_pExpBar", m_pExpBar},         {"m_pTextDetail1", m_pDetail1},
        {"m_pTextDetail2", m_pDetail2}, {"m_pCostIcon", m_pCostIcon},     {"nodeCover", m_pNodeCover},
        {"m_pTTFMaxRank", m_pMaxRank},  {"m_pNodeCost1", m_pNodeCost1},   {"m_pNodeCost2", m_pNodeCost2}};
    for (const auto& [name, node] : nodes)
        if (std::strcmp(name, member) == 0) return node;
    // Names that are not plain nodes are tried as labels, so this lookup covers both tables.
    return getLabel(member);
}

bool QD_LayerItemEnhance::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base class gets the first chance at a name. After that only names meant for this window
    // are accepted, and the chain stops at the first binding that matches; an unknown name returns
    // false.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    return bindMember(name, "m_pCard", node, m_pCard) || bindMember(name, "m_pItemName1", node, m_pItemName1) ||
           bindMember(name, "m_pItemName2", node, m_pItemName2) || bindNumbered(name, "m_pStar", node, m_pStars) ||
           bindMember(name, "m_pExpBar", node, m_pExpBar) || bindMember(name, "m_pTextRank1", node, m_pTextRank1) ||
           bindMember(name, "m_pTextRank2", node, m_pTextRank2) ||
           bindMember(name, "m_pTextDetailA1", node, m_pDetailA1) ||
           bindMember(name, "m_pTextDetailA2", node, m_pDetailA2) ||
           bindMember(name, "m_pTextDetailB1", node, m_pDetailB1) ||
           bindMember(name, "m_pTextDetailB2", node, m_pDetailB2) ||
           bindMember(name, "m_pTextDetail1", node, m_pDetail1) || bindMember(name, "m_pTextDetail2", node, m_pDetail2) ||
           bindMember(name, "m_pCostIcon", node, m_pCostIcon) ||
           bindMember(name, "m_pTextCostName", node, m_pCostName) ||
           bindMember(name, "m_pTextCostCoin", node, m_pCostCoin) ||
           bindMember(name, "m_pButtonCommit", node, m_pCommit) ||
           bindMember(name, "m_pButtonChangeCost", node, m_pChangeCost) ||
           bindMember(name, "nodeCover", node, m_pNodeCover) || bindMember(name, "m_pTTFMaxRank", node, m_pMaxRank) ||
           bindMember(name, "m_pNodeCost1", node, m_pNodeCost1) || bindMember(name, "m_pNodeCost2", node, m_pNodeCost2);
}

// Matches the handler by the name written in the layout, so renaming the method means changing the
// string and the layout too. Control buttons are resolved separately below, as their handlers also
// take an event number.
engine::CallFuncOSelector QD_LayerItemEnhance::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                             const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerItemEnhance::onCloseClick);
    return nullptr;
}

// Both handlers ignore the event number they receive. A name not listed here yields null, which
// leaves that control without a handler from this window.
engine::ControlSelector QD_LayerItemEnhance::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onChangeCostClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerItemEnhance::onChangeCostClicked);
    if (std::strcmp(name, "onCommitClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerItemEnhance::onCommitClicked);
    return nullptr;
}
