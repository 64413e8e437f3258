/*
 * Runs the window that raises one item's level, alone or to the maximum, and plays the gains step
 * by step. A button goes through send to ItemManager; either reply starts a chain in which
 * playEnhancePreAnim plays a particle burst, playEnhanceAnimation runs the timeline for one gain,
 * and the end of the timeline leads back to playEnhancePreAnim. The gains sit in ItemManager's
 * enhance level list, m_nStep counts the steps begun, and m_bAnimating blocks new requests until
 * the list is used up and cleared. The item is looked up by uid on each refresh, so no item
 * pointer is kept.
 */
#include "features/growth/QD_LayerItemUpdate.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CCBReader/CCBAnimationManager.h"
#include "Common/QD_GameInfo.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "ui/widgets/NodeText.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "features/growth/GrowthWindows.h"
#include "label_nodes/CCLabelTTF.h"
#include "particle_nodes/CCParticleSystem.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "ui/widgets/QD_ItemCard.h"
#include "features/player/QD_LayerRoleInfoHeader.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "Common/DescriptionCommonUnit.h"
#include "sprite_nodes/CCSprite.h"

namespace {

// Marks an unfilled slot in onRefreshAtrr, so it must differ from the attribute kinds that are to
// be shown.
constexpr int kNoAttribute = 17;
const engine::ccColor3B kItemUpdateRed = {255, 0, 0};
const engine::ccColor3B kItemUpdateWhite = {255, 255, 255};

}  // namespace

