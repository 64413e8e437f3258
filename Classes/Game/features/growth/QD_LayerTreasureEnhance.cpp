/*
 * Runs the window that feeds up to four treasures to another one to raise its rank. Foods come
 * from the pushed list or from the automatic pick, both of which fill m_pFoods; onResetWnd() then
 * shows the expected gain. Sending clears m_bIdle, which blocks another request until the reply
 * sets it again. The reply handler compares the shown rank with the treasure's record and plays
 * one bar stage per rank gained, with changeRank() after each. m_nShownRank and m_nShownExp hold
 * what is on screen, so they may lag behind the record while the stages play.
 */
#include "features/growth/QD_LayerTreasureEnhance.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CCBReader/CCBAnimationManager.h"
#include "Common/DescriptionCommonUnit.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "actions/CCCallFunc.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionProgressTimer.h"
#include "actions/CCSequence.h"
#include "features/growth/QD_NodeItemUnit.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "features/growth/QD_LayerListTreasureEnhance.h"
#include "ui/widgets/NodeText.h"
#include "label_nodes/CCLabelTTF.h"
#include "misc_nodes/CCProgressTimer.h"
#include "particle_nodes/CCParticleSystem.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "ui/widgets/QD_ItemCard.h"
#include "ui/widgets/QD_NodeItem.h"
#include "model/player/detail/Request.h"
#include "sprite_nodes/CCSprite.h"

namespace {

constexpr int kTreasureCardTag = 0;
// Experience each food gives on top of its own. The preview and the automatic pick both add it, so
// a food with 30 experience counts as 40 in each.
constexpr int kFoodBonus = 10;
constexpr int kTreasureFoodStarLimit = 4;

// Ten ranks share one sweep of the bar: rank 0 gives 0, rank 3 about 33.3, rank 9 gives 100, and
// rank 10 starts again at 0.
float barPercent(int rank) { return static_cast<float>(rank % 10) / 9.0f * 100.0f; }

}  // namespace

