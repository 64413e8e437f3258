/*
 * Runs the friend window, which shows one of four lists in the same frame: friends, players to
 * add, energy gifts to take, and friends to delete. The tab handlers change the mode and mark the
 * window dirty; the refresh then throws the old scroll view away and builds fresh rows from the
 * friend manager's data. Row buttons carry the player's role id as their tag, which the handlers
 * read back to send requests. Replies do not change rows one by one: their arrival removes the
 * messages on screen and marks the window for another rebuild. Row nodes are reached through
 * members that are only good for the row read last.
 */
#include "features/social/QD_LayerFriend.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "cocoa/CCArray.h"
#include "ui/nav/CCFunctionInterface.h"
#include "model/base/CheckedFormat.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "features/social/QD_MailEdit.h"
#include "ui/nav/JN_FunctionManager.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "platform/CCCommon.h"
#include "model/player/GerTemplete.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"
#include "model/player/QD_TitleManager.h"
#include "model/player/detail/Request.h"
#include "model/social/QD_DataFriend.h"
#include "model/social/QD_FriendManager.h"
#include "features/social/detail/FriendRows.h"
#include "ui/widgets/EmptyListNote.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "ui/widgets/NodeText.h"

namespace {

/// The friend replies and pushes the window redraws on.
constexpr uint16_t kFriendReplyIds[] = {11702, 11707, 11709, 11721, 11731, 11732, 11740, 11742, 11743, 11745, 11746};
constexpr engine::ccColor3B kFriendGrey{0x44, 0x44, 0x44};
constexpr engine::ccColor3B kFriendWhite{255, 255, 255};
// Where the close button leads: onCloseClick goes to this function rather than removing the window
// itself.
constexpr int kFriendHomeFunction = 301;
/// U+2006, which some keyboards put between syllables.
constexpr const char* kFriendSixPerEmSpace = "\xE2\x80\x86";

// Reads back what tag() stored. Ids above the int range survive the two casts: 4294967295 is kept
// as -1 and comes back as 4294967295. A sender that is not a node gives 0.
uint32_t roleOf(engine::CCObject* sender)
{
    auto* node = dynamic_cast<engine::CCNode*>(sender);
    return node ? static_cast<uint32_t>(node->getTag()) : 0;
}

void tag(engine::CCNode* node, uint32_t roleId)
{
    if (node) node->setTag(static_cast<int>(roleId));
}

/// Days since the epoch of the local calendar date of `t`.
long localDay(std::time_t t)
{
    std::tm local{};
    // A time that cannot be converted counts as day 0.
    if (!localtime_r(&t, &local)) return 0;
    // Days from civil (proleptic Gregorian), year and month of the local date.
    const int y = local.tm_year + 1900 - (local.tm_mon < 2 ? 1 : 0);
    // Years are grouped into eras of 400, which have a fixed length of 146097 days. The y - 399
    // makes the division round down for negative years, where C++ would round towards zero, so yoe
    // stays within 0 to 399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int m = local.tm_mon + 1;
    // Years are counted from March, so a leap day falls at the very end and needs no test here.
    // March 1 gives 0 and January 1 gives (153 * 10 + 2) / 5 + 1 - 1 = 306.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + local.tm_mday - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Shifts the count so that 1970-01-01 is day 0. For that date y is 1969, era 4, yoe 369, doy
    // 306 and doe 135080; 4 * 146097 + 135080 is 719468, which the subtraction brings to 0.
    return static_cast<long>(era) * 146097 + doe - 719468;
}

}  // namespace

// When init fails, the release drops the only reference, and the destructor then undoes the reply
// registrations the constructor made.
QD_LayerFriend* QD_LayerFriend::create(bool mail)
{
    auto* window = new QD_LayerFriend(mail);
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

// Registers for the replies before init runs, so the destructor has to unregister them even for a
// window that was never shown. The row array is created here and owned until the destructor.
QD_LayerFriend::QD_LayerFriend(bool mail) : m_bMail(mail), m_pRows(new engine::CCArray())
{
    m_pRows->init();
    m_bShowRoleInfoPanel = true;
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_LayerFriend::onServerMsgRecv);
    for (uint16_t id : kFriendReplyIds) socket->registerResponseObject(id, handler, this);
}

