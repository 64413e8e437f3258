/*
 * Draws the race's bracket window from the state held by the race interface and turns its clicks
 * into calls on that interface. The constructor registers for four server messages, setDataSource
 * supplies the interface, and only then can init load the layout, which binds the node members,
 * and run the first refresh. From then on a server message leads to a full onResetWnd, to a change
 * of window, or, for the guess info, to a dialog pushed on top. Race data is not copied here: a
 * refresh asks the interface again for the step, the group and the finalists by position 1 to 15.
 */
#include "features/race/JN_LayerPerfectRaceMain.h"
#include "features/race/detail/RaceMessages.h"

#include <cstring>
#include <vector>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "features/race/JN_LayerRaceGuess.h"
#include "features/race/JN_NodePerfectRacePlayerHead.h"
#include "features/race/JN_PerfectRaceInterface.h"
#include "features/race/JN_PerfectRaceProtocol.h"
#include "ui/widgets/NodeText.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCString.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/widgets/detail/Shield.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "ui/nav/JN_FunctionManager.h"

namespace {

// The constructor and the destructor both walk this list, so an id added here is registered and
// unregistered together; it still needs its own case in onMsgDeliver.
constexpr int kRaceMainReplies[] = {racemsg::kInfoReply, racemsg::kNewFirstPush, racemsg::kNewStatusPush,
                                    racemsg::kGuessInfoReply};
constexpr int kRaceMainWorldFunction = 402;
// Lowest step at which updaetRecordButton offers the guess.
constexpr int kRaceMainFinalStartStep = 18;
constexpr int kChampionPos = 15;
/// The first position a final match is won into, and the last before the
/// champion's.
constexpr int kFirstWinnerPos = 9;
constexpr int kLastWinnerPos = 14;
// In seconds; a longer remaining time is shown as whole days.
constexpr long long kRaceMainDay = 86400;

/// The bracket: the two lines of each final match, its two positions and the
/// position its winner takes.
struct BracketRow {
    // Positions and line numbers count from 1, so updateLine subtracts 1 to index m_pLines.
    int a, lineA, b, lineB, d;
};
// Positions 1-8 win into 9-12, those into 13 and 14, and those into 15. The second round does not
// pair neighbours: the winner of 1 and 2 stands at 9 and meets 11, the winner of 5 and 6, for
// position 13. A line has the number of the position it starts from.
constexpr BracketRow kBracket[7] = {
        {1, 1, 2, 2, 9},     {3, 3, 4, 4, 10},     {5, 5, 6, 6, 11},    {7, 7, 8, 8, 12},
        {9, 9, 11, 11, 13}, {10, 10, 12, 12, 14}, {13, 13, 14, 14, 15},
};

}  // namespace

JN_LayerPerfectRaceMain::JN_LayerPerfectRaceMain()
{
    // Registration comes before setDataSource, so onMsgDeliver has to cope with a null interface.
    SocketClient* socket = SocketClient::getInstance();
    for (int id : kRaceMainReplies)
        socket->registerResponseObject(
                id, static_cast<engine::NodeDataSelector>(&JN_LayerPerfectRaceMain::onServerMsgRecv), this);
}

JN_LayerPerfectRaceMain::~JN_LayerPerfectRaceMain()
{
    // Only an init that ran to its end sets m_bMarkedOpen, so a window that failed to load does
    // not clear a mark it never set.
    if (m_pInterface && m_bMarkedOpen) m_pInterface->setOpenRaceMainOrRaceApply(false);
    // A window can outlive the socket, so getInstance is called only while isAlive says there is
    // one.
    if (SocketClient::isAlive())
        for (int id : kRaceMainReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    // m_pLayoutRoot is absent from these releases because the window holds no reference of its own
    // to it.
    releaseMember(m_pTimeTitle);
    releaseMember(m_pTime);
    releaseMember(m_pDirectView);
    releaseMember(m_pOwnGroup);
    releaseMember(m_pBtnLive);
    releaseMember(m_pKingName);
    releaseMember(m_pNameBg);
    releaseMember(m_pBtnViewSelfRecord);
    releaseMember(m_pBtnGuess);
    releaseMember(m_pNodeSelfInfo);
    for (engine::CCNode*& line : m_pLines) releaseMember(line);
    for (engine::CCNode*& node : m_pNodes) releaseMember(node);
    for (engine::CCNode*& button : m_pRecordButtons) releaseMember(button);
    for (engine::CCLabelTTF*& name : m_pWinners) releaseMember(name);
}

bool JN_LayerPerfectRaceMain::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // Any other kind of source casts to null, which makes init refuse to run.
    m_pInterface = dynamic_cast<JN_PerfectRaceInterface*>(source);
    holdDataSource(m_pInterface);
    return m_pInterface != nullptr;
}

