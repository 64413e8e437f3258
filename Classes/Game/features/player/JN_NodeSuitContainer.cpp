/*
 * Loads one row of part cells and lets its owner fill the holders by index. The layout's nodes are
 * bound while init reads it, so pushSuitItem and getNodeSize have something to work on only after
 * create has succeeded.
 */
#include "features/player/JN_NodeSuitContainer.h"

#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"

JN_NodeSuitContainer* JN_NodeSuitContainer::create() { return createWithInit<JN_NodeSuitContainer>(); }

JN_NodeSuitContainer::~JN_NodeSuitContainer()
{
    releaseMember(m_pNodeSize);
    for (engine::CCNode*& holder : m_pHolders) releaseMember(holder);
}

bool JN_NodeSuitContainer::init()
{
    if (!QD_LayerWindow::init()) return false;
    // A row is never sized itself: its size is its "m_pNodeSize".
    setContentSize(engine::CCSize());
    engine::CCNode* root = loadResource(kLayout);
    if (root == nullptr) return false;
    addChild(root);
    return true;
}

bool JN_NodeSuitContainer::pushSuitItem(engine::CCNode* cell, uint16_t index)
{
    // A holder the layout did not supply is refused like a bad index, so the caller's cell is then
    // not attached.
    if (cell == nullptr || index >= kHolders || m_pHolders[index] == nullptr) return false;
    m_pHolders[index]->removeAllChildren();
    m_pHolders[index]->addChild(cell);
    return true;
}

engine::CCSize JN_NodeSuitContainer::getNodeSize() const
{
    // Without the bound node the size is zero, and a caller stacking rows by it gives this one no
    // height.
    return m_pNodeSize ? m_pNodeSize->getContentSize() : engine::CCSize();
}

bool JN_NodeSuitContainer::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || name == nullptr) return false;
    return bindMember(name, "m_pNodeSize", node, m_pNodeSize) || bindNumbered(name, "m_pNodeItem", node, m_pHolders);
}