// A window that fails init is released here, and its destructor then takes back the reply
// registrations made in the constructor. A successful one is autoreleased, so the caller has to
// add it to a parent or retain it.
QD_LayerItemUpdate* QD_LayerItemUpdate::create(unsigned long long itemUid)
{
    auto* window = new QD_LayerItemUpdate();
    if (!window->init(itemUid)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

// Both replies go to the same handler. Registering here and unregistering in the destructor ties
// the registrations to the lifetime of the object, whether or not init succeeds.
QD_LayerItemUpdate::QD_LayerItemUpdate()
{
    for (uint16_t id : {kReinforceReply, kAutoReinforceReply})
        SocketClient::getInstance()->registerResponseObject(
            id, static_cast<engine::NodeDataSelector>(&QD_LayerItemUpdate::onServerMsgRecv), this);
}

QD_LayerItemUpdate::~QD_LayerItemUpdate()
{
    // At shutdown the socket client may be gone before this window, so its instance is used only
    // while it is alive.
    if (SocketClient::isAlive())
        for (uint16_t id : {kReinforceReply, kAutoReinforceReply})
            SocketClient::getInstance()->unregisterResponseObject(id, this);
    // The callback points at this window and has to be cleared before the manager is released, as
    // the manager may live on elsewhere.
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    releaseMember(m_pTimelines);
    releaseMember(m_pCard);
    releaseMember(m_pPositionSign);
    releaseMember(m_pItemName);
    releaseMember(m_pLevel);
    releaseMember(m_pCost);
    releaseMember(m_pAutoEnhance);
    releaseMember(m_pEnhance);
    releaseMember(m_pPreAnim);
    for (auto*& mark : m_pMarks) releaseMember(mark);
    for (auto*& icon : m_pAttrIcons) releaseMember(icon);
    for (auto*& text : m_pAttrTexts) releaseMember(text);
}

bool QD_LayerItemUpdate::init(unsigned long long itemUid)
{
    if (!QD_LayerWindow::init()) return false;
    m_nItemUID = itemUid;
    // Reading the layout binds the members and yields the timeline manager, so the steps below
    // that use bound nodes must come after it. A layout that cannot be read does not fail init.
    if (engine::CCNode* root = readLayout(kLayout, this, &m_pTimelines)) addChild(root);
    if (QD_LayerRoleInfoHeader* header = QD_LayerRoleInfoHeader::create()) addChild(header);
    m_pCard = QD_ItemCard::create(0);
    if (m_pCard) {
        // The window keeps its own reference because the card has no parent when the layout lacks
        // PositionSign. The destructor gives it back.
        m_pCard->retain();
        if (m_pPositionSign) m_pPositionSign->addChild(m_pCard);
    }
    for (engine::CCNode* mark : m_pMarks) nodetext::show(mark, false);
    // A particle system is active from its creation; it is stopped here so that the burst appears
    // only when a step restarts it.
    if (m_pPreAnim) m_pPreAnim->stopSystem();
    onResetWnd();
    return true;
}

// Leaving the scene cuts the link from the timeline to the next step, so a timeline that finishes
// afterwards does not call into the window.
void QD_LayerItemUpdate::onExit()
{
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    QD_LayerWindow::onExit();
}

void QD_LayerItemUpdate::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    onRefreshNameAndLevel();
    onRefreshAtrr();
    // Must run before onRefreshCost. This call may enable the buttons, while the cost refresh only
    // ever disables them; in the reverse order a player short of coins would get them back.
    onRefreshEnhanceButton();
    onRefreshCost();
    if (m_pCard) m_pCard->setItemUID(m_nItemUID);
}

void QD_LayerItemUpdate::onRefreshNameAndLevel()
{
    ItemManager* items = ItemManager::getInstance();
    ItemData* item = items->getItemDataByUID(m_nItemUID);
    int level = item ? item->getItemLevel() : 0;
    if (m_bAnimating && item) {
        // The level reached by the step being played: the stored (final)
        // level less the gains of the steps after it.
        const std::vector<uint16_t>& gains = items->getEnhanceLevelList();
        // m_nStep is already one past the step being played, so its index is m_nStep - 1; before
        // the first step it counts as 0. With a stored level of 20 and gains 1, 2, 3, the first
        // step shows 20 - 2 - 3 = 15, the second 20 - 3 = 17 and the last 20.
        const size_t from = static_cast<size_t>(m_nStep > 1 ? m_nStep - 1 : 0);
        for (size_t i = from + 1; i < gains.size(); ++i) level -= gains[i];
    } else if (m_pItemName) {
        ItemTemplete* templ = item ? items->getItemTempleteByID(item->getItemID()) : nullptr;
        if (templ) {
            NSGameHelper::setQualityColor(m_pItemName, templ->getItemStar());
            m_pItemName->setString(templ->getName().c_str());
        } else {
            m_pItemName->setString(QD_GameInfo::GetDescription("gameinfo.xml", 17).c_str());
        }
    }
    if (m_pLevel) m_pLevel->setString(std::to_string(level).c_str());
}

void QD_LayerItemUpdate::onRefreshAtrr()
{
    // Both rows are hidden first, so an item that is missing or has fewer than two attributes
    // leaves no old values on screen.
    for (int i = 0; i < 2; ++i) {
        nodetext::show(m_pAttrIcons[i], false);
        nodetext::show(m_pAttrTexts[i], false);
    }
    ItemManager* items = ItemManager::getInstance();
    ItemData* item = items->getItemDataByUID(m_nItemUID);
    ItemTemplete* templ = item ? items->getItemTempleteByID(item->getItemID()) : nullptr;
    if (!templ) return;
    int kinds[2] = {kNoAttribute, kNoAttribute};
    int found = 0;
    // Takes the first two kinds in the order of the template's map; further ones are not shown.
    for (const auto& entry : templ->getAtrributeMap()) {
        if (found == 2) break;
        kinds[found++] = entry.first;
    }
    // An item at the trainer's level cannot be raised, as send refuses it, so the preview of the
    // next value is left out.
    const bool grows = item->getItemLevel() < QD_RoleData::getInstance()->getLevel();
    for (int i = 0; i < 2 && kinds[i] != kNoAttribute; ++i) {
        DescriptionCommonUnit* row = items->getItemAttributeCommon(static_cast<uint16_t>(kinds[i]));
        if (!row) continue;
        nodetext::show(m_pAttrIcons[i], true);
        nodetext::show(m_pAttrTexts[i], true);
        if (m_pAttrIcons[i]) items->setSpriteFrame(m_pAttrIcons[i], row->queryValue("Icon")->toString());
        std::string text = items->attrConvertToDes(kinds[i], templ->getAtrribute(kinds[i], item));
        if (grows) {
            // The preview keeps the rank and asks for one level more: an item at level 9 shows its
            // present value, then "->" and the value at level 10.
            const float next = templ->getAtrribute(kinds[i], static_cast<uint8_t>(item->getItemLevel() + 1),
                                                   item->getItemRank());
            text += "->" + items->attrConvertToDesValue(kinds[i], next);
        }
        if (m_pAttrTexts[i]) m_pAttrTexts[i]->setString(text.c_str());
    }
}

void QD_LayerItemUpdate::setButtonsEnabled(bool enabled)
{
    if (m_pAutoEnhance) m_pAutoEnhance->setEnabled(enabled);
    if (m_pEnhance) m_pEnhance->setEnabled(enabled);
}

// Buttons need an existing item and no running chain. Coins are judged separately in
// onRefreshCost.
void QD_LayerItemUpdate::onRefreshEnhanceButton()
{
    setButtonsEnabled(!m_bAnimating && ItemManager::getInstance()->getItemDataByUID(m_nItemUID) != nullptr);
}

void QD_LayerItemUpdate::onRefreshCost()
{
    const long long cost = ItemManager::getInstance()->getEnhanceItemCostByUID(m_nItemUID);
    if (!m_pCost) return;
    NSGameHelper::LabelFormatNumber(m_pCost, cost, false, "");
    // Holding exactly the cost is enough; only a smaller amount turns the price red and the
    // buttons off.
    const bool short_ = QD_RoleData::getInstance()->getCurrency(kmCurrency_Coin) < cost;
    m_pCost->setColor(short_ ? kItemUpdateRed : kItemUpdateWhite);
    if (short_) setButtonsEnabled(false);
}

void QD_LayerItemUpdate::onClickBack(engine::CCObject*)
{
    // Cleared before the pop, so a step still playing cannot continue the chain on a window that
    // is closing.
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    popLayer(true);
}

// Shared by both buttons. It drops the request without a word when the item is gone or a chain is
// playing, and explains the refusal when the item has reached the trainer's level. The price is
// not checked here, since onRefreshCost disables the buttons when coins are short.
void QD_LayerItemUpdate::send(bool automatic)
{
    ItemManager* items = ItemManager::getInstance();
    ItemData* item = items->getItemDataByUID(m_nItemUID);
    if (!item || m_bAnimating) return;
    if (item->getItemLevel() >= QD_RoleData::getInstance()->getLevel()) {
        QD_Message::sharedQD_Message()->showMessage("装备的等级已经达到当前训练师等级。");
        return;
    }
    if (automatic)
        items->cs_item_max_reinforce(m_nItemUID, item->getItemGerID());
    else
        items->cs_item_reinforce(m_nItemUID, item->getItemGerID());
}

void QD_LayerItemUpdate::onClickEnhance(engine::CCObject*, unsigned int)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // The tutorial step counts as done on the click itself, even if send then refuses the request.
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    send(false);
}