bool JN_LayerPerfectRaceMain::init()
{
    // updateSelfDetail, updateAllPlayer and the later refresh steps use m_pInterface without a
    // check; they rely on this guard and on the one in onResetWnd.
    if (!m_pInterface || !QD_LayerWindow::init()) return false;
    // The race's windows sit under the role header.
    m_bShowRoleInfoPanel = true;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    // Added before the root, so the shield is drawn beneath the layout.
    if (engine::CCNode* shield = NSGameHelper::createDisableTouchLayer1()) addChild(shield);
    addChild(root);
    m_pLayoutRoot = root;
    // The window's menus and buttons take their touches before the shield.
    worldkingshield::raiseAboveShield(root);
    // updateAllPlayer returns early when position 1 is empty and then never reaches the code that
    // hides this name, so it is hidden here first.
    nodetext::show(m_pKingName, false);
    onResetWnd();
    // Scheduled after the first refresh, because updateTime unschedules itself when there is no
    // step end. If the end is still 0, the first tick one second later stops the countdown again
    // and clears m_bCounting.
    schedule(static_cast<engine::ScheduleSelector>(&JN_LayerPerfectRaceMain::updateTime), kTimeStep);
    m_bCounting = true;
    // Set after the last early return, so that the mark and m_bMarkedOpen change together.
    m_pInterface->setOpenRaceMainOrRaceApply(true);
    m_bMarkedOpen = true;
    return true;
}

// Full redraw, run by init and by the info, bracket and step messages. updateTime may stop the
// countdown on the way; the other steps run all the same.
void JN_LayerPerfectRaceMain::onResetWnd()
{
    if (!m_pInterface) return;
    updateTime();
    updateSelfDetail();
    updateAllPlayer();
    updateWinners();
    updaetRecordButton();
    updateLine();
}

void JN_LayerPerfectRaceMain::updateTime(float)
{
    if (!m_pInterface) return;
    const uint32_t end = m_pInterface->getTimeStap();
    if (end == 0) {
        // No step end: the countdown stops for good (the window's own tick runs on).
        unschedule(static_cast<engine::ScheduleSelector>(&JN_LayerPerfectRaceMain::updateTime));
        m_bCounting = false;
        return;
    }
    if (m_pTimeTitle) m_pTimeTitle->setString(getStatusString(m_pInterface->getStep()).c_str());
    if (!m_pTime) return;
    // Measured against the server's clock, so a wrong device clock does not matter. The signed
    // 64-bit difference lets a step end in the past come out negative: an end of 1000 at server
    // time 1005 gives -5 and shows 00:00:00.
    const long long left = static_cast<long long>(end) - SocketClient::getInstance()->getServerTime();
    if (left <= 0) m_pTime->setString("00:00:00");
    else if (left <= kRaceMainDay) m_pTime->setString(NSGameHelper::formatTimeStringHMS(left).c_str());
    else
        m_pTime->setString(
                engine::CCString::createWithFormat("%d天", static_cast<int>(left / kRaceMainDay))->getCString());
}

void JN_LayerPerfectRaceMain::updateSelfDetail()
{
    const int group = m_pInterface->getGroupId();
    // Group 0 means the player is in no group; the label, the own-record button and the info node
    // are then hidden together.
    const bool placed = group != 0;
    if (placed && m_pOwnGroup)
        m_pOwnGroup->setString(engine::CCString::createWithFormat("您被分到第%d组", group)->getCString());
    nodetext::show(m_pOwnGroup, placed);
    nodetext::show(m_pBtnViewSelfRecord, placed);
    nodetext::show(m_pNodeSelfInfo, placed);
}

