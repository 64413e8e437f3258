/*
 * Builds one dungeon row from a layout and the dungeon it retains, and turns its buttons into
 * fights and sweeps. Creation fills in drops, boss icon and rewards once; onResetWnd then sets
 * what can change and may run again. The exploration side is asked first, through
 * resetExplorationRow and forwardBattleToEncounterList, and when it answers false the campaign
 * display or the enclosing chapter window takes over. Lock state and best score are read from the
 * dungeon, so they must be set before the row is built or refreshed.
 */
#include "features/campaign/QD_NodeDungeonUnit.h"

#include <cstdio>
#include <cstring>

#include "features/campaign/JN_LayerChapterWnd.h"
#include "model/campaign/QD_DungeonData.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCArray.h"
#include "ui/nav/CCFunctionInterface.h"
#include "ui/frame/JN_LayerShielding.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemSprite.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_GerManager.h"
#include "ui/widgets/QD_NodeGer.h"
#include "ui/widgets/QD_NodeItem.h"
#include "model/player/QD_RoleData.h"
#include "features/shop/JN_RechargeSystem.h"
#include "sprite_nodes/CCSprite.h"
#include "model/player/QD_TeamData.h"

namespace {
constexpr float kDropIconScale = 0.4f;
constexpr float kBossIconScale = 0.6f;
/// VIP level from which a role out of energy purchases gets the toast only.
constexpr int kDungeonTopVipLevel = 15;

// A null label is skipped, since a layout may lack it. The buffer holds the longest 64-bit value,
// 20 characters with its sign, plus the terminator.
void setDungeonNumber(engine::CCLabelTTF* label, long long value)
{
    if (!label) return;
    char text[24];
    std::snprintf(text, sizeof text, "%lld", value);
    label->setString(text);
}

/// The nearest ancestor of `node` of class T, or null.
template <typename T>
T* nearestAncestor(engine::CCNode* node)
{
    // The search starts at the parent, so a node of class T does not find itself.
    for (engine::CCNode* up = node ? node->getParent() : nullptr; up; up = up->getParent())
        if (auto* found = dynamic_cast<T*>(up)) return found;
    return nullptr;
}
}  // namespace

QD_NodeDungeonUnit* QD_NodeDungeonUnit::create(QD_DungeonData* dungeon, uint8_t type, bool showTutorial)
{
    auto* row = new QD_NodeDungeonUnit();
    // The fields are set before init because loading the layout already reads them: the type picks
    // the layout, the dungeon and the tutorial flag decide about the anchors. A null dungeon is
    // allowed and gives a bare row, from which the encounter list takes its cell size.
    if (dungeon) dungeon->retain();
    row->m_pDungeon = dungeon;
    row->m_nType = type;
    row->m_bShowTutorial = showTutorial;
    if (!row->init()) {
        // The destructor gives back the reference to the dungeon taken above, so this path needs
        // no release of its own.
        row->release();
        return nullptr;
    }
    row->autorelease();
    return row;
}

QD_NodeDungeonUnit::~QD_NodeDungeonUnit()
{
    releaseMember(m_pDungeon);
    releaseMember(level_name);
    releaseMember(lefttimes);
    releaseMember(costEnergy);
    for (auto*& star : m_pStars) releaseMember(star);
    releaseMember(sprite_back);
    releaseMember(m_pPass);
    releaseMember(m_pItem0);
    releaseMember(m_pItem1);
    releaseMember(m_pItem0Name);
    releaseMember(m_pItem1Name);
    releaseMember(m_pNodeGer);
    releaseMember(m_MenuItem);
    releaseMember(m_pExp);
    releaseMember(m_pMoney);
    releaseMember(m_pNodeButton);
    // The battle-warn timeline starts as its layout is read and loops through
    // the action manager, which holds its nodes; a row that never stood on
    // the stage was never cleaned up, so the loop is stopped here.
    if (m_pNodeBattleWarn) m_pNodeBattleWarn->removeAllChildrenWithCleanup(true);
    releaseMember(m_pNodeBattleWarn);
    releaseMember(m_pNodeStar);
    releaseMember(m_pNodeHpBar);
    releaseMember(m_pSpritePercent);
    releaseMember(m_pLabelPercent);
    releaseMember(m_pNodeSweep);
}

