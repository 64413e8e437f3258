/*
 * Builds a hero cell on the base cell's layout and members, then replaces the bare name with one
 * that carries level and rank.
 */
#include "ui/widgets/JN_NodeGerView.h"

#include <string>

#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"

JN_NodeGerView* JN_NodeGerView::create(unsigned short typeId, unsigned short level, unsigned short rank)
{
    auto* cell = new JN_NodeGerView();
    if (!cell->JN_NodeItemBook::init(typeId, 0)) {
        cell->release();
        return nullptr;
    }
    cell->m_nRank = rank;
    cell->m_nLevel = level;
    cell->m_nTypeID = typeId;
    // The base init already ran this override while the three fields were still 0, so the cell is
    // filled again with the real values.
    cell->onResetWnd();
    cell->autorelease();
    return cell;
}

void JN_NodeGerView::onResetWnd()
{
    NSGameHelper::setMonsterIconDetailByTid(m_nTypeID, m_nRank, m_pItemIcon, m_pItemName, m_pItemFrame);
    if (!m_pItemName) return;
    const char* name = m_pItemName->getString();
    // Level 12, name "Ann" and rank 3 give "Lv.12 Ann+3".
    const std::string text = "Lv." + std::to_string(m_nLevel) + " " + (name ? name : "") + "+" + std::to_string(m_nRank);
    m_pItemName->setString(text.c_str());
}