QD_LayerFriend::~QD_LayerFriend()
{
    if (SocketClient::isAlive())
        for (uint16_t id : kFriendReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    // The edit box is a plain pointer without a reference of its own, but it holds this window as
    // its delegate; clearing that keeps it from calling a destroyed window should it live longer.
    if (Account) Account->setDelegate(nullptr);
    // Pairs with the retain in stackRows. A window destroyed between two rebuilds still holds its
    // last view.
    if (m_pScrollView) m_pScrollView->release();
    m_pRows->release();
    releaseMember(m_pContainer);
    releaseMember(btFriend);
    releaseMember(btAddList);
    releaseMember(btGetEnergy);
    releaseMember(btDelFriend);
    releaseMember(Node_GetTimes);
    releaseMember(getEnergyTimes);
    releaseMember(NodeReceive);
    releaseMember(GetAllEnergy);
    releaseMember(LastTimes);
    releaseMember(NodeFriendCount);
    releaseMember(ItemCount);
    releaseMember(NodeAddFriend);
    releaseMember(m_pNodeChangeFriend);
    releaseMember(addListSize);
}

bool QD_LayerFriend::init()
{
    if (!QD_LayerWindow::init()) return false;
    // The main layout and the row layouts are read with the same owner. This flag tells
    // onAssignCCBMemberVariable which set of names is meant: kept members of the window, or
    // passing members of a row.
    m_bReadingMain = true;
    engine::CCNode* root = loadResource(kLayout);
    m_bReadingMain = false;
    // Without these two nodes no list has a frame to stand in, so the window is refused. Other
    // nodes may be missing.
    if (!root || !m_pContainer || !addListSize) return false;
    addChild(root);
    clearRowMembers();
    // This row is read only to measure it and is not added to the list, so its pointers are
    // cleared again below. The size must be known before onResetWnd, because stackRows places the
    // rows by it.
    readLayout(kPlayerRow, this);  // binds the row size
    if (cellSize)
        m_rowSize = engine::CCSize(cellSize->getContentSize().width * cellSize->getScaleX(),
                                   cellSize->getContentSize().height * cellSize->getScaleY());
    clearRowMembers();
    if (btFriend) btFriend->setIsScale(false);
    NSGameHelper::adjustScrollNode(addListSize);
    NSGameHelper::adjustScrollNode(m_pContainer);
    // Taken after the adjustment above, so the list of players to add gets the adjusted height on
    // each rebuild.
    m_addListViewSize = addListSize->getContentSize();
    // Builds the window at once from whatever friends the manager already has; the reply to the
    // request below redraws it.
    onResetWnd();
    if (QD_FriendManager::getInstance()->cs_friend_get_list(QD_FriendManager::kFriendList))
        QD_Message::sharedQD_Message()->showMessage("获取好友列表...", 60);
    return true;
}

void QD_LayerFriend::onEnter()
{
    QD_LayerWindow::onEnter();
    if (m_nFriendType != kFriends) m_nFriendType = kFriends;
}

void QD_LayerFriend::onResetWnd()
{
    entryView();
    updateButton();
}

void QD_LayerFriend::updateButton()
{
    // The buttons stand in the order of the mode numbers, which start at 1: mode 2 disables
    // buttons[1], btAddList, and enables the other three. A new mode or another order has to keep
    // the two in step.
    engine::CCMenuItemImage* buttons[] = {btFriend, btAddList, btGetEnergy, btDelFriend};
    for (int i = 0; i < 4; ++i)
        if (buttons[i]) buttons[i]->setEnabled(i + 1 != m_nFriendType);
}

// ---- Texts

std::string QD_LayerFriend::onlineText(uint32_t logoutTime, uint32_t now)
{
    if (logoutTime == 0) return "当前在线";
    // Subtracted as signed 64-bit, so a logout time slightly ahead of now gives a negative number
    // instead of a huge one and falls through to the last text. 90000 seconds read as 1 day, 7300
    // as 2 hours and 59 as 1 minute.
    const long long d = static_cast<long long>(now) - logoutTime;
    if (d >= 86400) return std::to_string(d / 86400) + "天前在线";
    if (d >= 3600) return std::to_string(d / 3600) + "小时前在线";
    if (d >= 60) return std::to_string(d / 60) + "分钟前在线";
    return "1分钟前在线";
}

std::string QD_LayerFriend::giftDayText(uint32_t sendTime, std::time_t now)
{
    // A gift without a send time is shown as sent today.
    if (sendTime == 0) return "今日";
    // Calendar days are compared, not spans of 24 hours: a gift sent at 23:50 and looked at 20
    // minutes later, at 00:10, is already 1 day old.
    const long days = localDay(now) - localDay(static_cast<std::time_t>(sendTime));
    if (days == 0) return "今日";
    return std::to_string(days) + "天前";
}

std::string QD_LayerFriend::friendName(uint32_t roleId) const
{
    // An id the manager does not know gives an empty name rather than an error.
    const QD_DataFriend* f = QD_FriendManager::getInstance()->queryFriendDataByRoleID(roleId);
    return f ? f->getName() : std::string();
}

// ---- Rebuild

void QD_LayerFriend::clearRowMembers()
{
    // These pointers are not retained. Clearing them before each row is read keeps a node that is
    // absent from the new layout from still pointing into the previous row, which would then be
    // changed by mistake.
    roleIcon = m_pSprite_level = nullptr;
    roleName = roleLevel = fightPower = status = invite = m_pTTFSendEnergy = nullptr;
    cellSize = nodeAdd = nodeDel = nodeMail = m_pNodeSend = m_pNodeMail = NodeJiaYuan = nullptr;
    btAdd = btDel = m_pBtSendEnergy = m_pBtHeadInfo = m_pBtGoFriendHome = m_pBtGiveEnergy = nullptr;
    m_pBtMail = nullptr;
    IconMonster = IconFrame = gold = badge = nullptr;
    for (engine::CCSprite*& star : m_stars) star = nullptr;
}

void QD_LayerFriend::showHead(const QD_DataFriend& player)
{
    // With neither a head picture nor a known title there is nothing to choose an icon by, so the
    // layout's own icon stays.
    if (player.getHead() == 0 && !QD_TitleManager::getInstance()->getTitleByID(player.getTitle())) {
        engine::CCLog("ERROR:未找到官职：%d", player.getTitle());
        return;
    }
    NSGameHelper::setRoleIcon(roleIcon, player.getIsMale(), player.getHead(), player.getTitle());
}

// Reads one row and fills in what the row layouts share; the caller adds the rest through the row
// members before it reads the next row, which overwrites them. The row is kept by m_pRows until
// stackRows gives it a parent. Null means the layout could not be read and nothing was added.
engine::CCNode* QD_LayerFriend::readRow(const char* layout, const QD_DataFriend& player)
{
    clearRowMembers();
    engine::CCNode* row = readLayout(layout, this);
    if (!row) return nullptr;
    nodetext::setText(roleName, friendrows::nameWithLocation(player));
    nodetext::setText(fightPower, std::to_string(player.getFightPower()));
    nodetext::setText(roleLevel, "lv." + std::to_string(player.getLevel()));
    if (m_pSprite_level && roleLevel) {
        // The text stands where the tag began, so the row has no empty plate.
        roleLevel->setPositionX(m_pSprite_level->boundingBox().getMinX());
        m_pSprite_level->setVisible(false);
    }
    showHead(player);
    m_pRows->addObject(row);
    return row;
}

void QD_LayerFriend::fillFriendRow(const QD_DataFriend& player)
{
    nodetext::show(m_pNodeMail, m_bMail);
    nodetext::show(m_pNodeSend, !m_bMail);
    const uint32_t id = player.getRoleID();
    tag(m_pBtGoFriendHome, id);
    tag(m_pBtHeadInfo, id);
    tag(m_pBtMail, id);
    tag(m_pBtSendEnergy, id);
    // 1 means energy can still be sent; 0 and 2 both read as already sent and lock the button.
    // Another value leaves button and text as the layout has them.
    const uint8_t sendState = player.getCanSendEnergy();
    if (sendState == 1) {
        if (m_pBtSendEnergy) m_pBtSendEnergy->setEnabled(true);
        nodetext::setText(m_pTTFSendEnergy, "送体力");
    } else if (sendState == 0 || sendState == 2) {
        if (m_pBtSendEnergy) m_pBtSendEnergy->setEnabled(false);
        nodetext::setText(m_pTTFSendEnergy, "已赠送");
    }
    nodetext::show(NodeJiaYuan, friendrows::homeLandShown(player.getLevel()));
    // A logout time of 0 means the friend is online; the icon of a friend who is away is greyed.
    if (player.getLogoutTime() != 0 && roleIcon) roleIcon->setColor(kFriendGrey);
    if (!player.getCanGold()) nodetext::show(gold, false);
    if (!player.getCanBadge()) nodetext::show(badge, false);
    int stars = 0;
    // The friend's general decides portrait and stars. When its template is not found, the
    // portrait is hidden and stars stays 0, so the loop at the end hides all seven.
    if (GerTemplete* general = QD_GerManager::getInstance()->getGerTempleteByID(player.getMonsterTID())) {
        stars = general->getGerStar();
        // The face changes with every ten ranks: rank 9 asks for face 1 and rank 23 for face 3. If
        // there is no such frame, the portrait keeps the layout's picture but is still shown.
        if (engine::CCSpriteFrame* face =
                NSGameHelper::createSpriteFrame(general->getGerFace(player.getRank() / 10 + 1))) {
            if (IconMonster) {
                IconMonster->setDisplayFrame(face);
                // The portrait is grey until the server's clock reaches the end of the cooldown.
                // White has to be set as well, since setColor replaces whatever tint the layout
                // gave.
                const bool cooling = SocketClient::getInstance()->getServerTime() < player.getMatingCoolSecond();
                IconMonster->setColor(cooling ? kFriendGrey : kFriendWhite);
            }
            NSGameHelper::setHeadFrame(IconFrame, stars, 0, player.getRank());
        }
        nodetext::show(IconMonster, true);
    } else {
        nodetext::show(IconMonster, false);
    }
    nodetext::show(IconFrame, true);
    for (int i = 0; i < 7; ++i) nodetext::show(m_stars[i], i < stars);
}

// Puts the collected rows into a new scroll view and the view into host, whose former children are
// removed. The view is retained in m_pScrollView without releasing an earlier one, so entryView
// must have let go of that first. Returns null, leaving host as it was, when no view could be
// made.
engine::extension::CCScrollView* QD_LayerFriend::stackRows(engine::CCNode* host, engine::CCSize size)
{
    auto* view = engine::extension::CCScrollView::create(size);
    if (!view) return nullptr;
    view->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    const unsigned int count = m_pRows->count();
    const float height = m_rowSize.height * count;
    engine::CCNode* content = view->getContainer();
    content->setContentSize(engine::CCSize(m_rowSize.width, height));
    for (unsigned int i = 0; i < count; ++i) {
        auto* row = static_cast<engine::CCNode*>(m_pRows->objectAtIndex(i));
        row->ignoreAnchorPointForPosition(false);
        row->setContentSize(m_rowSize);
        row->setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
        // The vertical axis points up, so the first row gets the greatest y. With three rows of
        // height 100, row 0 has its centre at 250 and row 2 at 50.
        row->setPosition(engine::CCPoint(m_rowSize.width / 2, (count - i - 0.5f) * m_rowSize.height));
        content->addChild(row);
    }
    // Starts at the top of the list. Content of 300 in a view of 200 is moved to -100, which shows
    // its upper part; content of 100 is moved to +100, so a short list hangs from the top edge
    // instead of lying at the bottom.
    view->setContentOffset(engine::CCPoint(0, size.height - height), false);
    if (host) {
        host->removeAllChildrenWithCleanup(true);
        host->addChild(view);
    }
    view->retain();
    m_pScrollView = view;
    return view;
}

// Rebuilds the current mode's list from nothing. The old view and rows go first, then the badge
// and the mode's panels are set, the rows read and stacked, and the note for an empty list added
// last, because stackRows empties the frame.
void QD_LayerFriend::entryView()
{
    // The y of 1000 stands for "no earlier view": it fails the offset.y < 10 test further down, so
    // the first build keeps its place at the top.
    engine::CCPoint offset(-1, 1000);
    engine::CCSize contentSize(0, 0);
    if (m_pScrollView) {
        offset = m_pScrollView->getContentOffset();
        contentSize = m_pScrollView->getContainer()->getContentSize();
        m_pScrollView->removeFromParentAndCleanup(true);
        m_pScrollView->release();
        m_pScrollView = nullptr;
    }
    // The array held the old rows as well as the view did; both have to let go before the rows can
    // be freed.
    m_pRows->removeAllObjects();
    if (m_pEmptyNote) m_pEmptyNote->removeFromParentAndCleanup(true);
    // The note is a plain pointer, so it must not outlive the removal above; stackRows would also
    // remove it along with the frame's other children.
    m_pEmptyNote = nullptr;
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("pic_2.plist");

    QD_FriendManager* friends = QD_FriendManager::getInstance();
    const QD_FriendManager::List& list = friends->getFriendList();
    int waiting = 0;
    for (const QD_DataFriend* f : list)
        if (f->getCanGiveEnergy()) ++waiting;
    // The badge counts gifts that can really be taken: with 5 waiting and 3 takes left it shows 3,
    // and with none left it is hidden and the button that takes them all is disabled.
    waiting = std::min<int>(waiting, friends->getGetEnergyLastTimes());
    nodetext::show(Node_GetTimes, waiting != 0);
    if (waiting != 0) nodetext::setText(getEnergyTimes, std::to_string(waiting));

    switch (m_nFriendType) {
    case kFriends: {
        nodetext::show(NodeAddFriend, false);
        nodetext::show(m_pNodeChangeFriend, false);
        nodetext::show(NodeReceive, false);
        nodetext::show(NodeFriendCount, true);
        for (QD_DataFriend* f : list)
            if (readRow(kFriendRow, *f)) fillFriendRow(*f);
        if (auto* view = stackRows(m_pContainer, m_pContainer->getContentSize())) view->setSwaller(true);
        nodetext::setText(ItemCount, std::to_string(list.size()) + "/100");
        break;
    }
    case kAddList: {
        nodetext::show(NodeReceive, false);
        nodetext::show(NodeFriendCount, false);
        nodetext::show(NodeAddFriend, true);
        nodetext::show(m_pNodeChangeFriend, true);
        const uint32_t now = SocketClient::getInstance()->getServerTime();
        // State 1 can be invited, 0 has been invited and 2 is already a friend; only state 1
        // leaves the button enabled.
        for (QD_DataFriend* f : friends->getAddList()) {
            if (!readRow(kPlayerRow, *f)) continue;
            nodetext::show(nodeAdd, true);
            tag(btAdd, f->getRoleID());
            const uint8_t state = f->getCanAdd();
            if (state == 1) nodetext::setText(invite, "邀请");
            if (state == 0) nodetext::setText(invite, "已邀请");
            if (state == 2) nodetext::setText(invite, "已添加");
            if (btAdd) btAdd->setEnabled(state == 1);
            nodetext::show(invite, true);
            nodetext::setText(status, onlineText(f->getLogoutTime(), now));
        }
        engine::extension::CCScrollView* view = stackRows(addListSize, m_addListViewSize);
        // Keeps the scroll position over a rebuild, for instance after an invitation. It is
        // restored only when the new content is at least about as tall as the old one; on a
        // shorter list the old offset could point past the rows. The other modes start at the top
        // again.
        if (view && offset.y < 10 && view->getContainer()->getContentSize().height > contentSize.height - 1)
            view->setContentOffset(offset, false);
        break;
    }
    case kGifts: {
        nodetext::show(NodeAddFriend, false);
        nodetext::show(m_pNodeChangeFriend, false);
        nodetext::show(NodeFriendCount, false);
        nodetext::show(NodeReceive, true);
        nodetext::setText(LastTimes, std::to_string(friends->getGetEnergyLastTimes()));
        if (GetAllEnergy) {
            GetAllEnergy->setSelected(false);
            GetAllEnergy->setEnabled(waiting != 0);
        }
        const std::time_t now = std::time(nullptr);
        for (QD_DataFriend* f : list) {
            // The gift test comes first, so no row is read for friends without a gift, and
            // m_pRows->count() below is the number of gifts listed.
            if (!f->getCanGiveEnergy() || !readRow(kGiftRow, *f)) continue;
            tag(m_pBtHeadInfo, f->getRoleID());
            tag(m_pBtGiveEnergy, f->getRoleID());
            if (m_pBtGiveEnergy) m_pBtGiveEnergy->setEnabled(true);
            nodetext::setText(status, giftDayText(f->getSendTime(), now));
        }
        stackRows(m_pContainer, m_pContainer->getContentSize());
        nodetext::setText(ItemCount, std::to_string(m_pRows->count()) + "/100");
        break;
    }
    case kDelete: {
        nodetext::show(NodeReceive, false);
        nodetext::show(NodeAddFriend, false);
        nodetext::show(m_pNodeChangeFriend, false);
        nodetext::show(NodeFriendCount, true);
        const uint32_t now = SocketClient::getInstance()->getServerTime();
        for (QD_DataFriend* f : list) {
            if (!readRow(kPlayerRow, *f)) continue;
            nodetext::show(nodeDel, true);
            tag(btDel, f->getRoleID());
            nodetext::setText(status, onlineText(f->getLogoutTime(), now));
        }
        stackRows(m_pContainer, m_pContainer->getContentSize());
        nodetext::setText(ItemCount, std::to_string(list.size()) + "/100");
        break;
    }
    default: break;
    }
    // An empty list says so (the rebuild above emptied its frame).
    const char* empty = m_nFriendType == kAddList  ? "暂时没有可以添加的训练师"
                        : m_nFriendType == kDelete ? "还没有好友"
                        : m_nFriendType == kFriends ? (m_bMail ? "还没有好友" : "还没有好友，去添加好友吧")
                                                     : nullptr;
    engine::CCNode* frame = m_nFriendType == kAddList ? addListSize : m_pContainer;
    // Rows are counted, not manager entries, so the note matches what is on screen. The gift mode
    // has no text and therefore gets no note.
    m_pEmptyNote = empty && m_pRows->count() == 0 ? emptylistnote::add(frame, empty) : nullptr;
    if (m_pEmptyNote) emptylistnote::show(m_pEmptyNote, 0, empty);
    // The rows now belong to the view and the next rebuild may free them, so no pointer into them
    // is kept.
    clearRowMembers();
}

// ---- Handlers

void QD_LayerFriend::switchMode(int type)
{
    if (m_nFriendType == type) return;
    m_nFriendType = type;
    dirty();
}

void QD_LayerFriend::onFriendClicked(engine::CCObject*) { switchMode(kFriends); }

void QD_LayerFriend::onAddListClicked(engine::CCObject*)
{
    // Checked here as well as in switchMode, so that tapping the open tab does not send another
    // request.
    if (m_nFriendType == kAddList) return;
    // The switch comes before the request: the window can show the players it already knows, and
    // the reply redraws the list.
    switchMode(kAddList);
    QD_FriendManager::getInstance()->cs_friend_get_add_list();
    friendrows::wait(15);
}

void QD_LayerFriend::onGetEnergyClicked(engine::CCObject*) { switchMode(kGifts); }
void QD_LayerFriend::onDeleteFriendClicked(engine::CCObject*) { switchMode(kDelete); }

void QD_LayerFriend::onSendEnergyClicked(engine::CCObject* sender)
{
    friendrows::wait(15);
    QD_FriendManager::getInstance()->cs_friend_send_energy(roleOf(sender));
}

void QD_LayerFriend::onRoleInfoClicked(engine::CCObject* sender)
{
    m_nSelectRoleID = roleOf(sender);
    friendrows::compareLineUp(m_nSelectRoleID);
}

void QD_LayerFriend::onGoFriendHomeClicked(engine::CCObject* sender)
{
    m_nSelectRoleID = roleOf(sender);
    const QD_DataFriend* f = QD_FriendManager::getInstance()->queryFriendDataByRoleID(m_nSelectRoleID);
    // The friend may have left the list since the row was built, and the level rule that shows the
    // button is applied again before the visit.
    if (!f || !friendrows::homeLandShown(f->getLevel())) return;
    friendrows::visitHomeLand(m_nSelectRoleID);
}

void QD_LayerFriend::onDelClicked(engine::CCObject* sender)
{
    const uint32_t roleId = roleOf(sender);
    const std::string name = friendName(roleId);
    // The confirmation callback ignores its argument, so the id waits here until the player
    // answers. The profile and home buttons write the same member.
    m_nSelectRoleID = roleId;
    const bool friendMode = m_nFriendType == kDelete;
    const std::string text = checkedformat::format(
        friendMode ? "训练师，请确认是否要和%s绝交？" : "训练师，请确认是否要和%s冰释前嫌？", {checkedformat::Arg::text(name)});
    QD_Message::sharedQD_Message()->showMessage(
        friendMode ? "删除好友" : "删除仇人", text.c_str(), "确定", "取消", this,
        static_cast<engine::CallFuncOSelector>(&QD_LayerFriend::cs_friend_delete),
        static_cast<engine::CallFuncOSelector>(&QD_LayerFriend::onCancel));
}

void QD_LayerFriend::cs_friend_delete(engine::CCObject*)
{
    QD_FriendManager::getInstance()->cs_friend_delete(QD_FriendManager::kFriendList, m_nSelectRoleID);
    friendrows::wait(999);
}

void QD_LayerFriend::onGiveEnergyClicked(engine::CCObject* sender)
{
    // Asked before the wait message goes up, so a refused take leaves no wait behind.
    if (!friendrows::canTakeEnergy()) return;
    friendrows::wait(15);
    QD_FriendManager::getInstance()->cs_friend_give_energy({roleOf(sender)});
}

void QD_LayerFriend::onSearchClicked(engine::CCObject*)
{
    const std::string name = Account && Account->getText() ? Account->getText() : "";
    if (name.empty()) return;
    QD_FriendManager::getInstance()->cs_friend_explore(name);
    friendrows::wait(15);
}

void QD_LayerFriend::onAddClicked(engine::CCObject* sender)
{
    const uint32_t roleId = roleOf(sender);
    // The player's own id is refused here, before a request is sent and before the button is
    // locked.
    if (static_cast<uint32_t>(QD_RoleData::getInstance()->getUID()) == roleId) {
        friendrows::toast("不能添加自己为好友。");
        return;
    }
    QD_FriendManager* friends = QD_FriendManager::getInstance();
    friends->cs_friend_add(roleId);
    if (auto* button = dynamic_cast<engine::CCMenuItemImage*>(sender)) button->setEnabled(false);
    for (QD_DataFriend* f : friends->getAddList())
        if (f->getRoleID() == roleId) {
            // Locking the button alone would not last, as a rebuild makes new buttons from the
            // stored state. With the state at 0, a redraw before the reply still shows the player
            // as invited.
            f->setCanAdd(0);
            break;
        }
    friendrows::wait(60);
}

void QD_LayerFriend::onCloseClick(engine::CCObject* sender)
{
    JN_FunctionManager::getInstance()->goFunction(kFriendHomeFunction, sender);
}

void QD_LayerFriend::onGetAllEnergyClicked(engine::CCObject*, unsigned int)
{
    // Checked before the question is put; the request itself goes out from onReceiveAllEnergy once
    // the player has agreed.
    if (!friendrows::canTakeEnergy()) return;
    QD_Message::sharedQD_Message()->showMessage(
        "提示", "确定全部领取并回赠好友吗?", "确定", "取消", this,
        static_cast<engine::CallFuncOSelector>(&QD_LayerFriend::onReceiveAllEnergy),
        static_cast<engine::CallFuncOSelector>(&QD_LayerFriend::onCancel));
}

void QD_LayerFriend::onReceiveAllEnergy(engine::CCObject*)
{
    friendrows::wait(15);
    QD_FriendManager::getInstance()->cs_friend_give_all_enargy();
}

void QD_LayerFriend::onGiveMoreFriendClicked(engine::CCObject*, unsigned int)
{
    QD_FriendManager::getInstance()->cs_friend_get_add_list();
    friendrows::wait(15);
}

void QD_LayerFriend::onMailClicked(engine::CCObject* sender, unsigned int)
{
    if (QD_MailEdit* editor = QD_MailEdit::create(friendName(roleOf(sender)))) pushLayer(editor, true);
}

// Serves all the registered ids alike and reads nothing from the reply, since the rebuild takes
// its data from the friend manager. It removes all messages, not only the one for the request that
// was answered.
void QD_LayerFriend::onServerMsgRecv(engine::CCNode*, void*)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    dirty();
}