QD_LayerTreasureEnhance* QD_LayerTreasureEnhance::create(unsigned long long treasureUid)
{
    auto* window = new QD_LayerTreasureEnhance();
    if (!window->init(treasureUid)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

QD_LayerTreasureEnhance::QD_LayerTreasureEnhance() : m_pFoods(engine::CCArray::createWithCapacity(kMaxFoods))
{
    // createWithCapacity() returns an autoreleased array, so the window needs this reference; the
    // choice list uses the same array without retaining it.
    m_pFoods->retain();
    SocketClient::getInstance()->registerResponseObject(
        kRefineReply, static_cast<engine::NodeDataSelector>(&QD_LayerTreasureEnhance::onServerMsgRecv), this);
}

QD_LayerTreasureEnhance::~QD_LayerTreasureEnhance()
{
    // Unregistering keeps a late reply from reaching a destroyed window. The client is fetched
    // only while it is still alive, as the window may outlast it at shutdown.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kRefineReply, this);
    m_pFoods->release();
    releaseMember(m_pRankBar);
    releaseMember(m_pTimelines);
    for (engine::CCNode** node : {&m_pCard})
        releaseMember(*node);
    for (engine::CCLabelTTF** label : {&m_pGerName, &m_pExp, &m_pRank, &m_pTextExp, &m_pTextNextExp})
        releaseMember(*label);
    releaseMember(m_pExpBar);
    releaseMember(m_pCollect);
    releaseMember(m_pUpdateBt);
    releaseMember(m_pLevelUp);
    releaseMember(m_pRankParticle);
    for (int i = 0; i < kMaxFoods; ++i) {
        releaseMember(m_pLines[i]);
        releaseMember(m_pPars[i]);
        releaseMember(m_pItemNames[i]);
        releaseMember(m_pGers[i]);
    }
}

unsigned int QD_LayerTreasureEnhance::threshold(int rank, int star)
{
    // Ranks outside the table give 0 before the narrowing cast, which would turn -1 into 255.
    // onResetWnd() relies on this at rank 0, where the threshold of rank -1 serves as the lower
    // bound.
    if (rank < 0 || rank > kTopRank) return 0;
    return ItemManager::getInstance()->getExpByRank(static_cast<uint8_t>(rank), static_cast<uint8_t>(star));
}

int QD_LayerTreasureEnhance::rankByExp(uint32_t exp, int star)
{
    // The result is the first rank whose threshold lies above exp, so reaching a threshold exactly
    // already counts as the next rank. If ranks 0 to 2 had thresholds 100, 300 and 600, 299 would
    // give rank 1 and 300 rank 2. Experience beyond the whole table stays at kTopRank.
    for (int rank = 0; rank <= kTopRank; ++rank)
        if (threshold(rank, star) > exp) return rank;
    return kTopRank;
}

uint32_t QD_LayerTreasureEnhance::gainedExp(engine::CCArray* foods)
{
    // A 32-bit sum: four foods may pass 65,535 together.
    uint32_t gained = 0;
    for (engine::CCObject* object : *foods) gained += static_cast<ItemData*>(object)->getExp() + kFoodBonus;
    return gained;
}

void QD_LayerTreasureEnhance::restart(engine::CCParticleSystem* particles)
{
    if (particles) particles->resetSystem();
}

bool QD_LayerTreasureEnhance::init(unsigned long long treasureUid)
{
    if (!QD_LayerWindow::init()) return false;
    m_nTreasureUID = treasureUid;
    // The main layout comes first because it binds m_pCard, to which the effect layout is
    // attached. The effect gets z-order 2 and the item card 1, so the effect draws above the card.
    // Timelines are taken from the main layout alone.
    if (engine::CCNode* root = readLayout(kLayout, this, &m_pTimelines)) addChild(root);
    if (engine::CCNode* effect = readLayout(kEffectLayout, this))
        if (m_pCard) m_pCard->addChild(effect, 2);
    // Both particle systems stay quiet after loading until restart() resets them for a rank or
    // experience gain.
    if (m_pLevelUp) m_pLevelUp->stopSystem();
    if (m_pRankParticle) m_pRankParticle->stopSystem();
    // A uid without a treasure makes init() fail, so create() releases the window and returns
    // null.
    if (!ItemManager::getInstance()->getTreasureByUID(treasureUid)) {
        for (engine::CCLabelTTF* name : m_pItemNames) nodetext::setText(name, "");
        nodetext::setText(m_pTextExp, "可获经验：0");
        nodetext::setText(m_pTextNextExp, " ");
        m_nTreasureUID = 0;
        return false;
    }
    for (engine::CCNode* par : m_pPars) nodetext::show(par, false);
    // The layout's bar sprite serves as a template: the progress timer takes over its image,
    // position, anchor and horizontal scale, then replaces it under the same parent. The parent
    // must be used before the sprite is removed, since removal clears it.
    if (m_pExpBar && m_pExpBar->getParent()) {
        m_pRankBar = engine::CCProgressTimer::create(m_pExpBar);
        if (m_pRankBar) {
            m_pRankBar->retain();
            m_pRankBar->setType(engine::kCCProgressTimerTypeBar);
            // Midpoint x 0 with a change rate of 1 in x and 0 in y makes the bar grow from left to
            // right at full height.
            m_pRankBar->setMidpoint(engine::CCPoint(0, 1));
            m_pRankBar->setBarChangeRate(engine::CCPoint(1, 0));
            m_pRankBar->setPosition(m_pExpBar->getPosition());
            m_pRankBar->setAnchorPoint(m_pExpBar->getAnchorPoint());
            m_pRankBar->setScaleX(m_pExpBar->getScaleX());
            m_pExpBar->getParent()->addChild(m_pRankBar);
        }
        m_pExpBar->removeFromParentAndCleanup(true);
    }
    onResetWnd();
    return true;
}

void QD_LayerTreasureEnhance::setButtonsTouchable(bool touchable)
{
    if (m_pUpdateBt) m_pUpdateBt->setEnabled(touchable);
    if (m_pCollect) m_pCollect->setEnabled(touchable);
}

void QD_LayerTreasureEnhance::writeLines(ItemData* treasure, int rank, int preview, bool top)
{
    ItemManager* items = ItemManager::getInstance();
    ItemTemplete* templ = items->getItemTempleteByID(treasure->getItemID());
    // Cleared first, so a treasure without a template, or one with fewer attributes than lines,
    // shows no text of an earlier one.
    for (engine::CCLabelTTF* line : m_pLines) nodetext::setText(line, "");
    if (!templ) return;
    int next = 0;
    char text[256];
    for (const auto& entry : templ->getAtrributeMap()) {
        const int kind = entry.first;
        // Skipped kinds, and kinds without a description row, do not advance next, so the written
        // lines stay packed without gaps.
        if (kind == 1 || kind == 2) continue;
        DescriptionCommonUnit* row = items->getItemAttributeCommon(static_cast<uint16_t>(kind));
        if (!row) continue;
        const std::string name = row->queryValue("Name")->toString();
        const int now = QD_NodeItemUnit::treasureAttribute(kind, rank);
        const int then = QD_NodeItemUnit::treasureAttribute(kind, preview);
        // Kinds 13 and 14 are held in hundredths of a percent: 1250 prints as 12.50%. If the
        // preview rank gives 1300, the line ends in "12.50%->13.00%". With top set, only the value
        // at the given rank is written.
        const bool percent = kind == 13 || kind == 14;
        if (top && percent)
            std::snprintf(text, sizeof text, "%s : %.2f%%", name.c_str(), now / 100.0);
        else if (top)
            std::snprintf(text, sizeof text, "%s : %d", name.c_str(), now);
        else if (percent)
            std::snprintf(text, sizeof text, "%s : %.2f%%->%.2f%%", name.c_str(), now / 100.0, then / 100.0);
        else
            std::snprintf(text, sizeof text, "%s : %d->%d", name.c_str(), now, then);
        // A fifth line and later overwrite the fourth.
        nodetext::setText(m_pLines[std::min(next, kMaxFoods - 1)], text);
        ++next;
    }
}

void QD_LayerTreasureEnhance::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    ItemManager* items = ItemManager::getInstance();
    ItemData* treasure = items->getTreasureByUID(m_nTreasureUID);
    // If the treasure no longer exists, the window keeps what it last showed.
    if (!treasure) return;
    ItemTemplete* templ = items->getItemTempleteByID(treasure->getItemID());
    const int star = templ ? templ->getItemStar() : 0;
    if (m_pGerName) {
        m_pGerName->setString(items->realName(m_nTreasureUID).c_str());
        NSGameHelper::setQualityColor(m_pGerName, star);
        m_pGerName->setVisible(true);
    }
    if (m_pCard) {
        // The former card is removed by its tag before the new one is added, so refreshes do not
        // pile cards up.
        m_pCard->removeChildByTag(kTreasureCardTag, true);
        if (QD_ItemCard* card = QD_ItemCard::create(m_nTreasureUID)) m_pCard->addChild(card, 1, kTreasureCardTag);
        m_pCard->setVisible(true);
    }
    // A refresh brings the shown values level with the record, including any stages of the bar
    // that have not played yet.
    m_nShownExp = treasure->getExp();
    m_nShownRank = treasure->getItemRank();
    if (m_pRankBar) m_pRankBar->setPercentage(barPercent(m_nShownRank));
    for (int i = 0; i < kMaxFoods; ++i) {
        if (m_pGers[i]) m_pGers[i]->removeAllChildrenWithCleanup(true);
        nodetext::setText(m_pItemNames[i], "");
        nodetext::setText(m_pLines[i], "");
    }
    unsigned int slot = 0;
    // Icons follow the order of the food array, one per slot; a slot missing from the layout is
    // passed over but still counted, so later foods keep their places.
    for (engine::CCObject* object : *m_pFoods) {
        auto* food = static_cast<ItemData*>(object);
        if (slot < kMaxFoods && m_pGers[slot])
            if (QD_NodeItem* icon = QD_NodeItem::create(static_cast<unsigned long long>(food->getItemUID())))
                m_pGers[slot]->addChild(icon);
        ++slot;
    }
    const uint32_t gained = gainedExp(m_pFoods);
    const int rank = m_nShownRank;
    char text[128];
    if (rank < kTopRank) {
        // Progress is counted from the threshold of the rank below, so the text covers the current
        // rank alone and not the total experience.
        const unsigned int low = threshold(rank - 1, star);
        const unsigned int high = threshold(rank, star);
        std::snprintf(text, sizeof text, "经验：%u/%u", QD_NodeItemUnit::expGap(m_nShownExp, low),
                      QD_NodeItemUnit::expGap(high, low));
        nodetext::setText(m_pExp, text);
        // The preview adds the foods to the shown experience. With thresholds 100 and 300 for
        // ranks 0 and 1, a treasure at 90 and two foods of 0 experience give 90 + 20 = 110, shown
        // as "+0 -> +1".
        const int preview = std::min(rankByExp(m_nShownExp + gained, star), kTopRank);
        std::snprintf(text, sizeof text, "品阶：+%u -> +%u", rank, preview);
        nodetext::setText(m_pRank, text);
        std::snprintf(text, sizeof text, "可获经验：%u", gained);
        nodetext::setText(m_pTextExp, text);
        std::snprintf(text, sizeof text, "下阶需要:%u", QD_NodeItemUnit::expGap(high, m_nShownExp));
        nodetext::setText(m_pTextNextExp, text);
        nodetext::show(m_pTextNextExp, true);
        writeLines(treasure, rank, preview, false);
        setButtonsTouchable(true);
    } else {
        // At the top rank there is no next threshold: the experience reads as dashes, the text for
        // the next rank is hidden and the lines hold single values.
        nodetext::setText(m_pExp, "经验：--/--");
        std::snprintf(text, sizeof text, "品阶：+%u", rank);
        nodetext::setText(m_pRank, text);
        std::snprintf(text, sizeof text, "可获经验：%u", gained);
        nodetext::setText(m_pTextExp, text);
        nodetext::show(m_pTextNextExp, false);
        writeLines(treasure, rank, rank, true);
    }
}

void QD_LayerTreasureEnhance::resetItemUID(unsigned long long uid)
{
    // Choosing the current treasure again keeps the foods. A different one empties them, because
    // they were picked for the former treasure and the new one may be among them.
    if (uid == m_nTreasureUID) return;
    m_nTreasureUID = uid;
    m_pFoods->removeAllObjects();
    dirty();
}

void QD_LayerTreasureEnhance::onChangeClicked(engine::CCObject*)
{
    // Refused while a request is under way: the reply handler looks the treasure up by
    // m_nTreasureUID, so switching now would apply the result to the wrong one.
    if (!m_bIdle) return;
    if (QD_LayerListTreasureEnhance* list = QD_LayerListTreasureEnhance::create(m_nTreasureUID, nullptr))
        pushLayer(list, true);
}

void QD_LayerTreasureEnhance::onListClick(engine::CCObject*)
{
    // Passing the window's own array puts the list into food mode, and its changes land here
    // directly.
    if (QD_LayerListTreasureEnhance* list = QD_LayerListTreasureEnhance::create(m_nTreasureUID, m_pFoods))
        pushLayer(list, true);
}

void QD_LayerTreasureEnhance::onCloseClicked(engine::CCObject*) { popLayer(true); }

void QD_LayerTreasureEnhance::onCloseControl(engine::CCObject*, unsigned int) { popLayer(true); }

void QD_LayerTreasureEnhance::onUpdateClick(engine::CCObject*, unsigned int)
{
    if (!m_bIdle) return;
    ItemData* treasure = ItemManager::getInstance()->getTreasureByUID(m_nTreasureUID);
    QD_Message* popups = QD_Message::sharedQD_Message();
    if (treasure && treasure->getItemRank() >= kTopRank) return popups->showMessage("已经达到最大品阶.");
    if (m_pFoods->count() == 0) return popups->showMessage("炼化至少需要一张宝物卡。");
    // One food that already has a rank is enough to ask for confirmation, and the question is
    // asked once however many there are. Confirming calls cs_item_eat_rank(); without such a food
    // it is called directly.
    for (engine::CCObject* object : *m_pFoods) {
        if (static_cast<ItemData*>(object)->getItemRank() == 0) continue;
        popups->showMessage(" ", "有炼化过的宝物会被吞噬，请确定是否需要吞噬掉它？", "确定", "取消", this,
                            static_cast<engine::CallFuncOSelector>(&QD_LayerTreasureEnhance::cs_item_eat_rank),
                            nullptr);
        return;
    }
    cs_item_eat_rank();
}

void QD_LayerTreasureEnhance::cs_item_eat_rank(engine::CCObject*)
{
    // Checked again because the confirmation may be answered long after the click, when another
    // request may be running or the foods may be gone.
    if (!m_bIdle || m_pFoods->count() == 0) return;
    m_bIdle = false;
    QD_Message::sharedQD_Message()->showMessage(" ", 60.0f);
    // The foods stay in the array after sending; the reply handler still needs their count and
    // empties it then.
    ItemManager::getInstance()->cs_item_eat(m_nTreasureUID, m_pFoods);
}

void QD_LayerTreasureEnhance::onAutoUpdateClick(engine::CCObject*, unsigned int)
{
    if (!m_bIdle) return;
    ItemData* treasure = ItemManager::getInstance()->getTreasureByUID(m_nTreasureUID);
    QD_Message* popups = QD_Message::sharedQD_Message();
    if (!treasure) return popups->showMessage("请选择需要炼化的宝物.");
    if (m_pFoods->count() >= kMaxFoods) return popups->showMessage("选择宝物", "无法在添加宝物了最多选择4个", "确定");
    if (treasure->getItemRank() >= kTopRank) return popups->showMessage("已经是最高品阶了");
    popups->showMessage("载入中", 600.0f);
    // The pick runs as an action after this handler has returned, with the loading message already
    // up; onAutoComplete() takes that message down.
    runAction(engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&QD_LayerTreasureEnhance::onAutoComplete)));
}

