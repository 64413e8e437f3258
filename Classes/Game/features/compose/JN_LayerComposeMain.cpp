/*
 * Hosts the compose tables in one container and shows beside them the formula list and the
 * countdown of the lucky-star event. A tab click or a tapped formula cell creates a table, and
 * showPlatform swaps it for the one on show. The base class calls in from outside: init loads the
 * layout and opens the general table, setDataSource supplies the interface that the countdown
 * reads, and onResetWnd builds the formula list on its first run and refreshes it later. A random
 * table reports kind changes back through a callback, which keeps the tabs in step.
 */
#include "features/compose/JN_LayerComposeMain.h"

#include <cstdio>
#include <cstring>

#include "Common/SocketClient.h"
#include "ui/nav/CCFunctionInterface.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "features/compose/JN_ComposeInterface.h"
#include "features/compose/JN_LayerComposePlatform.h"
#include "features/compose/JN_LayerComposeRule.h"
#include "features/compose/JN_LayerFormulaList.h"
#include "features/bag/JN_LayerSale.h"
#include "features/compose/JN_NodeFormulaUnit.h"
#include "features/compose/JN_RandomComposePlatformEx.h"

namespace {

constexpr int kGeneral = 1;
constexpr int kEquipment = 2;
// Only a placeholder for a formula table: chooseLayout replaces it with the formula's own type
// once the id is found. For an unknown id it stays 3, beyond the two composable kinds, and no
// table is created.
constexpr int kFormulaKind = 3;
// Marks the "no formula" label, so that onResetWnd can tell it is already there and repeated
// refreshes don't stack labels.
constexpr int kNoFormulaTag = 301;

}  // namespace

JN_LayerComposeMain::~JN_LayerComposeMain()
{
    // m_pInterface is not released here, as it is just a typed pointer to the object given to
    // holdDataSource.
    releaseMember(m_pFormulaList);
    releaseMember(m_pNodeDisplay);
    releaseMember(m_pNodeContainer);
    releaseMember(m_pItemComposeBtn);
    releaseMember(m_pCardComposeBtn);
    releaseMember(m_pActiveDesc);
    releaseMember(m_pLeftTime);
    releaseMember(m_pNodeActive);
}

bool JN_LayerComposeMain::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (root == nullptr) return false;
    addChild(root);
    // Must follow loadResource, which binds the container and the tab buttons that this call uses.
    onMonsterComposeClicked(nullptr);
    // The formula list comes up on the first tick.
    dirty();
    return true;
}

bool JN_LayerComposeMain::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    if (source == nullptr) {
        // Dropping the pointer also quiets tickCountdown, which returns at once without an
        // interface.
        m_pInterface = nullptr;
        return false;
    }
    holdDataSource(source);
    m_pInterface = dynamic_cast<JN_ComposeInterface*>(source);
    if (m_pInterface == nullptr) return false;
    const uint32_t end = m_pInterface->getStopTime();
    if (end == 0) {
        if (m_pNodeActive) m_pNodeActive->setVisible(false);
        return true;
    }
    if (SocketClient::getInstance()->getServerTime() < end) {
        if (m_pNodeActive) m_pNodeActive->setVisible(true);
        if (m_pActiveDesc) m_pActiveDesc->setString(m_pInterface->getContent().c_str());
        // m_bTicking keeps a repeated call with the same running event from scheduling the timer
        // twice.
        if (!m_bTicking) schedule(static_cast<engine::ScheduleSelector>(&JN_LayerComposeMain::tickCountdown), 1.0f);
        m_bTicking = true;
        // Fills the label now; the timer's own first call comes a second later.
        tickCountdown(0);
        return true;
    }
    if (m_pNodeActive) m_pNodeActive->setVisible(false);
    return true;
}

void JN_LayerComposeMain::tickCountdown(float)
{
    if (m_pInterface == nullptr) return;
    // Both sides are widened to signed before subtracting. With an end of 100 and a server time of
    // 101 this gives -1, where unsigned arithmetic would wrap to a huge time left.
    const long long left = static_cast<long long>(m_pInterface->getStopTime()) -
                           static_cast<long long>(SocketClient::getInstance()->getServerTime());
    if (left <= 0) {
        // The timer removes itself at the end of the event. Clearing the flag lets setDataSource
        // start it again for a later one.
        unschedule(static_cast<engine::ScheduleSelector>(&JN_LayerComposeMain::tickCountdown));
        m_bTicking = false;
        if (m_pNodeActive) m_pNodeActive->setVisible(false);
        return;
    }
    char text[32];
    // Shows one unit, rounded down, and the bounds are exclusive: 7300 seconds read as 2 hours,
    // exactly 3600 as 60 minutes and exactly 60 as 60 seconds.
    if (left > 3600)
        std::snprintf(text, sizeof text, "%d小时", static_cast<int>(left / 3600));
    else if (left > 60)
        std::snprintf(text, sizeof text, "%d分钟", static_cast<int>(left / 60));
    else
        std::snprintf(text, sizeof text, "%d秒", static_cast<int>(left));
    if (m_pLeftTime) m_pLeftTime->setString(text);
}

