/*
 * Lists the player's own matches in a table, each match as a heading entry followed by its record.
 * setDataSource has to supply the interface before init, which builds the table and then sends the
 * request. The reply reaches onMsgDeliver, where setData refills m_pEntries and onResetWnd reloads
 * the table. The table callbacks read that same array from its end, so its order and the row
 * arithmetic belong together.
 */
#include "features/race/JN_LayerSelfRaceRecord.h"

#include <cstring>

#include "Common/SocketClient.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "features/race/JN_PerfectRaceInterface.h"
#include "features/race/detail/RaceRows.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"

namespace {
constexpr int kSelfRecordLayerReply = 13428;
constexpr int kSelfRecordLayerReplies[] = {kSelfRecordLayerReply, JN_RaceRecordDelegate::kReplayReply};
}  // namespace

JN_LayerSelfRaceRecord::JN_LayerSelfRaceRecord()
{
    // The reference from new belongs to this window until the destructor. The array exists from
    // construction on because the table callbacks read it without a null check.
    m_pEntries = new engine::CCArray();
    m_pEntries->init();
    SocketClient* socket = SocketClient::getInstance();
    for (int id : kSelfRecordLayerReplies)
        socket->registerResponseObject(
                id, static_cast<engine::NodeDataSelector>(&JN_LayerSelfRaceRecord::onServerMsgRecv), this);
}

JN_LayerSelfRaceRecord::~JN_LayerSelfRaceRecord()
{
    // Takes back both registrations made in the constructor, but only while the socket client
    // still exists.
    if (SocketClient::isAlive())
        for (int id : kSelfRecordLayerReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    m_pEntries->release();
    if (m_pTable) m_pTable->release();
    releaseMember(m_pScale9);
    releaseMember(m_pNodeContainer);
}

bool JN_LayerSelfRaceRecord::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // A null source or one of another type gives null here; the call then returns false and init
    // refuses to run.
    m_pInterface = dynamic_cast<JN_PerfectRaceInterface*>(source);
    holdDataSource(m_pInterface);
    return m_pInterface != nullptr;
}

bool JN_LayerSelfRaceRecord::init()
{
    if (!m_pInterface || !QD_LayerWindow::init()) return false;
    // The race's windows sit under the role header.
    m_bShowRoleInfoPanel = true;
    // Fills in the container, the table and the row size. A failure returns before the wait
    // message and the request, so neither is left without a window to serve.
    if (!racerows::buildList(this, this, kLayout, "ccbfiles/obj_racebattle_rp1.ccbi", m_pNodeContainer, m_pTable,
                             m_rowSize))
        return false;
    // The wait message goes up before the request; onMsgDeliver takes it down when a reply
    // arrives.
    QD_Message::sharedQD_Message()->showMessage("", JN_PerfectRaceInterface::kWaitSeconds);
    m_pInterface->cs_race_self_record();
    return true;
}

void JN_LayerSelfRaceRecord::setData(engine::CCArray* records)
{
    if (!records || records->count() == 0) return;
    m_pEntries->removeAllObjects();
    // Two entries per record, heading first: three records give h0 r0 h1 r1 h2 r2, so count is 6.
    for (unsigned int i = 0; i < records->count(); ++i) {
        auto* record = dynamic_cast<JN_RaceRecord*>(records->objectAtIndex(i));
        // An object of another type ends the loop; the entries added before it stay and are shown.
        if (!record) break;
        m_pEntries->addObject(engine::CCString::create(racerows::roundHeading(record->getStep())));
        m_pEntries->addObject(record);
    }
    onResetWnd();
}

void JN_LayerSelfRaceRecord::onResetWnd()
{
    if (m_pTable) m_pTable->reloadData();
}

void JN_LayerSelfRaceRecord::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    // Only the replay reply is read from the buffer here. The match list is taken from the
    // interface, which must already hold the parsed records.
    if (messageId == kReplayReply) sc_race_replay(buffer);
    else if (messageId == kSelfRecordLayerReply && m_pInterface) setData(m_pInterface->getSelfRecords());
}

bool JN_LayerSelfRaceRecord::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                       engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "scale9sprite", node, m_pScale9) ||
           bindMember(name, "m_pNodeContainer", node, m_pNodeContainer);
}

engine::CallFuncOSelector JN_LayerSelfRaceRecord::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                 const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerSelfRaceRecord::onCloseClick);
    return nullptr;
}

void JN_LayerSelfRaceRecord::onCloseClick(engine::CCObject*) { popLayer(false); }

engine::CCSize JN_LayerSelfRaceRecord::cellSizeForTable(engine::extension::CCTableView*) { return m_rowSize; }

unsigned int JN_LayerSelfRaceRecord::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    // Without a positive row height the table gets no rows, whatever the array holds.
    return m_rowSize.height > 0 ? m_pEntries->count() : 0;
}

engine::extension::CCTableViewCell* JN_LayerSelfRaceRecord::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                             unsigned int idx)
{
    const unsigned int count = m_pEntries->count();
    // Reads backwards: with 6 entries, idx 0 gives entry 5 (r2) and idx 1 gives entry 4 (h2), so a
    // table filled from the bottom up shows each heading above its match. The range test comes
    // first because the unsigned subtraction would wrap for idx >= count.
    engine::CCObject* entry = idx < count ? m_pEntries->objectAtIndex(count - 1 - idx) : nullptr;
    const float width = m_pNodeContainer ? m_pNodeContainer->getContentSize().width : m_rowSize.width;
    return racerows::rowCell(table, entry, width, m_rowSize.height);
}