void QD_LayerTreasureEnhance::onAutoComplete()
{
    ItemManager* items = ItemManager::getInstance();
    ItemData* treasure = items->getTreasureByUID(m_nTreasureUID);
    if (treasure) {
        const int star = treasure->getTemplateStar();
        // Experience still missing to reach kTopRank, as rankByExp() moves on once the threshold
        // below the top is met. The signed 64-bit type lets it fall below zero, which is the
        // signal to stop. Foods already chosen are subtracted first.
        long long need = static_cast<long long>(threshold(kTopRank - 1, star)) - treasure->getExp();
        for (engine::CCObject* object : *m_pFoods) {
            need -= static_cast<ItemData*>(object)->getExp() + kFoodBonus;
            if (need < 0) break;
        }
        engine::CCArray* all = items->m_pTreasureArray;
        // Searches from the back of the bag until four foods are chosen or the need is covered.
        // With 25 missing and candidates of 0 experience, each takes off 10, leaving 15, 5 and -5,
        // so three are added.
        for (unsigned int i = all ? all->count() : 0; i > 0 && m_pFoods->count() < kMaxFoods; --i) {
            auto* candidate = static_cast<ItemData*>(all->objectAtIndex(i - 1));
            if (candidate == treasure || candidate->getItemGerID() != 0) continue;
            if (need < 0) break;
            // Treasures with a rank are left out, so the automatic pick does not itself cause the
            // confirmation question. A need of exactly 0 adds nothing more.
            if (m_pFoods->containsObject(candidate) || candidate->getItemRank() != 0 ||
                candidate->getTemplateStar() > kTreasureFoodStarLimit || need <= 0)
                continue;
            m_pFoods->addObject(candidate);
            need -= candidate->getExp() + kFoodBonus;
        }
    }
    // The loading message must go before the next one is shown, or this call would remove both.
    // Foods picked by hand count as well, so the message below appears only if the array is still
    // empty.
    QD_Message::sharedQD_Message()->removeALLMessage();
    if (m_pFoods->count() > 0)
        dirty();
    else
        QD_Message::sharedQD_Message()->showMessage("没有未升阶宝物");
}