bool QD_NodeDungeonUnit::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(m_nType == kSecondListType ? kLayout2 : kLayout);
    if (!root) return false;
    addChild(root);
    prepareMenus(root);
    if (sprite_back) setContentSize(sprite_back->getContentSize());
    if (m_pDungeon) {
        // Icons are added here and not in onResetWnd, where a second refresh would stack another
        // icon on the first.
        showDrop(m_pDungeon->getDropItem1(), m_pItem0, m_pItem0Name);
        showDrop(m_pDungeon->getDropItem2(), m_pItem1, m_pItem1Name);
        const auto boss = static_cast<unsigned short>(m_pDungeon->getDungeon_icon());
        // The template is looked up first, so a boss id without one leaves the holder empty.
        if (m_pNodeGer && QD_GerManager::getInstance()->getGerTempleteByID(boss)) {
            if (QD_NodeGer* icon = QD_NodeGer::create(boss, 0, 0)) {
                icon->setScale(kBossIconScale);
                m_pNodeGer->addChild(icon);
            }
        }
        setDungeonNumber(m_pMoney, m_pDungeon->getCoin());
        setDungeonNumber(m_pExp, m_pDungeon->getExpRole());
    }
    // Runs last, when the nodes are bound; for a bare row it returns at once.
    onResetWnd();
    return true;
}

void QD_NodeDungeonUnit::showDrop(uint16_t itemId, engine::CCNode* holder, engine::CCLabelTTF* label)
{
    ItemTemplete* item = ItemManager::getInstance()->getItemTempleteByID(itemId);
    // An id without a template blanks the label and adds no icon. Holder and label are handled
    // separately, so a layout may have one without the other.
    if (!item) {
        if (label) label->setString(" ");
        return;
    }
    if (holder) {
        if (QD_NodeItem* icon = QD_NodeItem::create(static_cast<unsigned short>(itemId))) {
            icon->setScale(kDropIconScale);
            holder->addChild(icon);
        }
    }
    if (label) {
        label->setString(item->getName().c_str());
        NSGameHelper::setColorByStar(label, item->getItemStar());
    }
}

void QD_NodeDungeonUnit::onResetWnd()
{
    if (!m_pDungeon) return;
    if (level_name) level_name->setString(m_pDungeon->name.c_str());
    if (lefttimes) {
        char text[24];
        // Two ints of up to 11 characters each, the slash and the terminator fill the 24 bytes
        // exactly. Three of ten tries left reads 3/10.
        std::snprintf(text, sizeof text, "%d/%d", static_cast<int>(m_pDungeon->getLeftTime()),
                      static_cast<int>(m_pDungeon->getMaxTimes()));
        lefttimes->setString(text);
    }
    setDungeonNumber(costEnergy, m_pDungeon->getCostEnergy());
    // The exploration side answers true when it has set up the row itself; the stars and the sweep
    // button are then left to it.
    if (!resetExplorationRow()) resetCampaignRow();

    // Hidden first, so the locked and the beaten cases below need not deal with it.
    if (m_pNodeBattleWarn) m_pNodeBattleWarn->setVisible(false);
    if (!m_pDungeon->getIsCanTouch()) {
        // A locked row has its button disabled and skips the warning, even though its score is 0.
        if (m_MenuItem) m_MenuItem->setEnabled(false);
        return;
    }
    if (m_pDungeon->getBestScore() == 0 && m_pNodeBattleWarn) {
        // The old warning goes with cleanup, which stops its running actions; otherwise each
        // refresh would add another looping animation to the node.
        m_pNodeBattleWarn->removeAllChildrenWithCleanup(true);
        m_pNodeBattleWarn->setVisible(true);
        if (engine::CCNode* warn = readLayout(kBattleWarnLayout, nullptr)) m_pNodeBattleWarn->addChild(warn);
    }
    if (m_MenuItem) {
        m_MenuItem->setEnabled(true);
        m_MenuItem->setVisible(true);
    }
}

void QD_NodeDungeonUnit::resetCampaignRow()
{
    if (m_pNodeHpBar) m_pNodeHpBar->setVisible(false);
    const int best = m_pDungeon->getBestScore();
    // Needs both conditions: a score of 3 with a level below the limit still shows three stars and
    // no sweep button.
    const bool canSweep = best >= 3 && QD_RoleData::getInstance()->getLevel() >= QD_RoleData::getInstance()->getRoleSweepLimit();
    if (!canSweep) {
        if (m_pNodeStar) m_pNodeStar->setVisible(true);
        if (m_pNodeSweep) m_pNodeSweep->setVisible(false);
        // A score of 2 shows stars 0 and 1 and hides star 2; a score of 0 hides all three.
        for (int i = 0; i < 3; ++i)
            if (m_pStars[i]) m_pStars[i]->setVisible(i < best);
    } else if (m_pNodeSweep) {
        m_pNodeSweep->setVisible(true);
    }
}

