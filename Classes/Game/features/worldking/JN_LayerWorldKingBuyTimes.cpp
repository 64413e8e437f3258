/*
 * Lets the player pick one of three attempt counts and buys them for diamonds. A tap on a flag
 * stores the count and redraws the flags; confirming reads that count, compares the total cost
 * with the player's balance and sends the request through the current World King interface. The
 * interface is looked up on each use and not kept, so the methods cope with its absence. Loading
 * the layout binds nodes and callbacks by name.
 */
#include "features/worldking/JN_LayerWorldKingBuyTimes.h"

#include <cstring>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "cocoa/CCString.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/QD_RoleData.h"
#include "model/worldking/JN_WorldKingInfo.h"
#include "features/worldking/JN_WorldKingInterface.h"
#include "ui/widgets/detail/Shield.h"

// choose() indexes kCounts at run time, which before C++17 requires this definition outside the
// class.
constexpr int JN_LayerWorldKingBuyTimes::kCounts[kChoices];

JN_LayerWorldKingBuyTimes* JN_LayerWorldKingBuyTimes::create() { return createWithInit<JN_LayerWorldKingBuyTimes>(); }

JN_LayerWorldKingBuyTimes::~JN_LayerWorldKingBuyTimes()
{
    releaseMember(m_pMenu);
    releaseMember(m_onOk);
    releaseMember(m_onCancel);
    for (auto*& flag : m_pSelectFlag) releaseMember(flag);
    releaseMember(m_nPrice);
}

bool JN_LayerWorldKingBuyTimes::init()
{
    if (!QD_LayerWindow::init()) return false;
    // The shield is added before the content, which is then raised above it so that its own
    // buttons can still be reached. A shield that cannot be made does not stop the dialog.
    if (engine::CCNode* shield = NSGameHelper::createDisableTouchLayer1()) addChild(shield);
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    worldkingshield::raiseAboveShield(root);
    // A chosen flag shows its selected image at full size, without the press zoom.
    for (engine::CCMenuItemImage* flag : m_pSelectFlag)
        if (flag) flag->setIsScale(false);
    // The price label is also bound only by now.
    onResetWnd();
    return true;
}

void JN_LayerWorldKingBuyTimes::onResetWnd()
{
    JN_WorldKingInterface* king = JN_WorldKingInterface::current();
    // Without the label or a current event, the text stays as it was.
    if (!m_nPrice || !king) return;
    m_nPrice->setString(engine::CCString::createWithFormat("%d", king->getInfo()->getPrice())->getCString());
}

engine::CCMenuItemImage* JN_LayerWorldKingBuyTimes::getChoice(int index) const
{
    return index >= 0 && index < kChoices ? m_pSelectFlag[index] : nullptr;
}

bool JN_LayerWorldKingBuyTimes::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                          engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    // Names meant for another target are refused, so they cannot overwrite this dialog's nodes.
    if (target != this) return false;
    return bindMember(name, "m_pMenu", node, m_pMenu) || bindMember(name, "m_onOk", node, m_onOk) ||
           bindMember(name, "m_onCancel", node, m_onCancel) ||
           bindMember(name, "m_pSelectFlag0", node, m_pSelectFlag[0]) ||
           bindMember(name, "m_pSelectFlag1", node, m_pSelectFlag[1]) ||
           bindMember(name, "m_pSelectFlag2", node, m_pSelectFlag[2]) || bindMember(name, "m_nPrice", node, m_nPrice);
}

engine::CallFuncOSelector JN_LayerWorldKingBuyTimes::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                    const char* name)
{
    // Null tells the reader that this dialog has no handler for the name; the flags resolve here,
    // the confirm and back buttons in the control resolver below.
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onButtonClicked0") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerWorldKingBuyTimes::onButtonClicked0);
    if (std::strcmp(name, "onButtonClicked1") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerWorldKingBuyTimes::onButtonClicked1);
    if (std::strcmp(name, "onButtonClicked2") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerWorldKingBuyTimes::onButtonClicked2);
    return nullptr;
}

engine::ControlSelector JN_LayerWorldKingBuyTimes::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                                 const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onConfirmClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerWorldKingBuyTimes::onConfirmClicked);
    if (std::strcmp(name, "onBackClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerWorldKingBuyTimes::onBackClicked);
    return nullptr;
}

// A menu callback receives only its sender, so each flag has its own method that supplies the
// index.
void JN_LayerWorldKingBuyTimes::onButtonClicked0(engine::CCObject*) { choose(0); }
void JN_LayerWorldKingBuyTimes::onButtonClicked1(engine::CCObject*) { choose(1); }
void JN_LayerWorldKingBuyTimes::onButtonClicked2(engine::CCObject*) { choose(2); }

void JN_LayerWorldKingBuyTimes::choose(int index)
{
    // The index is not checked, which holds because the three callbacks pass only 0, 1 and 2.
    // Index 1 stores 5 attempts.
    m_nChosenCount = kCounts[index];
    choosed(index);
}

void JN_LayerWorldKingBuyTimes::choosed(int index)
{
    // Every flag is set on each call, so the earlier choice is cleared and tapping the same flag
    // again keeps it selected.
    for (int i = 0; i < kChoices; ++i) {
        if (!m_pSelectFlag[i]) continue;
        if (i == index) m_pSelectFlag[i]->selected();
        else m_pSelectFlag[i]->unselected();
    }
}

void JN_LayerWorldKingBuyTimes::onConfirmClicked(engine::CCObject*, unsigned int)
{
    QD_Message* popups = QD_Message::sharedQD_Message();
    // No entry of kCounts is 0, so 0 can only mean that nothing has been chosen yet.
    if (m_nChosenCount == 0) {
        popups->showMessage("选择购买次数");
        return;
    }
    JN_WorldKingInterface* king = JN_WorldKingInterface::current();
    // Without a current event the tap has no effect and the dialog stays open.
    if (!king) return;
    QD_RoleData* role = QD_RoleData::getInstance();
    // Both balances count together. Widening to long long before adding and multiplying keeps
    // large amounts from overflowing an int.
    const long long diamonds = static_cast<long long>(role->getGold()) + role->getGoldBoune();
    const long long cost = static_cast<long long>(king->getInfo()->getPrice()) * m_nChosenCount;
    // At a price of 50, ten attempts cost 500: a balance of 499 is refused, and exactly 500 is
    // enough. A refusal leaves the dialog open with its choice intact.
    if (diamonds < cost) {
        popups->showMessage("钻石不足");
        return;
    }
    // The waiting message goes up before the request is sent, so an answer cannot come ahead of
    // it.
    popups->showMessage("", JN_WorldKingInterface::kWaitSeconds);
    // The cast loses nothing, as the largest count is 10 and a signed char holds up to 127.
    king->cs_alien_buy_times(static_cast<signed char>(m_nChosenCount));
    popLayer(false);
}

// Closes without sending anything; the chosen count is dropped with the dialog.
void JN_LayerWorldKingBuyTimes::onBackClicked(engine::CCObject*, unsigned int) { popLayer(false); }
