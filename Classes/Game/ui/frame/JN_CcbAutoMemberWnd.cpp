/*
 * Loads a layout and records each node the reader binds to this window, so that it can be looked
 * up by name. The order matters: init() makes the list, the load fills it through
 * onAssignCCBMemberVariable, and operator[] searches it afterwards.
 */
#include "ui/frame/JN_CcbAutoMemberWnd.h"

#include "cocoa/CCArray.h"
#include "ui/frame/JN_MemberAttribult.h"

JN_CcbAutoMemberWnd* JN_CcbAutoMemberWnd::create(const char* ccbiPath)
{
    auto* window = new JN_CcbAutoMemberWnd();
    if (!window->init(ccbiPath)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

JN_CcbAutoMemberWnd::~JN_CcbAutoMemberWnd()
{
    if (m_pMembers) m_pMembers->release();
}

bool JN_CcbAutoMemberWnd::init(const char* ccbiPath)
{
    // The list must exist before loadResource(), because the binding callback adds to it during
    // the load. It comes autoreleased, hence the retain.
    if (!m_pMembers) {
        m_pMembers = engine::CCArray::create();
        m_pMembers->retain();
    }
    engine::CCNode* root = ccbiPath ? loadResource(ccbiPath) : nullptr;
    if (!root) return false;
    addChild(root);
    return true;
}

bool JN_CcbAutoMemberWnd::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // Bindings meant for another target are left unclaimed.
    if (target != this) return false;
    JN_MemberAttribult* member = JN_MemberAttribult::create(name, node);
    if (!member) return false;
    m_pMembers->addObject(member);
    return true;
}

engine::CCNode* JN_CcbAutoMemberWnd::operator[](const char* name) const
{
    if (!name || !m_pMembers) return nullptr;
    for (unsigned int i = 0; i < m_pMembers->count(); ++i) {
        auto* member = static_cast<JN_MemberAttribult*>(m_pMembers->objectAtIndex(i));
        // The search runs in binding order, so with a duplicate name the earlier node hides the
        // later one.
        if (member->getName() == name) return member->getNode();
    }
    return nullptr;
}
