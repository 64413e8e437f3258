/*
 * Forms the common part of the strip's buttons: it picks the layout, binds the nodes, and turns a
 * tap into a selection and a window. setDataSource() must come before init(), because the source's
 * function type decides which layout is read. A tap goes through JN_ActivatyManager, which calls
 * setSelect() back on the old and the new button, and then hands the function's window to the hub.
 */
#include "features/activities/JN_NodeSubActivatyEntry.h"

#include <cstring>

#include "ui/nav/CCFunctionInterface.h"
#include "ui/frame/JN_CcbAutoMemberWnd.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "model/activities/JN_ActivatyConfigure.h"
#include "model/activities/JN_ActivatyItem.h"
#include "features/activities/JN_ActivatyMainLayer.h"
#include "features/activities/JN_ActivatyManager.h"
#include "features/activities/JN_CommandActivaty.h"

JN_NodeSubActivatyEntry::~JN_NodeSubActivatyEntry()
{
    // Lets go of the nodes bound from the layout and of the two frames that a derived button may
    // have stored.
    releaseMember(m_pName);
    releaseMember(size);
    releaseMember(m_pIcon);
    releaseMember(m_pMenuItem);
    releaseMember(m_pNodeTre);
    releaseMember(m_pTreNumber);
    releaseMember(m_pNodeEffect);
    releaseMember(m_pChoose);
    releaseMember(m_pNormalFrame);
    releaseMember(m_pSelectedFrame);
}

engine::CCSize JN_NodeSubActivatyEntry::getCellSize()
{
    // The layout is loaded just to measure its "size" node, so a caller that needs the size
    // repeatedly should keep the result.
    JN_CcbAutoMemberWnd* layout = JN_CcbAutoMemberWnd::create(kDefaultLayout);
    engine::CCNode* cell = layout ? (*layout)["size"] : nullptr;
    return cell ? cell->getContentSize() : engine::CCSize(0, 0);
}

bool JN_NodeSubActivatyEntry::init()
{
    // Fails without a source, so a button whose setDataSource() refused never gets a layout.
    if (!QD_LayerWindow::init() || !m_pSource) return false;
    const JN_ActivatyItem* row = JN_ActivatyConfigure::getInstance()->queryActivatyItemByType(
        static_cast<unsigned short>(m_pSource->getFunctionType()));
    // Loading the layout fills the members through onAssignCCBMemberVariable(), which is why the
    // nodes below are touched only afterwards. A function without a row in the table gets the
    // default layout.
    engine::CCNode* root = loadResource(row ? row->getActivateCcbi().c_str() : kDefaultLayout);
    if (!root) return false;
    addChild(root);
    // A new button starts unselected and without its effect, whatever the layout shows.
    if (m_pChoose) m_pChoose->setVisible(false);
    if (m_pNodeEffect) m_pNodeEffect->setVisible(false);
    return true;
}

bool JN_NodeSubActivatyEntry::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    auto* activity = dynamic_cast<JN_CommandActivaty*>(source);
    if (!activity) return false;
    // The base holds the source; m_pSource is the same object, kept in its cast form for the calls
    // that need an activity interface.
    holdDataSource(source);
    m_pSource = activity;
    return true;
}

bool JN_NodeSubActivatyEntry::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                        engine::CCNode* node)
{
    if (target != this) return false;
    if (name && std::strcmp(name, "menu") == 0) {
        // Touches that start on a button also reach the strip.
        if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setSwallowsTouches(false);
        return true;
    }
    // The chain stops at the first member that takes the name, and names unknown here go on to the
    // base.
    return bindMember(name, "m_pName", node, m_pName) || bindMember(name, "size", node, size) ||
           bindMember(name, "m_pIcon", node, m_pIcon) || bindMember(name, "m_pMenuItem", node, m_pMenuItem) ||
           bindMember(name, "m_pNodeTre", node, m_pNodeTre) || bindMember(name, "m_pTreNumber", node, m_pTreNumber) ||
           bindMember(name, "m_pNodeEffect", node, m_pNodeEffect) || bindMember(name, "m_pChoose", node, m_pChoose) ||
           QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector JN_NodeSubActivatyEntry::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                  const char* name)
{
    // "onEventClick" is the one selector name answered. The method is virtual, so a derived
    // button's own onEntranceClicked() runs for it.
    if (target != this || !name || std::strcmp(name, "onEventClick") != 0) return nullptr;
    return static_cast<engine::CallFuncOSelector>(&JN_NodeSubActivatyEntry::onEntranceClicked);
}

void JN_NodeSubActivatyEntry::onEntranceClicked(engine::CCObject*)
{
    if (!m_pSource) return;
    // Held for the length of the tap, as the selection and the new window may release this button
    // while its method still runs.
    retain();
    JN_ActivatyManager::getInstance()->lockEntry(this);
    // Outside the hub the tap only selects, and no window is created.
    if (auto* hub = dynamic_cast<JN_ActivatyMainLayer*>(NSGameFunction::CCFunctionInterface::getCurrentFunctionWnd()))
        hub->setCurActivaty(m_pSource->createFunctionDialog());
    release();
}

void JN_NodeSubActivatyEntry::setSelect(bool selected)
{
    // Disabled while chosen, so a second tap cannot open the same window again; unlockEntry()
    // enables it when another button takes over.
    if (m_pMenuItem) m_pMenuItem->setEnabled(!selected);
    if (m_pChoose) m_pChoose->setVisible(selected);
}
