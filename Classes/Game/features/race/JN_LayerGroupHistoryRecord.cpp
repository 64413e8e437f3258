/*
 * Shows race matches in two table windows: the paged history of one group, and the fights of a
 * single match of the final. The group window sends a request from selectGroup, sc_race_history
 * appends the answer to m_pEntries and reloads the table, and drawing rows near the high end of
 * the index range requests the next page. m_nPending keeps it to one awaited request, and
 * m_nReceived is the position the next page starts from. The final window needs no request for its
 * list, as it unpacks the fights from the record passed to init. Both need setDataSource before
 * their buttons have an effect, and both register with SocketClient for as long as they live.
 */
#include "features/race/JN_LayerGroupHistoryRecord.h"

#include <cstring>
#include <string>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "features/race/JN_PerfectRaceInterface.h"
#include "features/race/detail/RaceRows.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"

namespace {

// The constructor registers these ids and the destructor unregisters the same ones, so a reply
// added here is covered at both ends.
constexpr int kGroupReplies[] = {JN_LayerGroupHistoryRecord::kHistoryReply, JN_RaceRecordDelegate::kReplayReply};

// Made with new and init, so the array carries one reference that the caller owns; the windows
// give it back with release in their destructors.
engine::CCArray* newHistoryArray()
{
    auto* array = new engine::CCArray();
    array->init();
    return array;
}

/// The shortcut buttons both history windows carry.
template <typename Window>
engine::ControlSelector shortcut(const char* name)
{
    // Turns the handler names used in the layouts into member pointers of the given window class.
    // Both windows declare methods of the same names, which is what lets one template serve them;
    // an unknown name gives null.
    if (std::strcmp(name, "onPreRecordClicked") == 0)
        return static_cast<engine::ControlSelector>(&Window::onPreRecordClicked);
    if (std::strcmp(name, "onRuleClicked") == 0) return static_cast<engine::ControlSelector>(&Window::onRuleClicked);
    if (std::strcmp(name, "onGroupRecordClicked") == 0)
        return static_cast<engine::ControlSelector>(&Window::onGroupRecordClicked);
    return nullptr;
}

}  // namespace

const char* JN_LayerGroupHistoryRecord::groupName(int group)
{
    static const char* const kNames[9] = {"", "第一组", "第二组", "第三组", "第四组",
                                          "第五组", "第六组", "第七组", "第八组"};
    return group >= 1 && group <= 8 ? kNames[group] : kNames[0];
}

JN_LayerGroupHistoryRecord::JN_LayerGroupHistoryRecord() : m_pEntries(newHistoryArray())
{
    SocketClient* socket = SocketClient::getInstance();
    for (int id : kGroupReplies)
        socket->registerResponseObject(
                id, static_cast<engine::NodeDataSelector>(&JN_LayerGroupHistoryRecord::onServerMsgRecv), this);
}

JN_LayerGroupHistoryRecord::~JN_LayerGroupHistoryRecord()
{
    // The window has to leave the socket's list before it is gone, or a later reply would be
    // delivered to a dead object. isAlive is asked first because the socket client may have been
    // torn down earlier than the window.
    if (SocketClient::isAlive())
        for (int id : kGroupReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    m_pEntries->release();
    if (m_pTable) m_pTable->release();
    releaseMember(m_pNodeContainer);
    releaseMember(m_pTitle);
    for (engine::CCMenuItem*& button : m_pGroupButtons) releaseMember(button);
}

bool JN_LayerGroupHistoryRecord::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // A source of another type casts to null and is refused with false. init of this window fails
    // without the interface, so this call has to come first.
    m_pInterface = dynamic_cast<JN_PerfectRaceInterface*>(source);
    holdDataSource(m_pInterface);
    return m_pInterface != nullptr;
}

bool JN_LayerGroupHistoryRecord::init(int group)
{
    if (group < 1 || group > 8 || !m_pInterface || !QD_LayerWindow::init()) return false;
    // The race's windows sit under the role header.
    m_bShowRoleInfoPanel = true;
    // Fills in the table and the row size from the two layouts. selectGroup and onResetWnd follow
    // it because they work on the buttons, the title and the table.
    if (!racerows::buildList(this, this, kLayout, "ccbfiles/obj_racebattle_rp1.ccbi", m_pNodeContainer, m_pTable,
                             m_rowSize))
        return false;
    selectGroup(group);
    onResetWnd();
    return true;
}

