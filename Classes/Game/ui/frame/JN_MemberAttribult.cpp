/*
 * Pairs a layout member's name with its node, and keeps the node alive as long as the record
 * exists.
 */
#include "ui/frame/JN_MemberAttribult.h"

#include "base_nodes/CCNode.h"

JN_MemberAttribult* JN_MemberAttribult::create(const char* name, engine::CCNode* node)
{
    // A null here makes the window's binding callback answer false, so no empty record is listed.
    if (!name || !node) return nullptr;
    auto* member = new JN_MemberAttribult();
    member->m_name = name;
    member->m_pNode = node;
    node->retain();
    member->autorelease();
    return member;
}

JN_MemberAttribult::~JN_MemberAttribult()
{
    if (m_pNode) m_pNode->release();
}