void JN_LayerPerfectRaceMain::updateAllPlayer()
{
    for (int pos = 1; pos <= 8; ++pos) {
        JN_RacePos* player = m_pInterface->queryFinalPlayerByPos(pos);
        // A gap ends the whole refresh: with position 4 empty, 1-3 are redrawn, while the holders
        // of 5-8 and of the champion keep what they had.
        if (!player) return;
        updatePlayer(player);
    }
    // Must come after the loop: updatePlayer hides the champion's name and background for
    // positions 1-8 too, and only the champion's own call shows them again.
    if (JN_RacePos* champion = m_pInterface->queryFinalPlayerByPos(kChampionPos)) updatePlayer(champion);
}

void JN_LayerPerfectRaceMain::updatePlayer(JN_RacePos* player)
{
    if (!player) return;
    const int pos = player->getPos();
    if (pos >= 1 && pos <= 8) {
        if (JN_NodePerfectRacePlayerHead* head = JN_NodePerfectRacePlayerHead::create(player)) {
            nodetext::show(head->getMenu(), false);
            if (engine::CCNode* holder = m_pNodes[pos - 1]) {
                // Takes out the head of the previous refresh; otherwise each redraw would stack
                // another one in the holder.
                holder->removeAllChildrenWithCleanup(true);
                holder->addChild(head);
            }
        }
    }
    // Hidden before the champion's head is created, so that the name does not stand alone when
    // that creation fails.
    nodetext::show(m_pKingName, false);
    nodetext::show(m_pNameBg, false);
    if (pos != kChampionPos) return;
    JN_NodePerfectRacePlayerHead* head = JN_NodePerfectRacePlayerHead::create(player);
    if (!head) return;
    if (engine::CCNode* holder = m_pNodes[8]) {
        holder->removeAllChildrenWithCleanup(true);
        holder->addChild(head);
    }
    // The head brings its own name label. Its text is copied to the window's label and the head's
    // label is hidden below, so the name appears once.
    if (m_pKingName && head->getRoleName()) m_pKingName->setString(head->getRoleName()->getString());
    nodetext::show(m_pKingName, true);
    nodetext::show(m_pNameBg, true);
    nodetext::show(head->getRoleName(), false);
}

void JN_LayerPerfectRaceMain::updateWinners()
{
    // Position 9 fills slot 0 and position 14 slot 5. An undecided match clears its slot, so no
    // name from an earlier state lingers.
    for (int pos = kFirstWinnerPos; pos <= kLastWinnerPos; ++pos) {
        engine::CCLabelTTF* slot = m_pWinners[pos - kFirstWinnerPos];
        if (!slot) continue;
        JN_RacePos* winner = m_pInterface->queryFinalPlayerByPos(pos);
        slot->setString(winner ? winner->getRoleName().c_str() : "");
    }
}

void JN_LayerPerfectRaceMain::updaetRecordButton()
{
    // Button n belongs to the match won into position n + 8, so button 1 appears once position 9
    // is filled and button 7 once the champion is known.
    for (int n = 1; n <= 7; ++n)
        nodetext::show(m_pRecordButtons[n - 1], m_pInterface->queryFinalPlayerByPos(n + 8) != nullptr);
    const bool living = m_pInterface->getIsLiving();
    // Every live step shows the way to its live window, the final's included.
    nodetext::show(m_pBtnLive, living);
    // During a live match the guess button and the countdown give way to the live button; the step
    // title stays.
    nodetext::show(m_pBtnGuess, m_pInterface->getStep() >= kRaceMainFinalStartStep && !living);
    nodetext::show(m_pTime, !living);
}

void JN_LayerPerfectRaceMain::updateLine()
{
    // The seven rows name each of the 14 lines once, so one pass sets the whole bracket.
    for (const BracketRow& row : kBracket)
        checkLine(row.a, m_pLines[row.lineA - 1], row.b, m_pLines[row.lineB - 1], row.d);
}

void JN_LayerPerfectRaceMain::checkLine(int a, engine::CCNode* lineA, int b, engine::CCNode* lineB, int d)
{
    JN_RacePos* winner = m_pInterface->queryFinalPlayerByPos(d);
    if (!winner) {
        nodetext::show(lineA, false);
        nodetext::show(lineB, false);
        return;
    }
    JN_RacePos* first = m_pInterface->queryFinalPlayerByPos(a);
    JN_RacePos* second = m_pInterface->queryFinalPlayerByPos(b);
    // With a winner but one contestant missing, both lines stay as they were.
    if (!first || !second) return;
    nodetext::show(lineA, winner->getRoleId() == first->getRoleId());
    nodetext::show(lineB, winner->getRoleId() == second->getRoleId());
}