void QD_LayerFriend::editBoxEditingDidEnd(engine::extension::CCEditBox* editBox)
{
    std::string text = editBox->getText() ? editBox->getText() : "";
    // The search goes on from the place of the cut, not behind it, so two such spaces in a row are
    // both removed. The whole three-byte sequence is erased, which keeps the rest valid UTF-8.
    for (std::string::size_type at = text.find(kFriendSixPerEmSpace); at != std::string::npos;
         at = text.find(kFriendSixPerEmSpace, at))
        text.erase(at, std::strlen(kFriendSixPerEmSpace));
    editBox->setText(text.c_str());
}

// ---- Binding

bool QD_LayerFriend::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base window gets the first chance at a name; only what it does not take is matched here.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    if (std::strcmp(name, "node_addfriend") == 0) return true;  // only its size is read, by the friend window
    if (m_bReadingMain) {
        if (std::strcmp(name, "Account") == 0) {
            Account = dynamic_cast<engine::extension::CCEditBox*>(node);
            if (Account) Account->setDelegate(this);
            // A node of another type under this name is reported as not bound, and the window then
            // works without a search box.
            return Account != nullptr;
        }
        return bindMember(name, "m_pContainer", node, m_pContainer) || bindMember(name, "btFriend", node, btFriend) ||
               bindMember(name, "btAddList", node, btAddList) || bindMember(name, "btGetEnergy", node, btGetEnergy) ||
               bindMember(name, "btDelFriend", node, btDelFriend) ||
               bindMember(name, "Node_GetTimes", node, Node_GetTimes) ||
               bindMember(name, "getEnergyTimes", node, getEnergyTimes) ||
               bindMember(name, "NodeReceive", node, NodeReceive) ||
               bindMember(name, "GetAllEnergy", node, GetAllEnergy) || bindMember(name, "LastTimes", node, LastTimes) ||
               bindMember(name, "NodeFriendCount", node, NodeFriendCount) ||
               bindMember(name, "ItemCount", node, ItemCount) || bindMember(name, "NodeAddFriend", node, NodeAddFriend) ||
               bindMember(name, "m_pNodeChangeFriend", node, m_pNodeChangeFriend) ||
               bindMember(name, "addListSize", node, addListSize);
    }
    // Row members: the nodes of the row read last, not kept.
    struct Slot {
        const char* name;
        engine::CCNode** node;
    };
    const Slot nodes[] = {{"cellSize", &cellSize}, {"nodeAdd", &nodeAdd},         {"nodeDel", &nodeDel},
                          {"nodeMail", &nodeMail}, {"m_pNodeSend", &m_pNodeSend}, {"m_pNodeMail", &m_pNodeMail},
                          {"NodeJiaYuan", &NodeJiaYuan}};
    for (const Slot& slot : nodes)
        if (std::strcmp(name, slot.name) == 0) {
            *slot.node = node;
            // These nodes start hidden because the same row layout serves several modes; entryView
            // shows nodeAdd for players to add and nodeDel for friends to delete.
            if (slot.node == &nodeAdd || slot.node == &nodeDel || slot.node == &nodeMail) node->setVisible(false);
            return true;
        }
    // Binds by name and casts to the slot's own type. A matching name counts as handled even when
    // the cast fails, so the slot may be null and code using it directly has to test it.
    auto pick = [&](const char* expected, auto*& slot) {
        if (std::strcmp(name, expected) != 0) return false;
        slot = dynamic_cast<std::remove_reference_t<decltype(*slot)>*>(node);
        return true;
    };
    // The layout counts from 1 and the array from 0: star1 goes to m_stars[0] and star7 to
    // m_stars[6].
    for (int i = 0; i < 7; ++i)
        if (pick(("star" + std::to_string(i + 1)).c_str(), m_stars[i])) return true;
    return pick("roleIcon", roleIcon) || pick("roleName", roleName) || pick("roleLevel", roleLevel) ||
           pick("m_pSprite_level", m_pSprite_level) ||
           pick("fightPower", fightPower) || pick("status", status) || pick("btAdd", btAdd) ||
           pick("invite", invite) || pick("btDel", btDel) || pick("m_pBtSendEnergy", m_pBtSendEnergy) ||
           pick("m_pTTFSendEnergy", m_pTTFSendEnergy) || pick("m_pBtMail", m_pBtMail) ||
           pick("m_pBtHeadInfo", m_pBtHeadInfo) || pick("m_pBtGoFriendHome", m_pBtGoFriendHome) ||
           pick("IconMonster", IconMonster) || pick("IconFrame", IconFrame) || pick("gold", gold) ||
           pick("badge", badge) || pick("m_pBtGiveEnergy", m_pBtGiveEnergy);
}