void QD_NodeDungeonUnit::prepareMenus(engine::CCNode* node)
{
    // The list keeps scrolling when a drag starts on a button, and the
    // buttons come before the chapter window's touch shield (registered
    // after it at its priority).
    if (auto* found = dynamic_cast<engine::CCMenu*>(node)) {
        found->setSwallowsTouches(false);
        found->setTouchPriority(JN_LayerShielding::kTouchPriority);
        return;
    }
    // Goes down the tree depth first. The walk ends at a menu, whose own children need no change,
    // and at a null node.
    if (engine::CCArray* children = node ? node->getChildren() : nullptr)
        for (unsigned int i = 0; i < children->count(); ++i)
            prepareMenus(static_cast<engine::CCNode*>(children->objectAtIndex(i)));
}

// --- Exploration branch points (campaign rows answer false) ---

// resetExplorationRow and forwardBattleToEncounterList, the exploration
// side of the row, are in QD_NodeDungeonUnitExplore.cpp.

// ---

void QD_NodeDungeonUnit::setPass()
{
    // Belongs after creation or a refresh, because resetCampaignRow shows the first star again for
    // a score above 0. Hiding the button's node takes the fight away from a beaten dungeon.
    if (m_pPass) m_pPass->setVisible(true);
    if (m_pStars[0]) m_pStars[0]->setVisible(false);
    if (m_pNodeButton) m_pNodeButton->setVisible(false);
}

engine::CCSize QD_NodeDungeonUnit::getCellSize() const
{
    // Needs a row that has been through init, which binds the background; a layout without one
    // gives a zero size.
    return sprite_back ? sprite_back->getContentSize() : engine::CCSize();
}

void QD_NodeDungeonUnit::setMenuItemSprite(engine::CCMenuItemSprite* item)
{
    // Retained before the old item is released, so setting the item already held cannot free it.
    if (item) item->retain();
    releaseMember(m_MenuItem);
    m_MenuItem = item;
}

bool QD_NodeDungeonUnit::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // Only the next dungeon to fight, or the row the tutorial names, carries anchors.
    const bool offerAnchors =
        m_bShowTutorial || (m_pDungeon && m_pDungeon->getIsCanTouch() && m_pDungeon->getBestScore() == 0);
    if (offerAnchors && QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    if (std::strcmp(name, "menu") == 0) {
        // Not retained, unlike the members the destructor releases; the layout's node tree keeps
        // it alive. A node that is not a menu leaves null here but still counts as assigned.
        menu = dynamic_cast<engine::CCMenu*>(node);
        return true;
    }
    return bindMember(name, "level_name", node, level_name) || bindMember(name, "lefttimes", node, lefttimes) ||
           bindMember(name, "costEnergy", node, costEnergy) || bindNumbered(name, "star", node, m_pStars) ||
           bindMember(name, "sprite_back", node, sprite_back) || bindMember(name, "m_pPass", node, m_pPass) ||
           bindMember(name, "m_pItem0", node, m_pItem0) || bindMember(name, "m_pItem1", node, m_pItem1) ||
           bindMember(name, "m_pItem0Name", node, m_pItem0Name) ||
           bindMember(name, "m_pItem1Name", node, m_pItem1Name) || bindMember(name, "m_pNodeGer", node, m_pNodeGer) ||
           bindMember(name, "m_MenuItem", node, m_MenuItem) || bindMember(name, "m_pExp", node, m_pExp) ||
           bindMember(name, "m_pMoney", node, m_pMoney) || bindMember(name, "m_pNodeButton", node, m_pNodeButton) ||
           bindMember(name, "m_pNodeBattleWarn", node, m_pNodeBattleWarn) ||
           bindMember(name, "m_pNodeStar", node, m_pNodeStar) || bindMember(name, "m_pNodeHpBar", node, m_pNodeHpBar) ||
           bindMember(name, "m_pSpritePercent", node, m_pSpritePercent) ||
           bindMember(name, "m_pLabelPercent", node, m_pLabelPercent) ||
           bindMember(name, "m_pNodeSweep", node, m_pNodeSweep);
}

