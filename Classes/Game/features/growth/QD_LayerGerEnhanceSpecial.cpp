/*
 * Shows one owned general at the point where it changes form, with its present and next card, its
 * stats before and after, and up to four costs, and sends the step when the player confirms it.
 * init checks the general, reads the layout, which binds the node members, and works out the two
 * bands; onResetWnd then fills the nodes from them and can be run again at any time. The cost
 * covers drawn by that refresh are also what performStep reads to refuse a step the player cannot
 * pay. A successful reply starts the timeline, and only its end moves the bands on and redraws, so
 * the old form stays on show while the effect plays.
 */
#include "features/growth/QD_LayerGerEnhanceSpecial.h"

#include <cstdio>
#include <cstring>

#include "CCBReader/CCBAnimationManager.h"
#include "CCDirector.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "model/growth/GeneralGrowthRules.h"
#include "features/growth/GrowthTimeline.h"
#include "features/growth/JN_LayerGerRestore.h"
#include "features/growth/QD_LayerGerEnhance.h"
#include "ui/widgets/NodeText.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/base/JN_RoleSoundSystem.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "features/player/JN_LayerItemDetail.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_GerQualityCostSpecialTemplete.h"
#include "model/player/QD_GerQualityCostSpecialTempleteValue.h"
#include "ui/widgets/QD_NodeGerCard.h"
#include "ui/widgets/QD_NodeItem.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "sprite_nodes/CCSprite.h"

namespace {

// The plain rank-up window refreshes on this same reply id.
constexpr uint16_t kSpecialRankUpReply = 10425;
constexpr unsigned short kCoin = 20007;
constexpr unsigned short kReputation = 20006;
constexpr unsigned short kGold = 20008;
constexpr int kGodVoice = 19;
constexpr int kSaintVoice = 20;
const engine::ccColor3B kSpecialShort{195, 200, 206};
const engine::ccColor3B kSpecialEnough{0, 246, 142};

// Callers rely on two properties of the band: band * 10 - 10 is the rank its card is drawn with,
// and the band after it is the next form.
int bandOf(int rank) { return NSGameHelper::getShapeTypeByRank(rank); }

/// The first cost row of that id, or null.
QD_GerQualityCostSpecialTemplete* costRow(unsigned short id)
{
    engine::CCArray* rows = QD_GerManager::getInstance()->getGodCostArray();
    // The array is tested in the loop condition, so a missing cost table gives null just like an
    // id that has no row.
    for (unsigned int i = 0; rows && i < rows->count(); ++i) {
        auto* row = static_cast<QD_GerQualityCostSpecialTemplete*>(rows->objectAtIndex(i));
        if (row->getCostID() == id) return row;
    }
    return nullptr;
}

// Coin, reputation and gold are read from the role; any other id is taken as an item and counted
// in the bag. This lets onResetWnd treat the cost values alike, whatever they are paid in.
long long held(unsigned short id)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    if (id == kCoin) return role->getCoin();
    if (id == kReputation) return role->getReputation();
    if (id == kGold) return role->getGold();
    return ItemManager::getInstance()->getItemEntityCount(id);
}

}  // namespace