void QD_LayerTreasureEnhance::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    if (!reply) return;
    SerBuffer* buf = reply->getData();
    if (playermsg::openReply(buf) != kRefineReply) return;
    // Any refinement reply frees the window, even one that reports failure. In that case the foods
    // stay chosen for another try.
    m_bIdle = true;
    uint8_t result = 0;
    if (!buf->ReadUINT8(&result) || result != 1) return;
    ItemData* treasure = ItemManager::getInstance()->getTreasureByUID(m_nTreasureUID);
    QD_Message::sharedQD_Message()->removeALLMessage();
    if (!treasure) return;
    const int star = treasure->getTemplateStar();
    // Rank and experience are read from the record, not from the reply, so the record must already
    // be updated when this handler runs.
    const int newRank = treasure->getItemRank();
    m_nNextThreshold = threshold(newRank, star);
    for (int i = 0; i < kMaxFoods; ++i) {
        nodetext::show(m_pPars[i], false);
        if (m_pGers[i]) m_pGers[i]->removeAllChildrenWithCleanup(true);
        nodetext::setText(m_pItemNames[i], "");
    }
    // As many effects are shown as foods were eaten, which is why the array may be emptied only at
    // the end.
    const unsigned int eaten = std::min<unsigned int>(m_pFoods->count(), kMaxFoods);
    for (unsigned int i = 0; i < eaten; ++i) nodetext::show(m_pPars[i], true);
    if (m_pTimelines) m_pTimelines->runAnimationsForSequenceNamed("par1");
    if (m_nShownRank < newRank) {
        engine::CCArray* stages = engine::CCArray::create();
        // Each rank gained adds a bar stage followed by a changeRank() call. From rank 3 to 5 the
        // bar runs from 33.3 to 44.4, then from 44.4 to 55.6, with a call after each.
        for (int r = m_nShownRank + 1; r <= newRank; ++r) {
            stages->addObject(engine::CCProgressFromTo::create(kStageSeconds, barPercent(r - 1), barPercent(r)));
            stages->addObject(
                engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&QD_LayerTreasureEnhance::changeRank)));
        }
        if (m_pRankBar)
            m_pRankBar->runAction(engine::CCSequence::create(stages));
        else
            for (int r = m_nShownRank; r < newRank; ++r) changeRank();
        m_nShownExp = treasure->getExp();
    } else {
        // The rank did not change, so no stage plays; the experience is taken over at once and
        // just the one particle effect runs.
        m_nShownRank = newRank;
        m_nShownExp = treasure->getExp();
        restart(m_pLevelUp);
        dirty();
    }
    char text[64];
    std::snprintf(text, sizeof text, "下阶需要经验：%u",
                  QD_NodeItemUnit::expGap(m_nNextThreshold, m_nShownExp));
    nodetext::setText(m_pTextNextExp, text);
    nodetext::setText(m_pTextExp, "可获取经验：0");
    m_pFoods->removeAllObjects();
}