void JN_LayerGroupHistoryRecord::selectGroup(int group)
{
    m_nGroup = group;
    m_bFirstPage = true;
    // Only the new group's request is awaited: an answer still open for the
    // group shown before is ignored when it comes.
    m_nPending = 1;
    m_nReceived = 0;
    m_nLastStep = 0;
    // The entries go at once, while the table is reloaded only when the first page arrives.
    m_pEntries->removeAllObjects();
    showChosenGroup();
    if (m_pInterface) m_pInterface->cs_race_history(0, static_cast<uint8_t>(group), 0, kPage);
}

void JN_LayerGroupHistoryRecord::showChosenGroup()
{
    // The shown group's button takes its chosen (disabled) look; the others stay to be tapped.
    for (int group = 1; group <= 8; ++group)
        if (engine::CCMenuItem* button = m_pGroupButtons[group - 1]) button->setEnabled(group != m_nGroup);
}

void JN_LayerGroupHistoryRecord::onGroupClicked(engine::CCObject* sender)
{
    // The button's tag is the group number. A sender that is not a node, or a tag outside 1-8, is
    // ignored.
    auto* node = dynamic_cast<engine::CCNode*>(sender);
    if (node && node->getTag() >= 1 && node->getTag() <= 8) selectGroup(node->getTag());
}

void JN_LayerGroupHistoryRecord::onResetWnd()
{
    if (m_pTitle) m_pTitle->setString(groupName(m_nGroup));
    if (m_pTable) m_pTable->reloadData();
}

void JN_LayerGroupHistoryRecord::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    // Messages are taken down before the buffer is looked at, so a reply without a body clears
    // them as well.
    QD_Message::sharedQD_Message()->removeALLMessage();
    if (!buffer) return;
    if (messageId == kHistoryReply) sc_race_history(buffer);
    else if (messageId == kReplayReply) sc_race_replay(buffer);
}

void JN_LayerGroupHistoryRecord::sc_race_history(SerBuffer* buffer)
{
    uint8_t lastStep = 0;
    uint8_t group = 0;
    uint16_t count = 0;
    // A reply is read in a fixed order: last step, group, record count, then the records. One for
    // another group is dropped here, before any state changes, so m_nPending still stands for the
    // request of the group now shown.
    if (!buffer->ReadUINT8(&lastStep) || !buffer->ReadUINT8(&group) || group != m_nGroup) return;
    // The step the server sends with the page replaces the running one, so a round split over two
    // pages does not get a second heading. If it is 2 and the page opens with a record of step 2,
    // no heading is added; the first record of step 3 gets one.
    m_nLastStep = lastStep;
    buffer->ReadUINT16(&count);
    // Counts records as announced, without the heading rows in m_pEntries, because this is the
    // start position sent with the next request. After two pages of 20 it is 40, however many rows
    // the table has.
    m_nReceived = static_cast<uint16_t>(m_nReceived + count);
    for (uint16_t i = 0; i < count && buffer->remaining() > 0; ++i) {
        auto* record = new JN_RaceRecord();
        if (record->read(buffer)) {
            const int step = record->getStep();
            // A heading goes in just before the first record of the next step. With a last step of
            // 0, a record of step 1 adds the winner's line, the round heading and itself; a second
            // record of step 1 adds only itself, since 1 is not 1 + 1.
            if (step == m_nLastStep + 1) {
                if (step == 1) {
                    std::string first, second;
                    record->getName(first, second);
                    m_pEntries->addObject(engine::CCString::create("-----恭喜" + first + "小组出线,进入决赛-----"));
                }
                m_pEntries->addObject(engine::CCString::create(racerows::roundHeading(step)));
            }
            m_pEntries->addObject(record);
            m_nLastStep = static_cast<uint8_t>(step);
        }
        // Gives up the reference from new. A record that was added lives on through the array's
        // own reference; one that could not be read is freed here.
        record->release();
    }
    if (m_pTable) {
        // The first page needs only a reload. For later pages the offset is read before the reload
        // and then moved by one row height per announced record: 20 records at a height of 50
        // lower it by 1000.
        if (m_bFirstPage) {
            m_pTable->reloadData();
            m_bFirstPage = false;
        } else {
            // The page comes in above the rows in view, which stay where they were.
            engine::CCPoint offset = m_pTable->getContentOffset();
            m_pTable->reloadData();
            offset.y -= m_rowSize.height * count;
            m_pTable->setContentOffset(offset, false);
        }
    }
    // Lowered only after the reload. While the table rebuilds its cells, tableCellAtIndex still
    // sees a request open and so does not send another from inside the reload.
    if (m_nPending > 0) --m_nPending;
}