// The constructor has already registered the reply handler when init runs, so a refused screen
// must be released here: its destructor takes the registration back.
QD_LayerGerEnhanceSpecial* QD_LayerGerEnhanceSpecial::create(unsigned long long uid)
{
    auto* screen = new QD_LayerGerEnhanceSpecial();
    if (!screen->init(uid)) {
        screen->release();
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

QD_LayerGerEnhanceSpecial::QD_LayerGerEnhanceSpecial()
{
    SocketClient::getInstance()->registerResponseObject(
        kSpecialRankUpReply, static_cast<engine::NodeDataSelector>(&QD_LayerGerEnhanceSpecial::onServerMsgRecv), this);
}

QD_LayerGerEnhanceSpecial::~QD_LayerGerEnhanceSpecial()
{
    // The handler was registered with a bare pointer to this screen, so it has to go before the
    // object does. The client is asked for only while it is still alive, because the screen may be
    // destroyed after it.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kSpecialRankUpReply, this);
    // playTimeline was given this screen as its target, so the timeline is forgotten while the
    // pointer is still valid, before the screen's own reference is released.
    generalgrowth::forgetTimeline(m_pTimelines);
    if (m_pTimelines) m_pTimelines->release();
    releaseMember(m_pCard);
    releaseMember(m_pNewCard);
    releaseMember(m_pGerName);
    releaseMember(m_pGerNextName);
    // The loop variable is a reference to the array element itself, so releaseMember works on the
    // member and not on a copy of the pointer.
    for (auto*& star : m_pStars) releaseMember(star);
    releaseMember(m_pExpBar);
    releaseMember(m_pTextLevel);
    releaseMember(m_pTextAttack);
    releaseMember(m_pTextLife);
    for (int k = 0; k < kSlots; ++k) {
        releaseMember(m_pCostIcon[k]);
        releaseMember(m_pTextCostName[k]);
        releaseMember(nodeCover[k]);
        releaseMember(NodeCost[k]);
    }
    releaseMember(m_pNodeRank);
    releaseMember(m_pNodeRankMaxTip);
    releaseMember(m_pNodeGod);
    releaseMember(m_pNodeSaint);
    releaseMember(m_pNodeEff);
}

bool QD_LayerGerEnhanceSpecial::init(unsigned long long uid)
{
    if (!QD_LayerWindow::init()) return false;
    // No opener passes a general the player no longer owns: such a screen is refused.
    GerData* ger = QD_GerManager::getInstance()->getGerDataByUID(uid);
    if (!ger) return false;
    m_nUID = uid;
    // Reading the layout calls back into onAssignCCBMemberVariable and the two resolvers below, so
    // the node members are bound once this returns. Nothing before it may use them.
    engine::CCNode* root = readLayout(kLayout, this, &m_pTimelines);
    if (!root) return false;
    addChild(root);
    m_pLayoutRoot = root;
    const int rank = ger->getGerQuallity();
    m_nBand = bandOf(rank);
    // Only the last rank of a band leads into the next one. Rank 9 gives 9 % 10 == 9 and so the
    // band after the current one; rank 12 gives 2 and both bands stay equal.
    m_nTargetBand = rank % 10 == 9 ? m_nBand + 1 : m_nBand;
    nodetext::show(m_pNodeEff, false);
    // Needs the uid, the bound nodes and both bands, so it comes last.
    onResetWnd();
    return true;
}

void QD_LayerGerEnhanceSpecial::onEnter()
{
    QD_LayerWindow::onEnter();
    // The voice announces the step ahead, so it goes by the band the general is in now: the first
    // band plays the god voice, the second the saint voice, and others stay silent.
    if (m_nBand == 1) JN_RoleSoundSystem::getInstance()->playRoleSound(kGodVoice);
    else if (m_nBand == 2) JN_RoleSoundSystem::getInstance()->playRoleSound(kSaintVoice);
}

void QD_LayerGerEnhanceSpecial::onExit()
{
    // Leaving the stage also ends the interest in the timeline, so the end callback is not left
    // aimed at a screen that is no longer shown.
    generalgrowth::forgetTimeline(m_pTimelines);
    QD_LayerWindow::onExit();
}

// Redraws everything from the stores and has three outcomes. Uid 0 blanks the screen, a uid the
// store no longer knows is set to 0 so that the refresh requested by dirty() does the blanking,
// and an owned general is drawn in full. The layout may lack any node, hence the null checks
// throughout.
void QD_LayerGerEnhanceSpecial::onResetWnd()
{
    QD_GerManager* gers = QD_GerManager::getInstance();
    if (m_nUID == 0) {
        if (m_pGerName) m_pGerName->setString("");
        nodetext::show(m_pGerName, false);
        for (engine::CCSprite* star : m_pStars) nodetext::show(star, false);
        nodetext::show(m_pExpBar, false);
        for (engine::CCLabelTTF* label : {m_pTextLevel, m_pTextAttack, m_pTextLife})
            if (label) label->setString("");
        clearCostSlots();
        nodetext::show(m_pNodeRank, true);
        nodetext::show(m_pNodeRankMaxTip, false);
        nodetext::show(m_pNodeGod, false);
        nodetext::show(m_pNodeSaint, false);
        return;
    }
    GerData* ger = gers->getGerDataByUID(m_nUID);
    if (!ger) {
        m_nUID = 0;
        dirty();
        return;
    }
    GerTemplete* templete = gers->getGerTempleteByID(ger->getGerTypeID());
    // Without a template the general is still drawn, with no stars, blank names and base stats of
    // 0.
    const int star = templete ? templete->getGerStar() : 0;
    const int rank = ger->getGerQuallity();
    const int level = ger->getGerLevel();
    const short type = static_cast<short>(ger->getGerTypeID());
    if (m_pGerName) {
        NSGameHelper::setColorByStar(m_pGerName, star);
        m_pGerName->setString(templete ? templete->getGerName(static_cast<unsigned short>(m_nBand)) : " ");
        m_pGerName->setVisible(true);
        // The next name copies the colour from the current one, so this must follow
        // setColorByStar.
        if (m_pGerNextName) m_pGerNextName->setColor(m_pGerName->getColor());
    }
    char text[96];
    if (m_pTextLevel) {
        // The step changes the rank and not the level, so both sides of the arrow show the same
        // number.
        std::snprintf(text, sizeof text, "等级:%d->%d", level, level);
        m_pTextLevel->setString(text);
    }
    // Four stars show sprites 0 to 3 and hide 4 to 6, so sprites left from an earlier refresh are
    // corrected too.
    for (int k = 0; k < kStars; ++k) nodetext::show(m_pStars[k], k < star);
    if (m_nTargetBand > 0) {
        if (m_pGerNextName) {
            m_pGerNextName->setString(templete ? templete->getGerName(static_cast<unsigned short>(m_nTargetBand)) : " ");
            m_pGerNextName->setVisible(true);
        }
        if (m_pNewCard) {
            m_pNewCard->removeAllChildrenWithCleanup(true);
            // A card is drawn at the first rank of its band: band 2 gives 2 * 10 - 10 = 10 and
            // band 3 gives 20. The old card is removed first, or each refresh would stack another
            // one on top.
            if (QD_NodeGerCard* card = QD_NodeGerCard::create(type, m_nTargetBand * 10 - 10)) m_pNewCard->addChild(card);
            m_pNewCard->setVisible(true);
        }
    }
    // These four conditions split the ranks between them, so one node shows at a time: 9 the god
    // step, 19 the saint step, the maximum the tip, and a rank such as 12 the plain rank node.
    nodetext::show(m_pNodeGod, rank == 9);
    nodetext::show(m_pNodeSaint, rank == 19);
    nodetext::show(m_pNodeRankMaxTip, rank >= generalgrowth::kMaxRank);
    nodetext::show(m_pNodeRank, rank != 9 && rank != 19 && rank < generalgrowth::kMaxRank);
    if (m_pCard) {
        m_pCard->removeAllChildrenWithCleanup(true);
        // The card follows m_nBand and not the rank just read. The band is set only in init and
        // OnAnimationOver, so a refresh during the success timeline keeps the old form here.
        if (QD_NodeGerCard* card = QD_NodeGerCard::create(type, m_nBand * 10 - 10)) m_pCard->addChild(card);
        m_pCard->setVisible(true);
    }
    if (m_pExpBar) {
        m_pExpBar->setVisible(true);
        engine::CCRect rect = m_pExpBar->getTextureRect();
        // The bar is cropped to the progress inside the band. With a step of 20, rank 14 gives 20
        // * 4 = 80, rank 9 the full nine steps and rank 10 an empty bar.
        rect.size.width = static_cast<float>(m_nBarStep * (rank % 10));
        m_pExpBar->setTextureRect(rect);
    }
    // At the maximum the new rank equals the old one, so the attack and life lines show the same
    // value twice instead of a gain that cannot be had.
    const int newRank = rank >= generalgrowth::kMaxRank ? generalgrowth::kMaxRank : rank + 1;
    const int attack = templete ? static_cast<int>(templete->getGerAttack()) : 0;
    const int hp = templete ? static_cast<int>(templete->getGerHpMax()) : 0;
    if (m_pTextAttack) {
        std::snprintf(text, sizeof text, "攻击：%d->%d", QD_GerManager::calGerAttack(attack, level, rank),
                      QD_GerManager::calGerAttack(attack, level, newRank));
        m_pTextAttack->setString(text);
    }
    if (m_pTextLife) {
        std::snprintf(text, sizeof text, "生命：%d->%d", QD_GerManager::calGerHP(hp, level, rank),
                      QD_GerManager::calGerHP(hp, level, newRank));
        m_pTextLife->setString(text);
    }
    // A cost exists only at the two step ranks. Any other rank, or a general without a template,
    // looks up id 0.
    const unsigned short costId = !templete ? 0 : rank == 9 ? templete->getRankGodID() : rank == 19 ? templete->getRankSaintID() : 0;
    QD_GerQualityCostSpecialTemplete* row = costRow(costId);
    // Past a step (or for a kind without a cost row) nothing is due: the slots
    // must not keep the counts of the purse before the step was paid.
    clearCostSlots();
    if (!row) return;
    engine::CCArray* items = row->getValueArray();
    ItemManager* bag = ItemManager::getInstance();
    // Bounded by both the row and the slots: a row with two values leaves slots 2 and 3 as
    // clearCostSlots left them, and values past the fourth are not drawn.
    for (unsigned int k = 0; k < items->count() && k < static_cast<unsigned int>(kSlots); ++k) {
        auto* item = static_cast<QD_GerQualityCostSpecialTempleteValue*>(items->objectAtIndex(k));
        const unsigned short id = item->getItemTypeID();
        if (m_pCostIcon[k]) {
            m_pCostIcon[k]->removeAllChildrenWithCleanup(true);
            // The tag is how showDetail finds this icon again when the slot is tapped.
            if (QD_NodeItem* icon = QD_NodeItem::create(id)) m_pCostIcon[k]->addChild(icon, 0, kIconTag);
            m_pCostIcon[k]->setVisible(true);
        }
        const long long have = held(id);
        const long long need = item->getNum();
        // The cover is more than decoration, since performStep treats a visible one as a missing
        // cost. Holding exactly the amount is enough: 5 of 5 stays uncovered, 4 of 5 is covered.
        nodetext::show(nodeCover[k], have < need);
        if (m_pTextCostName[k]) {
            std::snprintf(text, sizeof text, "%s* %lld/%lld", bag->getItemNameByTid(id).c_str(), have, need);
            m_pTextCostName[k]->setString(text);
            m_pTextCostName[k]->setColor(have < need ? kSpecialShort : kSpecialEnough);
        }
    }
}

// Touches only what a slot contains. The NodeCost containers keep their visibility, which
// OnAnimationOver changes once no further step is left.
void QD_LayerGerEnhanceSpecial::clearCostSlots()
{
    for (int k = 0; k < kSlots; ++k) {
        nodetext::show(m_pCostIcon[k], false);
        if (m_pCostIcon[k]) m_pCostIcon[k]->removeAllChildrenWithCleanup(true);
        if (m_pTextCostName[k]) m_pTextCostName[k]->setString("");
        nodetext::show(nodeCover[k], false);
    }
}

// Shared by both step buttons. It judges the costs by the covers from the last refresh instead of
// counting the purse again, so a change in what the player holds matters here only after
// onResetWnd has run.
void QD_LayerGerEnhanceSpecial::performStep()
{
    for (engine::CCNode* cover : nodeCover) {
        if (cover && cover->isVisible()) {
            QD_Message::sharedQD_Message()->showMessage("材料不足。");
            return;
        }
    }
    // The general may have left the store since the screen was drawn; then nothing is sent and no
    // wait is started.
    if (!QD_GerManager::getInstance()->getGerDataByUID(m_nUID)) return;
    QD_Message::sharedQD_Message()->showMessage("", kWaitSeconds);
    // Food uid 0 marks a step that uses up no other general.
    QD_GerManager::getInstance()->cs_ger_up_rank(m_nUID, 0);
}

// God and saint send the same request, which names only the general and not the kind of step.
void QD_LayerGerEnhanceSpecial::onGodClicked(engine::CCObject*, unsigned int) { performStep(); }

void QD_LayerGerEnhanceSpecial::onSaintClicked(engine::CCObject*, unsigned int) { performStep(); }

// Acts on success alone: a reply with another id, one too short to hold the result byte, or a
// result other than 1 leaves the screen as it is. On success the numbers are refreshed through
// dirty() while the effect plays, and the forms wait for OnAnimationOver.
void QD_LayerGerEnhanceSpecial::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    if (!reply || playermsg::openReply(reply->getData()) != kSpecialRankUpReply) return;
    uint8_t result = 0;
    playermsg::WireReader reader(reply->getData());
    if (!reader.u8(result) || result != 1) return;
    dirty();
    nodetext::show(m_pNodeEff, true);
    generalgrowth::playTimeline(m_pTimelines, kTimeline, this, this,
                                static_cast<engine::CallFuncSelector>(&QD_LayerGerEnhanceSpecial::OnAnimationOver));
}

// Brings the screen to its state after the step. Unlike init it sets the target to the current
// band, so both cards and both names show the form just reached. If the general is gone the bands
// are kept and onResetWnd deals with the missing uid.
void QD_LayerGerEnhanceSpecial::OnAnimationOver()
{
    generalgrowth::forgetTimeline(m_pTimelines);
    nodetext::show(m_pNodeEff, false);
    if (GerData* ger = QD_GerManager::getInstance()->getGerDataByUID(m_nUID)) {
        m_nBand = bandOf(ger->getGerQuallity());
        m_nTargetBand = m_nBand;
    }
    onResetWnd();
    // From the third band on there is no further step to pay for, so the slot containers go too.
    // The refresh does not touch them, so they stay hidden through later ones.
    if (m_nBand >= 3)
        for (engine::CCNode* slot : NodeCost) nodetext::show(slot, false);
}

// Does nothing for a slot number out of range or a slot without an icon, which is the case after
// clearCostSlots.
void QD_LayerGerEnhanceSpecial::showDetail(int slot)
{
    engine::CCNode* holder = slot >= 0 && slot < kSlots ? m_pCostIcon[slot] : nullptr;
    auto* icon = holder ? dynamic_cast<QD_NodeItem*>(holder->getChildByTag(kIconTag)) : nullptr;
    if (!icon) return;
    engine::CCScene* running = engine::CCDirector::sharedDirector()->getRunningScene();
    if (!running) return;
    // The detail goes straight onto the running scene and not into the window stack, so closing
    // this screen with popLayer does not concern it.
    if (JN_LayerItemDetail* detail = QD_LayerItemDetail::createByType(icon->getItemType())) running->addChild(detail, 4);
}

// The menu selector passes only the sender, so each slot has a handler of its own that supplies
// the index.
void QD_LayerGerEnhanceSpecial::on0DetailClick(engine::CCObject*) { showDetail(0); }
void QD_LayerGerEnhanceSpecial::on1DetailClick(engine::CCObject*) { showDetail(1); }
void QD_LayerGerEnhanceSpecial::on2DetailClick(engine::CCObject*) { showDetail(2); }
void QD_LayerGerEnhanceSpecial::on3DetailClick(engine::CCObject*) { showDetail(3); }

void QD_LayerGerEnhanceSpecial::onRankClicked(engine::CCObject*, unsigned int)
{
    // Entry 0 tells the rank-up window that it was opened from here. It replaces this screen
    // instead of covering it; if it cannot be created, this screen stays.
    if (QD_LayerGerEnhance* window = QD_LayerGerEnhance::create(0, m_nUID)) replaceLayer(window, false);
}

void QD_LayerGerEnhanceSpecial::onGerRestoreClicked(engine::CCObject*, unsigned int)
{
    if (JN_LayerGerRestore* restore = JN_LayerGerRestore::create(m_nUID)) {
        pushLayer(restore, false);
        // Only the layout root is hidden, not the screen itself, and it is tied to the restore
        // window just pushed.
        hideWhileOverlaid(m_pLayoutRoot, restore);
    }
}

void QD_LayerGerEnhanceSpecial::onCloseClicked(engine::CCObject*) { popLayer(true); }

// Called for each named node while init reads the layout. The strings must match the names in the
// layout exactly, including the odd spelling of NodeCost. The chain stops at the first match, and
// false reports a name this screen does not know.
bool QD_LayerGerEnhanceSpecial::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                          engine::CCNode* node)
{
    if (target != this || !name) return false;
    if (bindMember(name, "m_pExpBar", node, m_pExpBar)) {
        // The step is taken at binding time because setTextureRect later changes the sprite's
        // content size. The division is cut to a whole number: a width of 100 gives 11, so a full
        // bar is 99 wide.
        m_nBarStep = static_cast<int>(m_pExpBar->getContentSize().width / 9);
        return true;
    }
    return bindMember(name, "m_pCard", node, m_pCard) || bindMember(name, "m_pNewCard", node, m_pNewCard) ||
           bindMember(name, "m_pGerName", node, m_pGerName) ||
           bindMember(name, "m_pGerNextName", node, m_pGerNextName) || bindNumbered(name, "m_pStar", node, m_pStars) ||
           bindMember(name, "m_pTextLevel", node, m_pTextLevel) ||
           bindMember(name, "m_pTextAttack", node, m_pTextAttack) || bindMember(name, "m_pTextLife", node, m_pTextLife) ||
           bindNumbered(name, "m_pCostIcon", node, m_pCostIcon) ||
           bindNumbered(name, "m_pTextCostName", node, m_pTextCostName) ||
           bindNumbered(name, "nodeCover", node, nodeCover) || bindNumbered(name, "NodeCost", node, NodeCost) ||
           bindMember(name, "m_pNodeRank", node, m_pNodeRank) ||
           bindMember(name, "m_pNodeRankMaxTip", node, m_pNodeRankMaxTip) ||
           bindMember(name, "m_pNodeGod", node, m_pNodeGod) || bindMember(name, "m_pNodeSaint", node, m_pNodeSaint) ||
           bindMember(name, "m_pNodeEff", node, m_pNodeEff);
}

