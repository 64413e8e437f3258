/*
 * Builds one streak row: the base loads the layout and fills the head, while this class writes the
 * streak, looks up its title and picks one of two marks. Binding happens while the layout loads,
 * so onResetWnd may touch the labels only after initRow has succeeded. It can be called again
 * later to redraw from the same fighter.
 */
#include "features/worldking/JN_NodeWorldKingMultiKill.h"

#include <cstring>

#include "cocoa/CCString.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "model/worldking/JN_WorldKingConfigure.h"
#include "model/worldking/JN_WorldKingFighter3.h"
#include "model/worldking/JN_WorldKingTitle.h"

JN_NodeWorldKingMultiKill* JN_NodeWorldKingMultiKill::create(JN_WorldKingFighter3* row)
{
    auto* cell = new JN_NodeWorldKingMultiKill();
    if (!cell->init(row)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

JN_NodeWorldKingMultiKill::~JN_NodeWorldKingMultiKill()
{
    releaseMember(m_pMuilt);
    releaseMember(m_pKillTitle);
    releaseMember(m_pNodeMultiKill);
    releaseMember(m_pNodeBreakMultiKill);
}

bool JN_NodeWorldKingMultiKill::init(JN_WorldKingFighter3* row)
{
    // Not retained here: initRow takes the reference that keeps both this pointer and the base's
    // valid.
    m_pStreakRow = row;
    if (!initRow(row, kLayout)) return false;
    onResetWnd();
    return true;
}

bool JN_NodeWorldKingMultiKill::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                          engine::CCNode* node)
{
    if (JN_NodeWorldKingRankRow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    if (name && node && std::strcmp(name, "scrollmenu") == 0) {
        // Not kept: only its touches are let through to the table.
        if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setSwallowsTouches(false);
        // The name counts as handled even when the node is no menu, so it is not offered to the
        // bindings below.
        return true;
    }
    return bindShared(name, node, "m_pCellSize") || bindMember(name, "m_pMuilt", node, m_pMuilt) ||
           bindMember(name, "m_pKillTitle", node, m_pKillTitle) ||
           bindMember(name, "m_pNodeMultiKill", node, m_pNodeMultiKill) ||
           bindMember(name, "m_pNodeBreakMultiKill", node, m_pNodeBreakMultiKill);
}

void JN_NodeWorldKingMultiKill::onResetWnd()
{
    // Hidden before the row is tested, so a row without a fighter shows neither mark.
    if (m_pNodeMultiKill) m_pNodeMultiKill->setVisible(false);
    if (m_pNodeBreakMultiKill) m_pNodeBreakMultiKill->setVisible(false);
    if (!m_pStreakRow) return;
    showHead();
    const int streak = m_pStreakRow->getMuiltKillCount();
    if (m_pMuilt) m_pMuilt->setString(engine::CCString::createWithFormat("%d", streak)->getCString());
    // Exactly one mark shows for a fighter: the running one when this is true, otherwise the
    // broken one.
    const bool running = m_pStreakRow->getIsInContinuous();
    if (m_pNodeMultiKill) m_pNodeMultiKill->setVisible(running);
    if (m_pNodeBreakMultiKill) m_pNodeBreakMultiKill->setVisible(!running);
    if (m_pKillTitle) {
        // Starts as null so that a query that finds nothing clears the label instead of leaving
        // the layout's sample text.
        JN_WorldKingTitle* title = nullptr;
        JN_WorldKingConfigure::getInstance()->queryTitleByNumber(static_cast<unsigned short>(streak), &title);
        m_pKillTitle->setString(title ? title->getTitle().c_str() : "");
    }
}
