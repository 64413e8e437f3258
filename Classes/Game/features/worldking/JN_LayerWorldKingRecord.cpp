/*
 * Lists fight records in one table and plays back the fight behind a chosen line. The lines stay
 * in the interface: rows() fetches the list anew for each table query, so a list answer only needs
 * a reload. A replay request first stores the id and the two names, then goes out through the
 * interface; the answer comes back through onMsgDeliver and ends as a battle scene pushed by
 * playReplay. The type given to init decides which list is shown and which answers are acted on.
 */
#include "features/worldking/JN_LayerWorldKingRecord.h"

#include "CCDirector.h"
#include "Common/SocketClient.h"
#include "model/battle/QD_NetStructFight.h"
#include "features/battle/QD_SceneGame.h"
#include "cocoa/CCArray.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCCommon.h"
#include "features/worldking/JN_NodeWorldKingRecord.h"
#include "features/worldking/JN_WorldKingInterface.h"
#include "features/worldking/detail/TableCells.h"
#include "model/worldking/JN_WorldKingRecord.h"
#include "model/worldking/JN_WorldKingSelfRecord.h"

// These are the same four ids as the constants below. An id changed in only one place would be
// registered but fall to the default case, or be handled but never registered.
const int JN_LayerWorldKingRecord::kReplies[4] = {13626, 13624, 13633, 13631};

namespace {

using engine::extension::CCTableView;
using engine::extension::CCTableViewCell;

constexpr int kGlobalRecords = 13626;
constexpr int kOwnRecords = 13624;
constexpr int kGlobalReplay = 13633;
constexpr int kOwnReplay = 13631;

}  // namespace

JN_LayerWorldKingRecord::JN_LayerWorldKingRecord()
{
    for (int id : kReplies)
        SocketClient::getInstance()->registerResponseObject(
                id, static_cast<engine::NodeDataSelector>(&JN_LayerWorldKingRecord::onServerMsgRecv), this);
}

JN_LayerWorldKingRecord::~JN_LayerWorldKingRecord()
{
    // Each id registered in the constructor is taken back here, as long as the socket client still
    // exists.
    if (SocketClient::isAlive())
        for (int id : kReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
}

bool JN_LayerWorldKingRecord::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // Until this succeeds rows() returns null, so the table is empty and replay requests are not
    // sent.
    m_pInterface = dynamic_cast<JN_WorldKingInterface*>(source);
    holdDataSource(m_pInterface);
    return m_pInterface != nullptr;
}

bool JN_LayerWorldKingRecord::init(int type)
{
    if (!QD_LayerWindow::init()) return false;
    // Type and cell size are set before the table exists, because the table's callbacks read both.
    m_nType = type;
    if (JN_NodeWorldKingRecord* sizing = JN_NodeWorldKingRecord::create(nullptr)) m_cellSize = sizing->getSize();
    m_pTable = CCTableView::create(this, engine::CCSize());
    if (m_pTable) {
        m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
        m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
        addChild(m_pTable);
        m_pTable->setContentOffset(m_pTable->minContainerOffset());
        m_pTable->reloadData();
    }
    return true;
}

void JN_LayerWorldKingRecord::onResetWnd()
{
    // The table is null before init(int) and when its creation failed.
    if (m_pTable) m_pTable->reloadData();
}

void JN_LayerWorldKingRecord::setScrollSize(const engine::CCSize& size)
{
    if (!m_pTable) return;
    // View size, reload, offset: the top offset depends on the first two. With a view of 200 and
    // ten lines of 50 it is 200 - 500 = -300.
    m_pTable->setViewSize(size);
    m_pTable->reloadData();
    m_pTable->setContentOffset(m_pTable->minContainerOffset(), false);
}

engine::CCArray* JN_LayerWorldKingRecord::rows() const
{
    // The returned array belongs to the interface and is not retained here. A type other than kOwn
    // or kGlobal gives no rows.
    if (!m_pInterface) return nullptr;
    if (m_nType == kOwn) return m_pInterface->getSelfRecord()->getRecords();
    if (m_nType == kGlobal) return m_pInterface->getRecord()->getRecords();
    return nullptr;
}