void QD_LayerItemUpdate::onClickAutoEnhance(engine::CCObject*, unsigned int) { send(true); }

void QD_LayerItemUpdate::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    if (!reply) return;
    // Opening the reply yields its id. Nothing more of the body is read here: the gains to play
    // come from ItemManager's list.
    const uint16_t id = playermsg::openReply(reply->getData());
    if (id == kReinforceReply || id == kAutoReinforceReply) playEnhancePreAnim();
}

// ------------------------------------------------------------------ steps

void QD_LayerItemUpdate::playEnhancePreAnim()
{
    const size_t steps = ItemManager::getInstance()->getEnhanceLevelList().size();
    // All gains are played, or there were none. playEnhanceAnimation then takes its closing
    // branch, which resets the state; an empty list after a reply thus ends at once without a
    // step.
    if (static_cast<size_t>(m_nStep) >= steps) {
        playEnhanceAnimation();
        return;
    }
    m_bAnimating = true;
    setButtonsEnabled(false);
    // A burst that is missing or never ends would hold the chain: the step
    // goes straight to its timeline then.
    if (!m_pPreAnim || m_pPreAnim->getDuration() < 0) {
        playEnhanceAnimation();
        return;
    }
    m_pPreAnim->resetSystem();
    // Polls each frame, because the end of the burst is found by asking the particle system.
    schedule(static_cast<engine::ScheduleSelector>(&QD_LayerItemUpdate::tickParticle));
}

// Waits until the system stops emitting; particles already in the air may still be fading. The
// tick is unscheduled before going on, or every later frame would start another step.
void QD_LayerItemUpdate::tickParticle(float)
{
    if (m_pPreAnim && m_pPreAnim->isActive()) return;
    unschedule(static_cast<engine::ScheduleSelector>(&QD_LayerItemUpdate::tickParticle));
    playEnhanceAnimation();
}