bool JN_LayerPerfectRaceMain::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                        engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    // The first match ends the chain. Exact names stand before the numbered prefixes they begin
    // with: m_pNodeSelfInfo before m_pNode, btn_live and btn_guess before btn.
    return bindMember(name, "ttf_timeTitle", node, m_pTimeTitle) || bindMember(name, "ttf_time", node, m_pTime) ||
           bindMember(name, "node_directview", node, m_pDirectView) ||
           bindMember(name, "ttf_owen_group", node, m_pOwnGroup) || bindMember(name, "btn_live", node, m_pBtnLive) ||
           bindMember(name, "ttf_kingname", node, m_pKingName) || bindMember(name, "sp_namebg", node, m_pNameBg) ||
           bindMember(name, "m_pBtnViewSelfRecord", node, m_pBtnViewSelfRecord) ||
           bindMember(name, "btn_guess", node, m_pBtnGuess) ||
           bindMember(name, "m_pNodeSelfInfo", node, m_pNodeSelfInfo) || bindNumbered(name, "line_", node, m_pLines) ||
           bindNumbered(name, "m_pNode", node, m_pNodes) || bindNumbered(name, "btn", node, m_pRecordButtons) ||
           bindNumbered(name, "ttf_winner", node, m_pWinners);
}

engine::CallFuncOSelector JN_LayerPerfectRaceMain::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                  const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerPerfectRaceMain::onCloseClick);
    if (std::strcmp(name, "onGroupClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerPerfectRaceMain::onGroupClicked);
    return nullptr;
}

engine::ControlSelector JN_LayerPerfectRaceMain::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                               const char* name)
{
    if (target != this || !name) return nullptr;
    struct Entry {
        const char* name;
        engine::ControlSelector selector;
    };
    // A new control handler needs a row here, with the name spelled exactly as the layout gives
    // it; an unlisted name resolves to null.
    static const Entry kSelectors[] = {
            {"onPreRecordClicked", static_cast<engine::ControlSelector>(&JN_LayerPerfectRaceMain::onPreRecordClicked)},
            {"onRuleClicked", static_cast<engine::ControlSelector>(&JN_LayerPerfectRaceMain::onRuleClicked)},
            {"onGroupRecordClicked",
             static_cast<engine::ControlSelector>(&JN_LayerPerfectRaceMain::onGroupRecordClicked)},
            {"onLiveClicked", static_cast<engine::ControlSelector>(&JN_LayerPerfectRaceMain::onLiveClicked)},
            {"onRecordClicked", static_cast<engine::ControlSelector>(&JN_LayerPerfectRaceMain::onRecordClicked)},
            {"onViewSelfRecordClicked",
             static_cast<engine::ControlSelector>(&JN_LayerPerfectRaceMain::onViewSelfRecordClicked)},
            {"onGuessClicked", static_cast<engine::ControlSelector>(&JN_LayerPerfectRaceMain::onGuessClicked)},
    };
    for (const Entry& entry : kSelectors)
        if (std::strcmp(name, entry.name) == 0) return entry.selector;
    return nullptr;
}

void JN_LayerPerfectRaceMain::onCloseClick(engine::CCObject*)
{
    JN_FunctionManager::getInstance()->goFunction(kRaceMainWorldFunction, this);
}

void JN_LayerPerfectRaceMain::onGroupClicked(engine::CCObject* sender)
{
    // The group number comes from the sender's tag, so a sender that is not a node is ignored.
    auto* node = dynamic_cast<engine::CCNode*>(sender);
    if (!node || !m_pInterface) return;
    const int group = node->getTag();
    switch (m_pInterface->getGroupRaceStatus(group)) {
        case 1: m_pInterface->onOpenGroup(group); break;
        case 2: m_pInterface->onLiveingClicked(sender); break;
        default: m_pInterface->goGroupRecordLayer(group); break;
    }
}