bool JN_LayerGroupHistoryRecord::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                           engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    // Each bound node is retained and has its matching releaseMember in the destructor; a new
    // binding needs one there too.
    return bindMember(name, "node_container", node, m_pNodeContainer) ||
           bindMember(name, "ttf_grouptitle", node, m_pTitle) ||
           bindNumbered(name, "btn_group", node, m_pGroupButtons);
}

engine::CallFuncOSelector JN_LayerGroupHistoryRecord::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                     const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerGroupHistoryRecord::onCloseClick);
    // The string has to equal the handler name stored in the layout, whatever the method itself is
    // called.
    if (std::strcmp(name, "onGruopClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerGroupHistoryRecord::onGroupClicked);
    return nullptr;
}

engine::ControlSelector JN_LayerGroupHistoryRecord::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                                 const char* name)
{
    return target == this && name ? shortcut<JN_LayerGroupHistoryRecord>(name) : nullptr;
}

// The window does not remove itself; it passes itself to the interface, which deals with the tap.
void JN_LayerGroupHistoryRecord::onCloseClick(engine::CCObject*)
{
    if (m_pInterface) m_pInterface->onEntryClicked(this);
}

void JN_LayerGroupHistoryRecord::onPreRecordClicked(engine::CCObject* sender, unsigned int)
{
    if (m_pInterface) m_pInterface->onPreRecordClicked(sender);
}

void JN_LayerGroupHistoryRecord::onRuleClicked(engine::CCObject*, unsigned int)
{
    if (m_pInterface) m_pInterface->onRuleClicked(this);
}

void JN_LayerGroupHistoryRecord::onGroupRecordClicked(engine::CCObject* sender, unsigned int)
{
    if (m_pInterface) m_pInterface->onGroupRecordClicked(sender);
}

engine::CCSize JN_LayerGroupHistoryRecord::cellSizeForTable(engine::extension::CCTableView*) { return m_rowSize; }

// Reports no rows as long as the row height is 0, so the table is not filled before the row layout
// has given a size.
unsigned int JN_LayerGroupHistoryRecord::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return m_rowSize.height > 0 ? m_pEntries->count() : 0;
}

engine::extension::CCTableViewCell* JN_LayerGroupHistoryRecord::tableCellAtIndex(
        engine::extension::CCTableView* table, unsigned int idx)
{
    const unsigned int count = m_pEntries->count();
    // The top of a list of 20 or more rows asks for the next page (one at a time).
    if (count - kPage < idx && m_nPending == 0 && m_pInterface) {
        m_nPending = 1;
        m_pInterface->cs_race_history(0, static_cast<uint8_t>(m_nGroup), m_nReceived, kPage);
    }
    // Rows run against the order of the array: with 5 entries, index 0 shows entry 4 and index 4
    // shows entry 0. An index past the end passes null to rowCell.
    engine::CCObject* entry = idx < count ? m_pEntries->objectAtIndex(count - 1 - idx) : nullptr;
    const float width = m_pNodeContainer ? m_pNodeContainer->getContentSize().width : m_rowSize.width;
    return racerows::rowCell(table, entry, width, m_rowSize.height);
}

// ---- The final's match ---------------------------------------------------------

JN_LayerFinalHistoryRecord::JN_LayerFinalHistoryRecord() : m_pFights(newHistoryArray())
{
    // Only the replay reply is awaited here, since the fights come out of the record itself.
    SocketClient::getInstance()->registerResponseObject(
            kReplayReply, static_cast<engine::NodeDataSelector>(&JN_LayerFinalHistoryRecord::onServerMsgRecv), this);
}

JN_LayerFinalHistoryRecord::~JN_LayerFinalHistoryRecord()
{
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kReplayReply, this);
    m_pFights->release();
    releaseMember(m_pRecord);
    if (m_pTable) m_pTable->release();
    releaseMember(m_pTitle);
    releaseMember(m_pRoleAtk);
    releaseMember(m_pRoleDef);
    releaseMember(m_pAtkScore);
    releaseMember(m_pDefScore);
    releaseMember(m_pNodeContainer);
}

bool JN_LayerFinalHistoryRecord::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    m_pInterface = dynamic_cast<JN_PerfectRaceInterface*>(source);
    holdDataSource(m_pInterface);
    return m_pInterface != nullptr;
}