void QD_LayerItemUpdate::playEnhanceAnimation()
{
    m_bAnimating = true;
    // Taken by reference, so the clear below empties ItemManager's own list and the next chain
    // does not replay these gains.
    std::vector<uint16_t>& gains = ItemManager::getInstance()->getEnhanceLevelList();
    if (static_cast<size_t>(m_nStep) < gains.size()) {
        const bool hasTimeline = m_pTimelines && m_pTimelines->getSequenceId("EnhanceAnimation") >= 0;
        if (hasTimeline) {
            // Set before the run and renewed for each step. It leads back to playEnhancePreAnim,
            // which starts the next gain or closes the chain: gains 1 and 2 make two passes here,
            // and a third finds m_nStep at 2 and finishes.
            m_pTimelines->setAnimationCompletedCallback(
                this, static_cast<engine::CallFuncSelector>(&QD_LayerItemUpdate::playEnhancePreAnim));
            m_pTimelines->runAnimationsForSequenceNamed("EnhanceAnimation");
        } else {
            // Without the timeline the step completes on the next frame.
            schedule(static_cast<engine::ScheduleSelector>(&QD_LayerItemUpdate::timelineMissing), 0, 0, 0);
        }
        // Uses m_nStep as the index of this gain, so it has to come before the increment. From
        // then on m_nStep is the count of steps begun, which is what onRefreshNameAndLevel
        // expects.
        onRefreshAnimation(gains[m_nStep]);
        generalgrowth::playSoundEntry(kStepSound);
        ++m_nStep;
    } else {
        // End of the chain: with the step back at 0 and the flag cleared, the next refresh can
        // enable the buttons and show the stored level.
        for (engine::CCNode* mark : m_pMarks) nodetext::show(mark, false);
        m_nStep = 0;
        m_bAnimating = false;
        gains.clear();
    }
    // Needed in both branches, as the level text changes with each step and the buttons and cost
    // change at the end.
    dirty();
}

void QD_LayerItemUpdate::timelineMissing(float)
{
    // Removed explicitly so that the following step can schedule the same selector afresh.
    unschedule(static_cast<engine::ScheduleSelector>(&QD_LayerItemUpdate::timelineMissing));
    playEnhancePreAnim();
}

// Shows one mark for the size of the gain. markForGain counts from 1, so its result must lie
// between 1 and the number of marks.
void QD_LayerItemUpdate::onRefreshAnimation(int gain)
{
    for (engine::CCNode* mark : m_pMarks) nodetext::show(mark, false);
    nodetext::show(m_pMarks[markForGain(gain) - 1], true);
}

// ------------------------------------------------------------------ binding

bool QD_LayerItemUpdate::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    // The strings are matched against the layout's own names, so spellings such as "EffetType" and
    // "atrrdes" must stay in step with the layout file.
    return bindMember(name, "PositionSign", node, m_pPositionSign) || bindMember(name, "ItemName", node, m_pItemName) ||
           bindMember(name, "level", node, m_pLevel) || bindMember(name, "cost", node, m_pCost) ||
           bindMember(name, "AutoEnhance", node, m_pAutoEnhance) || bindMember(name, "Enhance", node, m_pEnhance) ||
           bindMember(name, "preAnim", node, m_pPreAnim) || bindNumbered(name, "n", node, m_pMarks) ||
           bindNumbered(name, "EffetType", node, m_pAttrIcons) || bindNumbered(name, "atrrdes", node, m_pAttrTexts);
}

engine::CallFuncOSelector QD_LayerItemUpdate::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                            const char* name)
{
    if (target != this || !name) return nullptr;
    // The layout's handler name differs from the method it reaches: its close button runs
    // onClickBack, which also detaches the timeline callback.
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerItemUpdate::onClickBack);
    return nullptr;
}

engine::ControlSelector QD_LayerItemUpdate::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    // Here too the layout speaks of update where the methods say enhance; the strings follow the
    // layout and cannot be renamed along with the methods.
    if (std::strcmp(name, "onAutoUpdateClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerItemUpdate::onClickAutoEnhance);
    if (std::strcmp(name, "onUpdateClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerItemUpdate::onClickEnhance);
    if (std::strcmp(name, "onSelectItem") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerItemUpdate::onClickSelectItem);
    return nullptr;
}