void JN_LayerPerfectRaceMain::onPreRecordClicked(engine::CCObject* sender, unsigned int)
{
    if (m_pInterface) m_pInterface->onPreRecordClicked(sender);
}

void JN_LayerPerfectRaceMain::onRuleClicked(engine::CCObject* sender, unsigned int)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // An open tutorial gets its completion call before the rules are opened, and even when there
    // is no interface.
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    if (m_pInterface) m_pInterface->onRuleClicked(sender);
}

void JN_LayerPerfectRaceMain::onGroupRecordClicked(engine::CCObject* sender, unsigned int)
{
    if (m_pInterface) m_pInterface->onGroupRecordClicked(sender);
}

void JN_LayerPerfectRaceMain::onLiveClicked(engine::CCObject* sender, unsigned int)
{
    if (m_pInterface) m_pInterface->goLiving(sender);
}

void JN_LayerPerfectRaceMain::onRecordClicked(engine::CCObject* sender, unsigned int)
{
    auto* node = dynamic_cast<engine::CCNode*>(sender);
    // Tags 1-7 become positions 9-15, the same shift as in updaetRecordButton, so a button's tag
    // has to agree with its number in m_pRecordButtons.
    if (node && m_pInterface) m_pInterface->onFinalRecordClicked(node->getTag() + 8);
}

void JN_LayerPerfectRaceMain::onViewSelfRecordClicked(engine::CCObject*, unsigned int)
{
    if (!m_pInterface) return;
    if (QD_LayerWindow* window = m_pInterface->createSelfRaceRecordDialog()) pushLayer(window, false);
}

void JN_LayerPerfectRaceMain::onGuessClicked(engine::CCObject*, unsigned int)
{
    if (!m_pInterface) return;
    // The waiting indicator goes up before the request; sc_race_guess_info takes it down when the
    // answer arrives.
    QD_Message::sharedQD_Message()->showMessage("", JN_PerfectRaceInterface::kWaitSeconds);
    m_pInterface->cs_race_guess_info();
}

void JN_LayerPerfectRaceMain::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    if (!buffer || !m_pInterface) return;
    switch (messageId) {
        case racemsg::kInfoReply:
            // A window the interface has already replaced stays out of it.
            if (!getParent()) return;
            // Step 1 is sign-up, which has a window of its own, so the interface changes the
            // window instead of this one redrawing.
            if (m_pInterface->getStep() == 1) m_pInterface->goNormalLayer();
            else onResetWnd();
            break;
        // The buffer is not read here. The redraw shows what the interface holds at this moment,
        // so the interface must have taken in the push before this runs.
        case racemsg::kNewFirstPush:
        case racemsg::kNewStatusPush: onResetWnd(); break;
        case racemsg::kGuessInfoReply: sc_race_guess_info(buffer); break;
        default: break;
    }
}

void JN_LayerPerfectRaceMain::sc_race_guess_info(SerBuffer* buf)
{
    // Done before anything is read, so the indicator also goes when the dialog cannot be created.
    QD_Message::sharedQD_Message()->removeALLMessage();
    uint32_t coin = 0;
    uint32_t roleId = 0;
    uint16_t count = 0;
    // The reads follow the message's layout: coin, role id, a 16-bit count, then that many 32-bit
    // amounts.
    buf->ReadUINT32(&coin);
    buf->ReadUINT32(&roleId);
    buf->ReadUINT16(&count);
    std::vector<uint32_t> choices;
    for (uint16_t i = 0; i < count; ++i) {
        uint32_t amount = 0;
        // A count larger than the data ends the list at the first failed read, so only amounts
        // really received are kept.
        if (!buf->ReadUINT32(&amount)) break;
        choices.push_back(amount);
    }
    auto* guess = dynamic_cast<JN_LayerRaceGuess*>(m_pInterface->createGuessDialog());
    if (!guess) return;
    // The amounts have to be set before the guess info, which looks the earlier stake up among
    // them: with 100, 200 and 500 and a coin of 200, choice 2 is marked.
    guess->setCoinList(choices.data(), static_cast<uint16_t>(choices.size()));
    guess->setGuessInfo(roleId, coin);
    pushLayer(guess, false);
    hideWhileOverlaid(m_pLayoutRoot, guess);
}
