/*
 * Gives the item cell another layout and one more bound node, leaving the filling to the base
 * class.
 */
#include "ui/widgets/JN_NodeRewardItem.h"

#include "ui/frame/MemberBinding.h"

JN_NodeRewardItem* JN_NodeRewardItem::create(unsigned short itemId, unsigned int count)
{
    auto* cell = new JN_NodeRewardItem();
    if (!cell->init(itemId, count)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

JN_NodeRewardItem::~JN_NodeRewardItem() { releaseMember(m_pSize); }

bool JN_NodeRewardItem::init(unsigned short itemId, unsigned int count)
{
    // Names this class's own kLayout, which hides the base's constant of the same name.
    return initWithLayout(kLayout, itemId, count);
}

bool JN_NodeRewardItem::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target == this && bindMember(name, "size", node, m_pSize)) return true;
    // The base's result is dropped, so names that neither class binds also report true.
    JN_NodeItemBook::onAssignCCBMemberVariable(target, name, node);
    return true;
}