engine::CCSize JN_LayerWorldKingRecord::cellSizeForTable(CCTableView*) { return m_cellSize; }

unsigned int JN_LayerWorldKingRecord::numberOfCellsInTableView(CCTableView*)
{
    engine::CCArray* list = rows();
    return list ? list->count() : 0;
}

CCTableViewCell* JN_LayerWorldKingRecord::tableCellAtIndex(CCTableView* table, unsigned int idx)
{
    CCTableViewCell* cell = worldkingui::emptyCell(table);
    engine::CCArray* list = rows();
    // An index past the end of the list gets the empty cell.
    if (!list || idx >= list->count()) return cell;
    JN_NodeWorldKingRecord* line = nullptr;
    // The two lists hold different classes, so each needs its own factory. The else branch means
    // kGlobal, because rows() returned null for other types.
    if (m_nType == kOwn)
        line = JN_NodeWorldKingRecord::create(dynamic_cast<JN_WorldKingRecordData*>(list->objectAtIndex(idx)));
    else
        line = JN_NodeWorldKingRecord::create2(dynamic_cast<JN_WorldKingRecord2Data*>(list->objectAtIndex(idx)));
    if (line) {
        line->setPosition(engine::CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
        cell->addChild(line);
    }
    return cell;
}

void JN_LayerWorldKingRecord::remember(long long replayID, const std::string& first, const std::string& second)
{
    // Runs before the request is sent, so the id and names are in place whenever the answer
    // arrives.
    if (m_pInterface) m_pInterface->setNowReplayID(replayID);
    m_nReplayID = replayID;
    m_sFirstName = first;
    m_sSecondName = second;
    QD_Message::sharedQD_Message()->showMessage("", JN_WorldKingInterface::kWaitSeconds);
}

void JN_LayerWorldKingRecord::fightSelfRepaly(long long replayID, const std::string& first,
                                              const std::string& second)
{
    remember(replayID, first, second);
    if (m_pInterface) m_pInterface->cs_alien_self_fight_replay(replayID);
}

void JN_LayerWorldKingRecord::fightRepaly(long long replayID, const std::string& first, const std::string& second)
{
    remember(replayID, first, second);
    if (m_pInterface) m_pInterface->cs_alien_fight_replay(replayID);
}

void JN_LayerWorldKingRecord::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    // Every page registers for all four ids, so the type check picks its own: 13631 starts a fight
    // on a page of type 1 and is ignored on one of type 0.
    switch (messageId) {
    case kOwnRecords:
        if (m_nType == kOwn) onResetWnd();
        break;
    case kGlobalRecords:
        if (m_nType == kGlobal) onResetWnd();
        break;
    case kOwnReplay:
        if (m_nType == kOwn) playReplay(buffer, kOwnReplayKind);
        break;
    case kGlobalReplay:
        if (m_nType == kGlobal) playReplay(buffer, kGlobalReplayKind);
        break;
    default: break;
    }
}

void JN_LayerWorldKingRecord::playReplay(SerBuffer* buffer, unsigned int kind)
{
    if (!buffer) return;
    QD_NetStructFight reader;
    sc_fight* fight = reader.sc_fight_request(buffer);
    // Without a complete fight the current scene stays and only a log line is written.
    if (!fight) {
        engine::CCLog("[Error]:world king replay answer without a whole fight; nothing played");
        return;
    }
    // The page decides the kind, 10 for own and 9 for global, whatever the reader had put there.
    fight->kind = kind;
    // Target and selector are cleared together, so the scene receives no replay callback from this
    // page.
    fight->replayTarget = nullptr;
    fight->replaySelector = nullptr;
    // The second name is passed ahead of the first; swapping them would exchange the names in the
    // battle scene.
    engine::CCScene* scene =
            QD_SceneGame::scene(fight, m_sSecondName.c_str(), m_sFirstName.c_str(), kBattleMap);
    // Pushing keeps the current scene on the director's stack, so this page is still there when
    // the battle scene is popped.
    if (scene && engine::CCDirector::hasSharedDirector()) engine::CCDirector::sharedDirector()->pushScene(scene);
}