engine::CallFuncOSelector QD_NodeDungeonUnit::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                            const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onBattleClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_NodeDungeonUnit::onBattleClick);
    if (std::strcmp(name, "onSweepClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_NodeDungeonUnit::onSweepClick);
    return nullptr;
}

void QD_NodeDungeonUnit::onBattleClick(engine::CCObject*)
{
    // Without a team the tap ends here, and a tutorial step waiting for it is not completed
    // either.
    if (QD_TeamData::getInstance()->isTeamNone()) return;
    // An encounter row hands the fight to its list. Otherwise the chapter window above the row
    // takes it, and without such a window no fight is started.
    if (!forwardBattleToEncounterList()) {
        if (auto* chapter = nearestAncestor<JN_LayerChapterWnd>(this)) chapter->onBattleClicked(m_pDungeon);
    }
    // Comes after the fight has been passed on, so the tutorial advances once the tap has been
    // acted upon.
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
}

void QD_NodeDungeonUnit::onSweepClick(engine::CCObject*)
{
    if (!m_pDungeon) return;
    QD_RoleData* role = QD_RoleData::getInstance();
    QD_Message* messages = QD_Message::sharedQD_Message();
    char text[256];
    // The VIP level is tested before energy and tries: level 3 against a limit of 5 gets the offer
    // to charge. That answer goes to the role and not to this row.
    if (role->getVipLevel() < role->getRoleSweepVip()) {
        std::snprintf(text, sizeof text, "训练师扫荡功能需要VIP%d级才可以使用，VIP等级不足可以进行充值",
                      static_cast<int>(role->getRoleSweepVip()));
        messages->showMessage("vip等级不足", text, "充值", "取消", role,
                              static_cast<engine::CallFuncOSelector>(&QD_RoleData::onGoCharge), nullptr);
        return;
    }
    // With energy left, today's tries decide: a count other than 0 asks for confirmation, and the
    // sweep itself starts in onGoSweepClick.
    if (role->getEnergy() != 0) {
        if (m_pDungeon->getLeftTime() != 0)
            messages->showMessage("扫荡", "训练师是否要对当前关卡进行10次扫荡", "确定", "取消", this,
                                  static_cast<engine::CallFuncOSelector>(&QD_NodeDungeonUnit::onGoSweepClick),
                                  nullptr);
        else
            messages->showMessage("此关卡已到达今日冒险上限");
        return;
    }
    // From here on the energy is 0. If the recharge system shows its own window, the messages
    // below would only repeat the offer.
    if (JN_RechargeSystem::getInstance()->showRechargeWndByType(1, NSGameFunction::CCFunctionInterface::getCurrentFunctionWnd()))
        return;
    // Purchases still open today: a limit of 5 with 3 already made leaves 2, the number the last
    // message names.
    const int left = role->getNowBuyLimit(kBuyTimes_Energy) - role->getEnergyBuyTimes();
    const auto charge = static_cast<engine::CallFuncOSelector>(&QD_RoleData::onGoCharge);
    // The comparison is strict: with no purchase left, VIP level 16 gets the plain notice, while
    // level 15 is still offered a charge.
    if (left <= 0 && role->getVipLevel() > kDungeonTopVipLevel) {
        messages->showMessage("您的体力不足了,今日的购买体力次数已经达到上限");
    } else if (left <= 0) {
        messages->showMessage("购买体力",
                              "训练师，您的体力不足了，并且今日的体力回复的次数已经使用完毕，充值成为更高级的VIP，可以立马增加回复次数",
                              "充值", "取消", role, charge, nullptr);
    } else {
        // Confirming calls the role's goBuyEnergy and does not come back to this row, so the row
        // does not take up the sweep again by itself.
        std::snprintf(text, sizeof text, "训练师，您的体力不足了，您可以消耗%d钻石，来补充10点体力,您今天还可以购买 %d次。",
                      role->getNeedGold(), left);
        messages->showMessage("购买体力", text, "确定", "取消", role,
                              static_cast<engine::CallFuncOSelector>(&QD_RoleData::goBuyEnergy), nullptr);
    }
}

void QD_NodeDungeonUnit::onGoSweepClick(engine::CCObject*)
{
    // The window is looked up when the player confirms, not when the question was asked; a row no
    // longer below a chapter window does nothing.
    if (auto* chapter = nearestAncestor<JN_LayerChapterWnd>(this)) chapter->onSweepClicked(m_pDungeon);
}
