/*
 * Reuses the reward item cell's init and layout, and overrides the fill so that the id is looked
 * up as a monster, at rank 0, before the count is appended.
 */
#include "ui/widgets/JN_NodeRewardGer.h"

#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"

JN_NodeRewardGer* JN_NodeRewardGer::create(unsigned short typeId, unsigned int count)
{
    auto* cell = new JN_NodeRewardGer();
    if (!cell->init(typeId, count)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

void JN_NodeRewardGer::onResetWnd()
{
    NSGameHelper::setMonsterIconDetailByTid(m_nTemplateID, 0, m_pItemIcon, m_pItemName, m_pItemFrame);
    appendCount();
}
