/*
 * Implements a selectable control and a coin variant that differs in its layout and in how its
 * flag is set up. Both load through initWithLayout, which binds the flag and the text. A tap is
 * offered to the control's ancestors; when one takes it, that listener decides whether select or
 * unselect is called.
 */
#include "features/race/JN_NodeSelectControl.h"

#include <cstring>

#include "model/arena/JN_ControlEventDelegate.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"

JN_NodeSelectControl* JN_NodeSelectControl::create() { return createWithInit<JN_NodeSelectControl>(); }

JN_NodeSelectControl::~JN_NodeSelectControl()
{
    releaseMember(m_pSelectFlag);
    releaseMember(m_pText);
}

bool JN_NodeSelectControl::initWithLayout(const char* layout)
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(layout);
    if (!root) return false;
    addChild(root);
    return true;
}

bool JN_NodeSelectControl::init()
{
    if (!initWithLayout(kLayout)) return false;
    // This step belongs to the plain control; JN_NodeSelectCoin::init calls initWithLayout
    // directly and so skips it.
    if (m_pSelectFlag) m_pSelectFlag->setIsScale(false);
    return true;
}

void JN_NodeSelectControl::select()
{
    // The state is kept apart from the flag, so isSelected stays right in a layout without one.
    m_bSelected = true;
    if (m_pSelectFlag) m_pSelectFlag->selected();
}

void JN_NodeSelectControl::unselect()
{
    m_bSelected = false;
    if (m_pSelectFlag) m_pSelectFlag->unselected();
}

void JN_NodeSelectControl::setText(const char* text)
{
    if (m_pText && text) m_pText->setString(text);
}

bool JN_NodeSelectControl::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pSelectFlag", node, m_pSelectFlag) || bindMember(name, "m_pText", node, m_pText);
}

engine::CallFuncOSelector JN_NodeSelectControl::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                              const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onButtonClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodeSelectControl::onButtonClicked);
    return nullptr;
}

void JN_NodeSelectControl::onButtonClicked(engine::CCObject*)
{
    // The topmost node (without a parent) is not asked.
    for (engine::CCNode* node = this; node && node->getParent(); node = node->getParent()) {
        if (auto* listener = dynamic_cast<JN_ControlEventDelegate*>(node)) {
            // The first listener found ends the walk, and the control's own state is left as it
            // was. In a control inside a row inside a list, the row is asked before the list.
            listener->onControlClicked(this);
            return;
        }
    }
    if (m_bSelected) unselect();
    else select();
}

JN_NodeSelectCoin* JN_NodeSelectCoin::create() { return createWithInit<JN_NodeSelectCoin>(); }

bool JN_NodeSelectCoin::init() { return initWithLayout(kCoinLayout); }