void QD_LayerTreasureEnhance::changeRank()
{
    ++m_nShownRank;
    ItemData* treasure = ItemManager::getInstance()->getTreasureByUID(m_nTreasureUID);
    // A treasure that has vanished counts as having arrived, which leads to the closing branch
    // below.
    const int recordRank = treasure ? treasure->getItemRank() : m_nShownRank;
    // Ranks in between update the texts and effects directly from the shown rank. A full refresh
    // here would jump to the record's rank and spoil the remaining stages.
    if (treasure && m_nShownRank < recordRank) {
        char text[64];
        std::snprintf(text, sizeof text, "品阶：+%u", m_nShownRank);
        nodetext::setText(m_pRank, text);
        restart(m_pLevelUp);
        restart(m_pRankParticle);
        writeLines(treasure, m_nShownRank, m_nShownRank, true);
        setButtonsTouchable(m_nShownRank < kTopRank);
        return;
    }
    // The last stage takes the record's rank, which also corrects a count that ran past it, and
    // leaves the rest of the display to the refresh.
    m_nShownRank = recordRank;
    restart(m_pLevelUp);
    restart(m_pRankParticle);
    dirty();
}

engine::CCLabelTTF* QD_LayerTreasureEnhance::getLabel(const char* member) const
{
    const std::pair<const char*, engine::CCLabelTTF*> labels[] = {
        {"m_pGerName", m_pGerName}, {"m_pExp", m_pExp},           {"m_pRank", m_pRank},
        {"m_pTextExp", m_pTextExp}, {"m_pTextNextExp", m_pTextNextExp}};
    // Compares by content, so the name may come from any string; it must not be null. An unknown
    // name gives null.
    for (const auto& [name, label] : labels)
        if (std::strcmp(name, member) == 0) return label;
    return nullptr;
}

