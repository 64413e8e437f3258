/*
 * Shows one fight of a final match as a row. create runs init, which loads the layout; the loader
 * hands the labels to onAssignCCBMemberVariable, and onResetWnd then writes the fight into them. A
 * click on replay passes the fight's id and both names to the delegate that
 * racerows::delegateAbove finds.
 */
#include "features/race/JN_NodeFinalRecordLive.h"

#include <cstring>
#include <string>

#include "features/race/JN_PerfectRaceProtocol.h"
#include "features/race/detail/RaceRows.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"

JN_NodeFinalRecordLive* JN_NodeFinalRecordLive::create(JN_RaceRoundRecord* fight)
{
    auto* cell = new JN_NodeFinalRecordLive();
    // On failure release drops the only reference, the one from new, so the destructor cleans up
    // what init had already bound. On success autorelease leaves the cell to the caller's parent
    // node.
    if (!cell->init(fight)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

JN_NodeFinalRecordLive::~JN_NodeFinalRecordLive()
{
    releaseMember(m_pFight);
    releaseMember(m_pAtkName);
    releaseMember(m_pDefName);
    releaseMember(m_pAtkScore);
    releaseMember(m_pDefScore);
    releaseMember(m_pWin);
}

bool JN_NodeFinalRecordLive::init(JN_RaceRoundRecord* fight)
{
    if (!fight || !QD_LayerWindow::init()) return false;
    // Loading binds the label members, so it has to come before onResetWnd, which skips labels
    // that are still null.
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // Retained because a later click still reads the id and names from it; the destructor releases
    // it.
    fight->retain();
    m_pFight = fight;
    onResetWnd();
    return true;
}

void JN_NodeFinalRecordLive::onResetWnd()
{
    if (!m_pFight) return;
    if (m_pAtkName) m_pAtkName->setString(m_pFight->getAtkName().c_str());
    if (m_pDefName) m_pDefName->setString(m_pFight->getDefName().c_str());
    if (m_pAtkScore) m_pAtkScore->setString(std::to_string(m_pFight->getAtkScore()).c_str());
    if (m_pDefScore) m_pDefScore->setString(std::to_string(m_pFight->getDefScore()).c_str());
    // The winner comes from the fight's own flag, not from comparing scores: at 2 to 1 for the
    // attacker, a fight won by the defender still names the defender.
    const std::string& winner = m_pFight->getIsAtkWin() ? m_pFight->getAtkName() : m_pFight->getDefName();
    if (m_pWin) m_pWin->setString(("恭喜" + winner + "获胜").c_str());
}

bool JN_NodeFinalRecordLive::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base gets the first try; after that only names assigned to this cell itself are bound,
    // and the chain stops at the first match.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "label_atk_name", node, m_pAtkName) ||
           bindMember(name, "label_def_name", node, m_pDefName) ||
           bindMember(name, "label_atk_score", node, m_pAtkScore) ||
           bindMember(name, "label_def_score", node, m_pDefScore) || bindMember(name, "label_win", node, m_pWin);
}

engine::ControlSelector JN_NodeFinalRecordLive::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                             const char* name)
{
    // The null test must precede strcmp, which may not be given a null pointer.
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onReplayClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_NodeFinalRecordLive::onReplayClicked);
    return nullptr;
}

void JN_NodeFinalRecordLive::onReplayClicked(engine::CCObject*, unsigned int)
{
    if (!m_pFight) return;
    if (JN_RaceRecordDelegate* delegate = racerows::delegateAbove(this))
        delegate->onRecrodRequest(m_pFight->getRecordUID(), m_pFight->getAtkName(), m_pFight->getDefName());
}