void JN_LayerComposeMain::onResetWnd()
{
    if (m_pNodeDisplay == nullptr) return;
    if (m_pFormulaList == nullptr) {
        m_pFormulaList = JN_LayerFormulaList::create(m_pNodeDisplay->getContentSize());
        if (m_pFormulaList == nullptr) return;
        // A reference of its own beside the parent's, given back by releaseMember in the
        // destructor.
        m_pFormulaList->retain();
        m_pNodeDisplay->addChild(m_pFormulaList);
        return;
    }
    m_pFormulaList->onResetWnd();
    // Looked at on a refresh only, since the run that creates the list has already returned.
    if (m_pFormulaList->getCount() == 0 && m_pNodeDisplay->getChildByTag(kNoFormulaTag) == nullptr) {
        engine::CCLabelTTF* label = engine::CCLabelTTF::create(kNoFormula, "Helvetica", 24);
        const engine::CCSize size = m_pNodeDisplay->getContentSize();
        label->setPosition(engine::CCPoint(size.width / 2, size.height / 2));
        m_pNodeDisplay->addChild(label, 1, kNoFormulaTag);
    }
}

void JN_LayerComposeMain::showPlatform(QD_LayerWindow* platform)
{
    if (m_pNodeContainer == nullptr) return;
    // The old table goes first, so at most one is in the container. A null table therefore leaves
    // the container empty.
    m_pNodeContainer->removeAllChildrenWithCleanup(true);
    if (platform) m_pNodeContainer->addChild(platform);
}

void JN_LayerComposeMain::onFormulaClicked(engine::CCObject* sender)
{
    auto* cell = dynamic_cast<JN_NodeFormulaUnit*>(sender);
    if (cell == nullptr) return;
    showPlatform(JN_LayerComposePlatform::create(cell->getComposeID(), kFormulaKind));
}

void JN_LayerComposeMain::onCloseClick(engine::CCObject*) { NSGameFunction::CCFunctionInterface::goFunctionHome(); }

void JN_LayerComposeMain::showRandomTable(int kind)
{
    JN_RandomComposePlatformEx* table = JN_RandomComposePlatformEx::create(kind);
    // The chosen tab (disabled, its chosen look) is the kind the table
    // composes, also when its other auto-pick turns it to the other kind.
    if (table) table->onKindShown([this](int shown) { chooseTab(shown); });
    // Done here as well as in the callback, so the tabs are right even before the table reports a
    // kind.
    chooseTab(kind);
    showPlatform(table);
}

void JN_LayerComposeMain::chooseTab(int kind)
{
    // For kind 1 the general button is disabled and the equipment button enabled; kind 2 is the
    // reverse.
    if (m_pCardComposeBtn) m_pCardComposeBtn->setEnabled(kind != kGeneral);
    if (m_pItemComposeBtn) m_pItemComposeBtn->setEnabled(kind != kEquipment);
}

void JN_LayerComposeMain::onMonsterComposeClicked(engine::CCObject*) { showRandomTable(kGeneral); }

// Mind the names: this "card" handler opens the equipment table, while cardComposeBtn is the
// general tab.
void JN_LayerComposeMain::onCardComposeClicked(engine::CCObject*) { showRandomTable(kEquipment); }

void JN_LayerComposeMain::onSaleClicked(engine::CCObject*, unsigned int)
{
    QD_LayerWindow* current = NSGameFunction::CCFunctionInterface::getCurrentFunctionWnd();
    if (current == nullptr) return;
    // The sale window takes the place of a layer of the current function window, so nothing
    // happens when there is no such window.
    if (JN_LayerSale* sale = JN_LayerSale::create(JN_LayerSale::kShowFormulas)) current->replaceLayer(sale, false);
}

void JN_LayerComposeMain::onRuleClicked(engine::CCObject*, unsigned int)
{
    if (JN_LayerComposeRule* rules = JN_LayerComposeRule::create(kGeneral)) pushLayer(rules, false);
}

bool JN_LayerComposeMain::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    return bindMember(name, "node_display", node, m_pNodeDisplay) ||
           bindMember(name, "m_pNodeContainer", node, m_pNodeContainer) ||
           bindMember(name, "ItemComposeBtn", node, m_pItemComposeBtn) ||
           bindMember(name, "cardComposeBtn", node, m_pCardComposeBtn) ||
           bindMember(name, "m_pActiveDesc", node, m_pActiveDesc) ||
           bindMember(name, "m_pLeftTime", node, m_pLeftTime) || bindMember(name, "node_active", node, m_pNodeActive);
}

engine::CallFuncOSelector JN_LayerComposeMain::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                              const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerComposeMain::onCloseClick);
    if (std::strcmp(name, "onMonsterComposeClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerComposeMain::onMonsterComposeClicked);
    if (std::strcmp(name, "onCardComposeClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerComposeMain::onCardComposeClicked);
    return nullptr;
}

engine::ControlSelector JN_LayerComposeMain::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    // The two tab names are resolved here and as menu items, so the layout may use either sort of
    // button. The control variants drop the event argument and call the same handlers.
    if (std::strcmp(name, "onMonsterComposeClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerComposeMain::onMonsterComposeControl);
    if (std::strcmp(name, "onCardComposeClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerComposeMain::onCardComposeControl);
    if (std::strcmp(name, "onSaleClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerComposeMain::onSaleClicked);
    if (std::strcmp(name, "onRuleClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerComposeMain::onRuleClicked);
    return nullptr;
}