engine::CallFuncOSelector QD_LayerFriend::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    struct Entry {
        const char* name;
        engine::CallFuncOSelector selector;
    };
    // The names must match those in the layouts letter for letter. "onMailClicked" leads to
    // onPlayerMailClicked here, while the same name on a control button is resolved to
    // onMailClicked below, as the two kinds of button need different signatures.
    static const Entry kHandlers[] = {
        {"onFriendClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerFriend::onFriendClicked)},
        {"onAddListClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerFriend::onAddListClicked)},
        {"onGetEnergyClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerFriend::onGetEnergyClicked)},
        {"onDeleteFriendClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerFriend::onDeleteFriendClicked)},
        {"onSendEnergyClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerFriend::onSendEnergyClicked)},
        {"onRoleInfoClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerFriend::onRoleInfoClicked)},
        {"onGoFriendHomeClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerFriend::onGoFriendHomeClicked)},
        {"onDelClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerFriend::onDelClicked)},
        {"onGiveEnergyClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerFriend::onGiveEnergyClicked)},
        {"onSearchClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerFriend::onSearchClicked)},
        {"onAddClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerFriend::onAddClicked)},
        {"onCloseClick", static_cast<engine::CallFuncOSelector>(&QD_LayerFriend::onCloseClick)},
        {"onMailClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerFriend::onPlayerMailClicked)},
    };
    for (const Entry& entry : kHandlers)
        if (std::strcmp(name, entry.name) == 0) return entry.selector;
    return nullptr;
}

engine::ControlSelector QD_LayerFriend::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onGetAllEnergyClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerFriend::onGetAllEnergyClicked);
    if (std::strcmp(name, "onGiveMoreFriendClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerFriend::onGiveMoreFriendClicked);
    if (std::strcmp(name, "onMailClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerFriend::onMailClicked);
    // A name not listed gets no handler, so a new control button in a layout needs its own entry
    // above.
    return nullptr;
}
