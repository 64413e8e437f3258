/*
 * Keeps two nodes alive and shows one of them at a time by flipping their visibility.
 */
#include "features/treasurehouse/CStatusButton.h"

#include "base_nodes/CCNode.h"

namespace {

void replaceRetained(engine::CCNode*& slot, engine::CCNode* node)
{
    // Retaining before releasing keeps a node alive when it is set again into the slot holding its
    // last reference. Null empties the slot.
    if (node) node->retain();
    if (slot) slot->release();
    slot = node;
}

}  // namespace

CStatusButton::~CStatusButton()
{
    if (m_pFirst) m_pFirst->release();
    if (m_pSecond) m_pSecond->release();
}

void CStatusButton::setFirstNode(engine::CCNode* node) { replaceRetained(m_pFirst, node); }

void CStatusButton::setSecondNode(engine::CCNode* node) { replaceRetained(m_pSecond, node); }

void CStatusButton::open()
{
    if (!m_pFirst || !m_pSecond) return;
    m_pFirst->setVisible(true);
    m_pSecond->setVisible(false);
}

void CStatusButton::close()
{
    if (!m_pFirst || !m_pSecond) return;
    m_pFirst->setVisible(false);
    m_pSecond->setVisible(true);
}
