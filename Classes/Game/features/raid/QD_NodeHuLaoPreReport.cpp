/*
 * Shows the last report of a raid: boss level, time taken, damage ranking and lucky players, or a
 * separate layout when the ranking is empty. init reads three layouts that all bind into this
 * node's members, records the ranking's original positions and then calls onResetWnd, which fills
 * the labels from the event manager's data. The back button registers for two replies and sends
 * the raid's open request; when the state reply arrives, onReportMsg puts the raid window in this
 * node's place. Raid index 2 means the lab raid throughout.
 */
#include "features/raid/QD_NodeHuLaoPreReport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "features/raid/QD_NodeLuckyPlayer.h"
#include "model/raid/detail/HarmText.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "model/raid/QD_EventData.h"
#include "model/raid/QD_EventHarm.h"
#include "model/raid/QD_EventLastReport.h"
#include "model/raid/QD_EventManager.h"
#include "model/base/CCFunctionDataSource.h"
#include "ui/nav/CCFunctionInterface.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/player/detail/Request.h"

namespace {

/// Seconds the back button's waiting indicator lasts at most.
constexpr float kBackWait = 60;

// The texts that differ between the two raids; the code that uses them is shared. levelLine is a
// printf format that takes exactly one int.
struct Layouts {
    const char* node;
    const char* ranking;
    const char* none;
    /// The boss-level line, ending in the level.
    const char* levelLine;
};

const Layouts& layoutsOf(int raidIndex)
{
    static const Layouts tower = {"ccbfiles/gui_hulao_score.ccbi", "ccbfiles/obj_hulao_scorehave.ccbi",
                                  "ccbfiles/obj_hulao_haveno.ccbi", "玲珑塔塔主 等级 %d"};
    static const Layouts lab = {"ccbfiles/gui_nanman_score.ccbi", "ccbfiles/obj_nanman_scorehave.ccbi",
                                "ccbfiles/obj_nanman_haveno.ccbi", "南蛮巨兽 等级 %d"};
    // Only index 2 selects the lab raid; any other index gets the tower's layouts.
    return raidIndex == 2 ? lab : tower;
}

// Wraps content in a new vertical scroll view that fills holder, and returns the view, or null
// when a part is missing. The caller must hold its own reference to content, because taking it out
// of an earlier view drops that view's reference.
engine::extension::CCScrollView* scrollInto(engine::CCNode* holder, engine::CCNode* content)
{
    if (!holder || !content) return nullptr;
    holder->removeAllChildrenWithCleanup(true);
    // A node can have only one parent, so content leaves its old one before it is added again;
    // passing false keeps its actions.
    if (content->getParent()) content->removeFromParentAndCleanup(false);
    auto* view = engine::extension::CCScrollView::create(holder->getContentSize());
    if (!view) return nullptr;
    view->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    view->setContentSize(content->getContentSize());
    content->setPosition(engine::CCPoint(content->getPositionX(), 0));
    view->getContainer()->addChild(content);
    holder->addChild(view);
    // The smallest offset shows the top of the content: with a view 400 high and content 600 high
    // it is -200. At offset 0 the list would open at its bottom.
    view->setContentOffset(engine::CCPoint(0, view->minContainerOffset().y));
    return view;
}

}  // namespace