// Unlike the group window, it does not ask for a data source; the click handlers check for a null
// interface themselves.
bool JN_LayerFinalHistoryRecord::init(JN_RaceRecord* record)
{
    if (!record || !QD_LayerWindow::init()) return false;
    // The race's windows sit under the role header.
    m_bShowRoleInfoPanel = true;
    // Retained before anything else can fail. If the list cannot be built, the destructor still
    // gives the reference back through releaseMember.
    record->retain();
    m_pRecord = record;
    if (!racerows::buildList(this, this, kLayout, "ccbfiles/obj_racebattle_rp2.ccbi", m_pNodeContainer, m_pTable,
                             m_rowSize))
        return false;
    // Emptied before the record is unpacked into it, so that the list holds the fights of this
    // match alone.
    m_pFights->removeAllObjects();
    m_pRecord->resolvRaceRecord(&m_pFights);
    onResetWnd();
    return true;
}

// The "Atk" labels show the winner and the "Def" labels the loser, as getResult returns them. For
// a match won 2 to 1 the scores read "2" and "1". A label the layout lacks is skipped.
void JN_LayerFinalHistoryRecord::onResetWnd()
{
    if (!m_pRecord) return;
    int winnerWins = 0, loserWins = 0;
    std::string winner, loser;
    m_pRecord->getResult(winnerWins, loserWins, winner, loser);
    if (m_pTitle) m_pTitle->setString(racerows::finalMatchTitle(m_pRecord->getStep()).c_str());
    if (m_pAtkScore) m_pAtkScore->setString(std::to_string(winnerWins).c_str());
    if (m_pDefScore) m_pDefScore->setString(std::to_string(loserWins).c_str());
    if (m_pRoleAtk) m_pRoleAtk->setString(winner.c_str());
    if (m_pRoleDef) m_pRoleDef->setString(loser.c_str());
    if (m_pTable) m_pTable->reloadData();
}

// Leaves other messages standing, in contrast to the group window, and handles the replay reply
// alone.
void JN_LayerFinalHistoryRecord::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    if (messageId == kReplayReply) sc_race_replay(buffer);
}

bool JN_LayerFinalHistoryRecord::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                           engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "ttf_title", node, m_pTitle) || bindMember(name, "ttf_role_atk", node, m_pRoleAtk) ||
           bindMember(name, "ttf_role_def", node, m_pRoleDef) ||
           bindMember(name, "ttf_atk_score", node, m_pAtkScore) ||
           bindMember(name, "ttf_def_score", node, m_pDefScore) ||
           bindMember(name, "node_container", node, m_pNodeContainer);
}

engine::CallFuncOSelector JN_LayerFinalHistoryRecord::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                     const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerFinalHistoryRecord::onCloseClick);
    return nullptr;
}

engine::ControlSelector JN_LayerFinalHistoryRecord::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                                 const char* name)
{
    return target == this && name ? shortcut<JN_LayerFinalHistoryRecord>(name) : nullptr;
}

void JN_LayerFinalHistoryRecord::onCloseClick(engine::CCObject*)
{
    if (m_pInterface) m_pInterface->onEntryClicked(this);
}

// The interface receives the tapped sender here and in onGroupRecordClicked, whereas onRuleClicked
// and onCloseClick pass the window itself.
void JN_LayerFinalHistoryRecord::onPreRecordClicked(engine::CCObject* sender, unsigned int)
{
    if (m_pInterface) m_pInterface->onPreRecordClicked(sender);
}

void JN_LayerFinalHistoryRecord::onRuleClicked(engine::CCObject*, unsigned int)
{
    if (m_pInterface) m_pInterface->onRuleClicked(this);
}

void JN_LayerFinalHistoryRecord::onGroupRecordClicked(engine::CCObject* sender, unsigned int)
{
    if (m_pInterface) m_pInterface->onGroupRecordClicked(sender);
}

engine::CCSize JN_LayerFinalHistoryRecord::cellSizeForTable(engine::extension::CCTableView*) { return m_rowSize; }

unsigned int JN_LayerFinalHistoryRecord::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return m_rowSize.height > 0 ? m_pFights->count() : 0;
}

engine::extension::CCTableViewCell* JN_LayerFinalHistoryRecord::tableCellAtIndex(
        engine::extension::CCTableView* table, unsigned int idx)
{
    // Index and array position are the same here, so the rows follow the order in which
    // resolvRaceRecord stored the fights. The width comes from the container when there is one,
    // and otherwise from the row layout.
    engine::CCObject* fight = idx < m_pFights->count() ? m_pFights->objectAtIndex(idx) : nullptr;
    const float width = m_pNodeContainer ? m_pNodeContainer->getContentSize().width : m_rowSize.width;
    return racerows::rowCell(table, fight, width, m_rowSize.height);
}
