/*
 * Builds one ranking row from a layout and a fighter. create runs init, which lets the base load
 * the layout; during that load the labels are bound by name, and only afterwards does onResetWnd
 * write the texts into them.
 */
#include "features/worldking/JN_NodeWorldKingKill.h"

#include "cocoa/CCString.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "model/worldking/JN_WorldKingFighter2.h"

JN_NodeWorldKingKill* JN_NodeWorldKingKill::create(JN_WorldKingFighter2* row)
{
    auto* cell = new JN_NodeWorldKingKill();
    if (!cell->init(row)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

JN_NodeWorldKingKill::~JN_NodeWorldKingKill()
{
    releaseMember(m_pWinCounts);
    releaseMember(m_pScrollMenu);
}

bool JN_NodeWorldKingKill::init(JN_WorldKingFighter2* row)
{
    // Kept under its own type because the base's pointer has no kill count. The reference is taken
    // by initRow, so this pointer must not be released here.
    m_pKillRow = row;
    if (!initRow(row, kLayout)) return false;
    onResetWnd();
    return true;
}

bool JN_NodeWorldKingKill::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                     engine::CCNode* node)
{
    // Names are offered to the base first, then the shared labels, then this row's own.
    if (JN_NodeWorldKingRankRow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindShared(name, node, "p_CellSize") || bindMember(name, "m_pWinCounts", node, m_pWinCounts) ||
           bindMember(name, "scrollmenu", node, m_pScrollMenu);
}

void JN_NodeWorldKingKill::onResetWnd()
{
    if (!m_pKillRow) return;
    showHead();
    if (m_pWinCounts)
        m_pWinCounts->setString(engine::CCString::createWithFormat("%d", m_pKillRow->getKillCount())->getCString());
}
