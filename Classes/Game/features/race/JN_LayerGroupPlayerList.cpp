/*
 * Lists the players of one race group as table rows. setDataSource has to come before init, which
 * refuses to run without the interface; init builds the table and then asks for the group's list.
 * A list the interface already holds is shown at once, otherwise the window registers for the
 * reply, puts up a wait message and sends the request. The reply's buffer is not decoded here: the
 * handler looks the list up in the interface again. The table callbacks read that same array
 * through m_pFighters.
 */
#include "features/race/JN_LayerGroupPlayerList.h"

#include <cstring>
#include <string>

#include "Common/SocketClient.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "features/race/JN_NodePerfectRacePlayer.h"
#include "features/race/JN_PerfectRaceInterface.h"
#include "features/race/JN_PerfectRaceProtocol.h"
#include "features/race/detail/RaceRows.h"
#include "cocoa/CCArray.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"

namespace {
constexpr int kGroupPlayerFightListReply = 13409;
}  // namespace

JN_LayerGroupPlayerList::~JN_LayerGroupPlayerList()
{
    // Unregisters first, so that no late reply is delivered to a window being torn down.
    stopWaiting();
    if (m_pTable) m_pTable->release();
    releaseMember(m_pNodeContainer);
    releaseMember(m_pTitle);
    releaseMember(m_pBtnViewRecord);
}

void JN_LayerGroupPlayerList::stopWaiting()
{
    // The client is reached only while it is alive, since a window can be destroyed after it. The
    // flag is cleared either way, so a second call does nothing.
    if (m_bRegistered && SocketClient::isAlive())
        SocketClient::getInstance()->unregisterResponseObject(kGroupPlayerFightListReply, this);
    m_bRegistered = false;
}

bool JN_LayerGroupPlayerList::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // A source of another type casts to null; the false returned here and the check in init both
    // follow from that.
    m_pInterface = dynamic_cast<JN_PerfectRaceInterface*>(source);
    holdDataSource(m_pInterface);
    return m_pInterface != nullptr;
}

bool JN_LayerGroupPlayerList::init(int group)
{
    if (!m_pInterface || !QD_LayerWindow::init()) return false;
    // The race's windows sit under the role header.
    m_bShowRoleInfoPanel = true;
    // m_pFighters is still null while the table is built, so a row count asked for during the
    // build is 0.
    if (!racerows::buildList(this, this, kLayout, JN_NodePerfectRacePlayer::kLayout, m_pNodeContainer, m_pTable,
                             m_rowSize))
        return false;
    if (m_pTitle) m_pTitle->setString(("第" + std::to_string(group) + "组").c_str());
    // Has to follow the table's creation, because a list already at hand reloads the table
    // straight away.
    requestPlayerList(group);
    return true;
}

void JN_LayerGroupPlayerList::requestPlayerList(int group)
{
    // The group is kept for later: the reply handler looks the list up by it and the history
    // button opens the records of it.
    m_nGroup = group;
    m_pFighters = m_pInterface ? m_pInterface->queryFightPlayerListByGroupId(group) : nullptr;
    if (m_pFighters) {
        onResetWnd();
        return;
    }
    if (!m_pInterface) return;
    QD_Message::sharedQD_Message()->showMessage("", JN_PerfectRaceInterface::kWaitSeconds);
    // A repeated request while still waiting sends the message again but does not register a
    // second time.
    if (!m_bRegistered)
        SocketClient::getInstance()->registerResponseObject(
                kGroupPlayerFightListReply,
                static_cast<engine::NodeDataSelector>(&JN_LayerGroupPlayerList::onServerMsgRecv), this);
    m_bRegistered = true;
    // Sent after registering, so the window is already listening when the answer arrives. The
    // message carries the group in one byte, so it has to fit 0 to 255.
    m_pInterface->cs_race_fight_list(static_cast<uint8_t>(group));
}

void JN_LayerGroupPlayerList::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    if (messageId == kGroupPlayerFightListReply) sc_race_fight_list(buffer);
}

void JN_LayerGroupPlayerList::sc_race_fight_list(SerBuffer*)
{
    // One answer ends the wait, even if the interface still has no list for this group; the table
    // is then left as it was.
    stopWaiting();
    QD_Message::sharedQD_Message()->removeALLMessage();
    m_pFighters = m_pInterface ? m_pInterface->queryFightPlayerListByGroupId(m_nGroup) : nullptr;
    if (m_pFighters) onResetWnd();
}

void JN_LayerGroupPlayerList::onResetWnd()
{
    if (m_pTable) m_pTable->reloadData();
}

bool JN_LayerGroupPlayerList::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                        engine::CCNode* node)
{
    // The base class gets the first try at a name; only what it declines is matched against this
    // window's own members.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "node_container", node, m_pNodeContainer) ||
           bindMember(name, "ttf_grouptitle", node, m_pTitle) ||
           bindMember(name, "m_pBtnViewRecord", node, m_pBtnViewRecord);
}

engine::CallFuncOSelector JN_LayerGroupPlayerList::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                  const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerGroupPlayerList::onCloseClick);
    return nullptr;
}

engine::ControlSelector JN_LayerGroupPlayerList::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                              const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onViewRaceRecord") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerGroupPlayerList::onViewRaceRecord);
    return nullptr;
}

void JN_LayerGroupPlayerList::onCloseClick(engine::CCObject*)
{
    if (m_pInterface) m_pInterface->onEntryClicked(this);
}

void JN_LayerGroupPlayerList::onViewRaceRecord(engine::CCObject*, unsigned int)
{
    if (!m_pInterface) return;
    // When no dialog can be made, this window simply stays open.
    if (QD_LayerWindow* history = m_pInterface->createGroupRecordDialogByGroupID(m_nGroup)) replaceLayer(history, false);
}

engine::CCSize JN_LayerGroupPlayerList::cellSizeForTable(engine::extension::CCTableView*) { return m_rowSize; }

unsigned int JN_LayerGroupPlayerList::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    // A row height of 0 also gives no rows, however many players the list holds.
    return m_pFighters && m_rowSize.height > 0 ? m_pFighters->count() : 0;
}

engine::extension::CCTableViewCell* JN_LayerGroupPlayerList::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                              unsigned int idx)
{
    engine::extension::CCTableViewCell* cell = table->dequeueCell();
    // A reused cell still carries the row of its earlier index, so it is emptied before the new
    // one goes in.
    if (cell) cell->removeAllChildrenWithCleanup(true);
    else cell = engine::extension::CCTableViewCell::create();
    // An index past the end gets an empty cell instead of null.
    if (!m_pFighters || idx >= m_pFighters->count()) return cell;
    // The cast is unchecked: the interface's array must hold JN_RaceFighter objects.
    auto* fighter = static_cast<JN_RaceFighter*>(m_pFighters->objectAtIndex(idx));
    if (JN_NodePerfectRacePlayer* row = JN_NodePerfectRacePlayer::create(fighter)) {
        const float width = m_pNodeContainer ? m_pNodeContainer->getContentSize().width : m_rowSize.width;
        // The row is placed at the middle of the cell: a container 600 wide and a row 80 high give
        // (300, 40).
        row->setPosition(engine::CCPoint(width / 2, m_rowSize.height / 2));
        cell->addChild(row);
    }
    return cell;
}
