/*
 * Shows one group match as a row with names, win and lose sprites and a congratulation line. init
 * loads the layout, which binds the members, then keeps the record and lets onResetWnd fill the
 * row from it. The sprites, the named winner and the replay all rest on the match's first fight,
 * so they agree with each other.
 */
#include "features/race/JN_NodeGroupRecordLive.h"

#include <cstring>

#include "features/race/JN_PerfectRaceProtocol.h"
#include "features/race/detail/RaceRows.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"

JN_NodeGroupRecordLive* JN_NodeGroupRecordLive::create(JN_RaceRecord* record)
{
    auto* cell = new JN_NodeGroupRecordLive();
    // A failed init leaves the single reference from new, and release ends the cell; a good one is
    // returned autoreleased, so the caller must add or retain it to keep it.
    if (!cell->init(record)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

JN_NodeGroupRecordLive::~JN_NodeGroupRecordLive()
{
    releaseMember(m_pRecord);
    releaseMember(m_pAtkName);
    releaseMember(m_pDefName);
    releaseMember(m_pWin);
    releaseMember(m_pAtkWin);
    releaseMember(m_pAtkLose);
    releaseMember(m_pDefWin);
    releaseMember(m_pDefLose);
}

bool JN_NodeGroupRecordLive::init(JN_RaceRecord* record)
{
    if (!record || !QD_LayerWindow::init()) return false;
    // The labels and sprites are bound while the layout loads; filling them earlier would find
    // only null members and change nothing.
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // The cell holds its own reference, so the record outlives changes to the list it came from.
    record->retain();
    m_pRecord = record;
    onResetWnd();
    return true;
}

void JN_NodeGroupRecordLive::onResetWnd()
{
    if (!m_pRecord) return;
    if (m_pDefName) m_pDefName->setString(m_pRecord->getDefName().c_str());
    if (m_pAtkName) m_pAtkName->setString(m_pRecord->getAtkName().c_str());
    // Index 0 is the first fight, and this one flag decides the whole row.
    const bool atkWon = m_pRecord->winFlag(0);
    // The sprites are switched in opposite pairs. With atkWon true, m_pAtkWin and m_pDefLose show
    // while m_pAtkLose and m_pDefWin hide; with false it is the reverse. Both pairs are set on
    // each call, so a refresh leaves no stale sprite. The casts give the braced list one element
    // type.
    for (engine::CCNode* node : {static_cast<engine::CCNode*>(m_pAtkWin), static_cast<engine::CCNode*>(m_pDefLose)})
        if (node) node->setVisible(atkWon);
    for (engine::CCNode* node : {static_cast<engine::CCNode*>(m_pAtkLose), static_cast<engine::CCNode*>(m_pDefWin)})
        if (node) node->setVisible(!atkWon);
    const std::string& winner = atkWon ? m_pRecord->getAtkName() : m_pRecord->getDefName();
    if (m_pWin) m_pWin->setString(("恭喜" + winner + "进入了下一轮").c_str());
}

bool JN_NodeGroupRecordLive::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // Names the base does not take are bound only when the target is this cell; a name matching
    // none of the members returns false.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "ttf_atk_name", node, m_pAtkName) || bindMember(name, "ttf_def_name", node, m_pDefName) ||
           bindMember(name, "ttf_win", node, m_pWin) || bindMember(name, "sp_atk_win", node, m_pAtkWin) ||
           bindMember(name, "sp_atk_lose", node, m_pAtkLose) || bindMember(name, "sp_def_win", node, m_pDefWin) ||
           bindMember(name, "sp_def_lose", node, m_pDefLose);
}

engine::ControlSelector JN_NodeGroupRecordLive::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                             const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onReplayClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_NodeGroupRecordLive::onReplayClicked);
    return nullptr;
}

void JN_NodeGroupRecordLive::onReplayClicked(engine::CCObject*, unsigned int)
{
    // A match without fights has nothing to replay.
    if (!m_pRecord || m_pRecord->getReplayIds().empty()) return;
    // front() is valid only because an empty id list has returned above. Without a delegate the
    // click does nothing.
    if (JN_RaceRecordDelegate* delegate = racerows::delegateAbove(this))
        delegate->onRecrodRequest(m_pRecord->getReplayIds().front(), m_pRecord->getAtkName(),
                                  m_pRecord->getDefName());
}