// Resolves the menu item handlers, which take only a sender. A new one needs a line in this table,
// or the layout's name for it resolves to null.
engine::CallFuncOSelector QD_LayerGerEnhanceSpecial::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                    const char* name)
{
    if (target != this || !name) return nullptr;
    struct Entry {
        const char* name;
        engine::CallFuncOSelector selector;
    };
    static const Entry entries[] = {
        {"onCloseClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerGerEnhanceSpecial::onCloseClicked)},
        {"on0DetailClick", static_cast<engine::CallFuncOSelector>(&QD_LayerGerEnhanceSpecial::on0DetailClick)},
        {"on1DetailClick", static_cast<engine::CallFuncOSelector>(&QD_LayerGerEnhanceSpecial::on1DetailClick)},
        {"on2DetailClick", static_cast<engine::CallFuncOSelector>(&QD_LayerGerEnhanceSpecial::on2DetailClick)},
        {"on3DetailClick", static_cast<engine::CallFuncOSelector>(&QD_LayerGerEnhanceSpecial::on3DetailClick)},
    };
    for (const Entry& e : entries)
        if (std::strcmp(name, e.name) == 0) return e.selector;
    return nullptr;
}

// The same lookup for control buttons, whose handlers also take the event. The tables are separate
// because the selector types differ, so a handler belongs in the one that matches its signature.
engine::ControlSelector QD_LayerGerEnhanceSpecial::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                                 const char* name)
{
    if (target != this || !name) return nullptr;
    struct Entry {
        const char* name;
        engine::ControlSelector selector;
    };
    static const Entry entries[] = {
        {"onRankClicked", static_cast<engine::ControlSelector>(&QD_LayerGerEnhanceSpecial::onRankClicked)},
        {"onGodClicked", static_cast<engine::ControlSelector>(&QD_LayerGerEnhanceSpecial::onGodClicked)},
        {"onSaintClicked", static_cast<engine::ControlSelector>(&QD_LayerGerEnhanceSpecial::onSaintClicked)},
        {"onGerRestoreClicked", static_cast<engine::ControlSelector>(&QD_LayerGerEnhanceSpecial::onGerRestoreClicked)},
    };
    for (const Entry& e : entries)
        if (std::strcmp(name, e.name) == 0) return e.selector;
    return nullptr;
}
