/*
 * Shows the games of one match, a row per game, under the names and total wins of its two roles.
 * Creation retains the match, loads the layout, sets the row size and count, makes the table and
 * fills in the heading. Rows are built later, when the table asks for them, straight from the
 * retained match, with the two roles changing sides from game to game.
 */
#include "features/championship/QD_LayerOnesReplay.h"

#include <cstring>
#include <string>

#include "features/championship/QD_NodeOnesRplayUnit.h"
#include "model/championship/QD_OnesData.h"
#include "features/emperor/detail/EmperorTables.h"
#include "features/championship/detail/OnesUi.h"
#include "cocoa/CCArray.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/widgets/NodeText.h"

QD_LayerOnesReplay* QD_LayerOnesReplay::create(int unused, QD_OnesRec* match)
{
    auto* window = new QD_LayerOnesReplay();
    if (!window->init(unused, match)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

QD_LayerOnesReplay::~QD_LayerOnesReplay()
{
    // Null when init stopped before taking the match, so the release has to be conditional.
    if (m_pMatch) m_pMatch->release();
    releaseMember(m_pRoleOneName);
    releaseMember(m_pRoleOneScore);
    releaseMember(m_pRoleTwoScore);
    releaseMember(m_pRoleTwoName);
    releaseMember(m_pNodeSize);
}

bool QD_LayerOnesReplay::init(int, QD_OnesRec* match)
{
    // Rejects a null match before anything is retained. The match must also come with its replay
    // array and both roles, which are read below without a check.
    if (!QD_LayerWindow::init() || !match) return false;
    match->retain();
    m_pMatch = match;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // One unit is created just to measure it; its size serves for every row.
    if (QD_NodeOnesRplayUnit* measure = QD_NodeOnesRplayUnit::create()) m_rowSize = measure->getUnitSize();
    m_nRowCount = match->replays->count();
    // The row count and row size are set before this call, because the table takes both from this
    // object.
    m_pTable = emperorui::addListTable(this, this, m_pNodeSize);
    nodetext::setText(m_pRoleOneName, match->roleA->name);
    nodetext::setText(m_pRoleTwoName, match->roleB->name);
    // The heading shows the totals kept by the roles, while the rows work out their own running
    // score from the replays.
    nodetext::setText(m_pRoleOneScore, std::to_string(match->roleA->getWinCount()));
    nodetext::setText(m_pRoleTwoScore, std::to_string(match->roleB->getWinCount()));
    return true;
}

engine::extension::CCTableViewCell* QD_LayerOnesReplay::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                        unsigned int idx)
{
    // An index past the last game leaves the row null, and the replay array is then not touched.
    QD_NodeOnesRplayUnit* row = idx < m_nRowCount ? QD_NodeOnesRplayUnit::create() : nullptr;
    if (row) {
        int a = 0, b = 0;
        // Counts from game 0 up to and including this one, so the row shows the score after its
        // own game. It starts afresh for each cell, so rows may be asked for in any order.
        for (unsigned int i = 0; i <= idx; ++i)
            ++(static_cast<QD_OnesReplayUint*>(m_pMatch->replays->objectAtIndex(i))->getIsAtkWin() == 1 ? a : b);
        const QD_OnesRole* roleA = m_pMatch->roleA;
        const QD_OnesRole* roleB = m_pMatch->roleB;
        // roleA attacks in the even games, roleB in the odd ones.
        const bool aAttacks = idx % 2 == 0;
        // Names, servers and win counts must all swap together. In row 3 roleB attacks, so with a
        // = 3 and b = 1 the attacker's count is 1 and the defender's 3.
        const QD_OnesRole* attacker = aAttacks ? roleA : roleB;
        const QD_OnesRole* defender = aAttacks ? roleB : roleA;
        row->setAtkName(attacker->name.c_str());
        row->setDefName(defender->name.c_str());
        row->setAtkServerName(onesui::bareServer(attacker->getServerID()).c_str());
        row->setDefServerName(onesui::bareServer(defender->getServerID()).c_str());
        row->setAtkWinCount(aAttacks ? a : b);
        row->setDefWinCount(aAttacks ? b : a);
        row->setRplayID(static_cast<QD_OnesReplayUint*>(m_pMatch->replays->objectAtIndex(idx))->getRelayID());
    }
    return emperorui::cellWithRow(table, row, m_rowSize);
}

void QD_LayerOnesReplay::onCloseClick(engine::CCObject*) { popLayer(true); }

bool QD_LayerOnesReplay::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    // The chain stops at the first name that matches; a name that matches none gives false.
    return bindMember(name, "m_pRoleOneName", node, m_pRoleOneName)
           || bindMember(name, "m_pRoleOneScore", node, m_pRoleOneScore)
           || bindMember(name, "m_pRoleTwoScore", node, m_pRoleTwoScore)
           || bindMember(name, "m_pRoleTwoName", node, m_pRoleTwoName)
           || bindMember(name, "m_pNodeSize", node, m_pNodeSize);
}

engine::CallFuncOSelector QD_LayerOnesReplay::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                            const char* name)
{
    // The null check has to come before strcmp, which may not be given a null pointer.
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerOnesReplay::onCloseClick);
    return nullptr;
}