bool QD_LayerTreasureEnhance::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                        engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    // The chain stops at the first binding that accepts the name. "parLevelUp" is tried by its
    // full name before the numbered names that start with "par".
    return bindMember(name, "m_pCard", node, m_pCard) || bindMember(name, "m_pGerName", node, m_pGerName) ||
           bindMember(name, "m_pExp", node, m_pExp) || bindMember(name, "m_pRank", node, m_pRank) ||
           bindMember(name, "m_pTextExp", node, m_pTextExp) ||
           bindMember(name, "m_pTextNextExp", node, m_pTextNextExp) ||
           bindMember(name, "m_pExpBar", node, m_pExpBar) || bindMember(name, "m_pCollect", node, m_pCollect) ||
           bindMember(name, "m_pUpdateBt", node, m_pUpdateBt) || bindMember(name, "parLevelUp", node, m_pLevelUp) ||
           bindMember(name, "m_pRankParticle", node, m_pRankParticle) ||
           bindNumbered(name, "m_pDiscrible", node, m_pLines) || bindNumbered(name, "par", node, m_pPars) ||
           bindNumbered(name, "m_pItemName", node, m_pItemNames) || bindNumbered(name, "m_pGer", node, m_pGers);
}

engine::CallFuncOSelector QD_LayerTreasureEnhance::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                  const char* name)
{
    if (target != this || !name) return nullptr;
    // The layout's name differs from the method's here: "onChangeGer" leads to onChangeClicked().
    if (std::strcmp(name, "onChangeGer") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerTreasureEnhance::onChangeClicked);
    if (std::strcmp(name, "onListClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerTreasureEnhance::onListClick);
    if (std::strcmp(name, "onCloseClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerTreasureEnhance::onCloseClicked);
    return nullptr;
}

engine::ControlSelector QD_LayerTreasureEnhance::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                              const char* name)
{
    if (target != this || !name) return nullptr;
    // Close buttons come in two kinds: "onCloseClick" is a control event and "onCloseClicked" a
    // menu item, resolved above. Both end in popLayer(true), but their handlers have different
    // signatures and cannot be swapped.
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerTreasureEnhance::onCloseControl);
    if (std::strcmp(name, "onUpdateClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerTreasureEnhance::onUpdateClick);
    if (std::strcmp(name, "onAutoUpdateClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerTreasureEnhance::onAutoUpdateClick);
    return nullptr;
}