QD_NodeHuLaoPreReport* QD_NodeHuLaoPreReport::create(int raidIndex)
{
    auto* node = new QD_NodeHuLaoPreReport();
    if (!node->init(raidIndex)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

QD_NodeHuLaoPreReport::~QD_NodeHuLaoPreReport()
{
    // Replies are cut off first, so that none can reach the node while its members are released.
    unregisterAll();
    for (int i = 0; i < kRows; ++i) {
        releaseMember(m_pAttack[i]);
        releaseMember(m_pUserName[i]);
    }
    releaseMember(m_pBossLevel);
    releaseMember(m_pLevelTime);
    releaseMember(m_pNodeWin);
    releaseMember(m_pNodeLose);
    releaseMember(m_pNodeLuckyPlayer);
    releaseMember(m_pNodeWinSub);
    releaseMember(m_pNodeWinScorll);
    releaseMember(m_pNodeLoseScorll);
    releaseMember(m_pInfoRoot);
    releaseMember(m_pLostInfo);
}

void QD_NodeHuLaoPreReport::unregisterAll()
{
    // The node may be destroyed after the socket client at shutdown, and then there is nothing to
    // unregister from.
    if (!SocketClient::isAlive()) return;
    // The ids of both raids are dropped, whichever raid this node shows.
    for (uint16_t id : {11202, 11203, 12402, 12403}) SocketClient::getInstance()->unregisterResponseObject(id, this);
}

bool QD_NodeHuLaoPreReport::init(int raidIndex)
{
    if (!QD_LayerWindow::init()) return false;
    m_nRaidIndex = raidIndex;
    const Layouts& layouts = layoutsOf(raidIndex);
    engine::CCNode* root = readLayout(layouts.node, this);
    if (!root) return false;
    addChild(root);
    // Both extra layouts have this node as their owner, so their labels land in the same members
    // as those of the main layout.
    m_pInfoRoot = readLayout(layouts.ranking, this);
    m_pLostInfo = readLayout(layouts.none, this);
    if (!m_pInfoRoot || !m_pLostInfo) return false;
    // Only one of the two is put on screen, so this node holds a reference to each to keep the
    // other alive.
    m_pInfoRoot->retain();
    m_pLostInfo->retain();
    // The positions must be recorded before onResetWnd, which may already move the nodes.
    keepRankingLayout();
    onResetWnd();
    return true;
}

// Records the ranking's full height and the original position of each child above the last name
// row. The stored node pointers are not retained; they stay valid because m_pInfoRoot, which this
// node retains, owns them.
void QD_NodeHuLaoPreReport::keepRankingLayout()
{
    m_fRankingHeight = m_pInfoRoot->getContentSize().height;
    engine::CCLabelTTF* last = m_pUserName[kRows - 1];
    engine::CCArray* children = m_pInfoRoot->getChildren();
    if (!last || !children) return;
    for (unsigned i = 0; i < children->count(); ++i) {
        auto* node = static_cast<engine::CCNode*>(children->objectAtIndex(i));
        if (node->getPositionY() > last->getPositionY()) m_rankingTop.emplace_back(node, node->getPositionY());
    }
}

// Closes the gap that unused ranking rows would leave: everything above the last row slides down
// and the layout gets shorter by the same amount. With rows 30 apart and three unused, the drop is
// 90, so the last used row ends where the layout's last row stood. This relies on evenly spaced
// rows.
void QD_NodeHuLaoPreReport::closeUpRanking(int rows)
{
    float pitch = 0;
    if (m_pUserName[0] && m_pUserName[1]) pitch = m_pUserName[0]->getPositionY() - m_pUserName[1]->getPositionY();
    // Without two name labels, or with rows running upwards, nothing is moved and the surplus rows
    // are only hidden.
    const float drop = pitch > 0 ? (kRows - rows) * pitch : 0;
    // Positions are set from the recorded originals and not from the current ones, so repeated
    // calls do not add up.
    for (const auto& [node, y] : m_rankingTop) node->setPositionY(y - drop);
    for (int i = 0; i < kRows; ++i) {
        if (m_pUserName[i]) m_pUserName[i]->setVisible(i < rows);
        if (m_pAttack[i]) m_pAttack[i]->setVisible(i < rows);
    }
    m_pInfoRoot->setContentSize(engine::CCSize(m_pInfoRoot->getContentSize().width, m_fRankingHeight - drop));
}

// Fills the whole window from the last report. The order matters: the ranking is shortened first,
// then put into its scroll view, and only then extended for the lucky players, because each step
// builds on the size the one before has left.
void QD_NodeHuLaoPreReport::onResetWnd()
{
    QD_EventManager* events = QD_EventManager::getInstence();
    const unsigned index = m_nRaidIndex == 2 ? 2u : 0u;
    // The event list must already hold the raid's entry, at index 2 for the lab raid and 0 for the
    // tower raid; neither the entry nor its report is checked for null.
    QD_EventLastReport* report = static_cast<QD_EventData*>(events->getEvenlist()->objectAtIndex(index))
                                         ->getEventLastReport();
    char text[96];
    std::snprintf(text, sizeof text, layoutsOf(m_nRaidIndex).levelLine, report->getBossLevel());
    if (m_pBossLevel) m_pBossLevel->setString(text);
    const int seconds = report->getInterValSec();
    // 125 seconds become 02 minutes and 05 seconds; an hour or more stays in minutes.
    std::snprintf(text, sizeof text, "耗时:%02d分%02d秒", seconds / 60, seconds % 60);
    if (m_pLevelTime) m_pLevelTime->setString(text);

    engine::CCArray* ranks = report->getHuaInfoList();
    // An empty ranking shows the lose side and returns, so lucky players are not listed then.
    if (ranks->count() == 0) {
        if (m_pNodeLose) m_pNodeLose->setVisible(true);
        if (m_pNodeWin) m_pNodeWin->setVisible(false);
        scrollInto(m_pNodeLoseScorll, m_pLostInfo);
        return;
    }
    // A ranking longer than the layout is cut to its rows. This has to come before scrollInto,
    // which copies the height of m_pInfoRoot into the scroll view.
    closeUpRanking(std::min(static_cast<int>(ranks->count()), static_cast<int>(kRows)));
    m_pWinScroll = scrollInto(m_pNodeWinScorll, m_pInfoRoot);
    if (m_pNodeLose) m_pNodeLose->setVisible(false);
    if (m_pNodeWin) m_pNodeWin->setVisible(true);
    for (int i = 0; i < kRows; ++i) {
        // Rows past the end of the ranking get a blank text in place of the layout's own.
        auto* row = i < static_cast<int>(ranks->count()) ? static_cast<QD_EventHarm*>(ranks->objectAtIndex(i)) : nullptr;
        if (m_pUserName[i]) m_pUserName[i]->setString(row ? row->getName().c_str() : " ");
        if (m_pAttack[i])
            m_pAttack[i]->setString(row ? boss_detail::harmText(row->getHarm(), report->getBossMaxHp()).c_str() : " ");
    }

    engine::CCArray* lucky = report->getLuckyRoleList();
    const unsigned count = lucky->count();
    // The rows below need the scroll view and the lucky player node, whose height serves as the
    // height of one row.
    if (count == 0 || !m_pWinScroll || !m_pNodeLuckyPlayer) return;
    const float h = m_pNodeLuckyPlayer->getContentSize().height;
    m_pNodeLuckyPlayer->setContentSize(engine::CCSize(m_pNodeLuckyPlayer->getContentSize().width, count * h));
    engine::CCSize content = m_pWinScroll->getContentSize();
    // The layout already has room for one lucky player, so the content grows only by the others.
    // With rows 40 high and three players it grows by 80, the ranking moves up by 80, and the row
    // centres stand at 100, 60 and 20.
    content.height += (count - 1) * h;
    m_pWinScroll->setContentSize(content);
    m_pInfoRoot->setPosition(engine::CCPoint(m_pInfoRoot->getPositionX(), (count - 1) * h));
    engine::CCPoint at(m_pInfoRoot->getPositionX() + content.width / 2, m_pInfoRoot->getPositionY() + h / 2);
    for (unsigned i = 0; i < count; ++i) {
        auto* name = static_cast<engine::CCString*>(lucky->objectAtIndex(i));
        QD_NodeLuckyPlayer* row = QD_NodeLuckyPlayer::create();
        // A row that cannot be made is skipped before the position moves on, so it leaves no gap.
        if (!row) continue;
        row->setLuckyPlayerData(name->getCString());
        row->setPosition(at);
        m_pWinScroll->getContainer()->addChild(row);
        at.y -= h;
    }
    // The content has grown since scrollInto set the offset, so the offset to the top is worked
    // out again.
    m_pWinScroll->setContentOffset(engine::CCPoint(0, m_pWinScroll->minContainerOffset().y));
}

bool QD_NodeHuLaoPreReport::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    char expected[32];
    // Each row's two labels carry its index in their layout names, from 0 to kRows - 1, so the
    // expected names are built here and compared one by one.
    for (int i = 0; i < kRows; ++i) {
        std::snprintf(expected, sizeof expected, "m_pAttack%d", i);
        if (bindMember(name, expected, node, m_pAttack[i])) return true;
        std::snprintf(expected, sizeof expected, "m_pUserName%d", i);
        if (bindMember(name, expected, node, m_pUserName[i])) return true;
    }
    // These strings must match the layouts exactly; the lucky player node's name has no m_p
    // prefix, unlike the others.
    return bindMember(name, "m_pBossLevel", node, m_pBossLevel) || bindMember(name, "m_pLevelTime", node, m_pLevelTime) ||
           bindMember(name, "m_pNodeWin", node, m_pNodeWin) || bindMember(name, "m_pNodeLose", node, m_pNodeLose) ||
           bindMember(name, "NodeLuckyPlayer", node, m_pNodeLuckyPlayer) ||
           bindMember(name, "m_pNodeWinSub", node, m_pNodeWinSub) ||
           bindMember(name, "m_pNodeWinScorll", node, m_pNodeWinScorll) ||
           bindMember(name, "m_pNodeLoseScorll", node, m_pNodeLoseScorll);
}

engine::CallFuncOSelector QD_NodeHuLaoPreReport::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                const char* name)
{
    // The layouts call the button's handler onCloseClick, while the method here has another name.
    if (target == this && name && std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_NodeHuLaoPreReport::onBackClick);
    return nullptr;
}

void QD_NodeHuLaoPreReport::onBackClick(engine::CCObject*)
{
    QD_Message::sharedQD_Message()->showMessage("", kBackWait);
    // The window is not opened here but when the server's reply reaches onReportMsg; an index
    // other than 0 and 2 sends no request.
    if (m_nRaidIndex == 2) cs_nanm_open();
    else if (m_nRaidIndex == 0) cs_hula_open();
}

// Registers for both replies before the request goes out, so that even a quick answer finds its
// handler.
void QD_NodeHuLaoPreReport::openRequest(uint16_t request, uint16_t state, uint16_t progress)
{
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_NodeHuLaoPreReport::onReportMsg);
    socket->registerResponseObject(state, handler, this);
    socket->registerResponseObject(progress, handler, this);
    playermsg::send(request, state);
}

void QD_NodeHuLaoPreReport::cs_hula_open() { openRequest(11201, 11202, 11203); }
void QD_NodeHuLaoPreReport::cs_nanm_open() { openRequest(12401, 12402, 12403); }

// Handles the replies to the open requests. Each id is unregistered as it arrives, so a reply is
// handled once per request; an id that never comes stays registered until the destructor.
void QD_NodeHuLaoPreReport::onReportMsg(engine::CCNode*, void* response)
{
    int messageId = 0;
    SerBuffer* body = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), messageId, body)) return;
    SocketClient::getInstance()->unregisterResponseObject(messageId, this);
    // The progress replies only take down the messages on screen; they do not open the window.
    if (messageId == 11203 || messageId == 12403) {
        QD_Message::sharedQD_Message()->removeALLMessage();
        return;
    }
    if (messageId == 12402) QD_Message::sharedQD_Message()->removeALLMessage();
    if (messageId != 11202 && messageId != 12402) return;
    // The raid window takes this node's place in the main scene.
    NSGameFunction::CCFunctionInterface* function = nullptr;
    // State reply 11202 opens function 202 and 12402 function 201; if the function is not found,
    // this report stays. Nothing may use this node's members after the replacement, since it can
    // destroy the node.
    if (JN_FunctionManager::getInstance()->queryFunctionByType(messageId == 11202 ? 202 : 201, &function) && function)
        NSGameFunction::CCFunctionInterface::replaceMainSceneSubLayer(function->createFunctionDialog());
}
