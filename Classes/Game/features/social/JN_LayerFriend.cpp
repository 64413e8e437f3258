/*
 * Drives the friend window, where four tabs share one table view and switching a tab swaps the
 * table's data source, resizes the list area and redraws. Loading the layout fills the member
 * pointers by name; init then builds the sources and the table, asks the friend manager for the
 * list and opens the friends tab. Button handlers send requests through the friend manager, and
 * answers arrive through the socket client in onServerMsgRecv, which either marks the window for a
 * full redraw or refreshes a single row. m_nTab selects the source, the visible panels and the
 * disabled tab button, so it changes in switchTab, which needs the sources to exist already.
 */
#include "features/social/JN_LayerFriend.h"

#include <cstring>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "ui/widgets/EmptyListNote.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "features/social/JN_FriendDataSouce.h"
#include "model/social/QD_DataFriend.h"
#include "model/social/QD_FriendManager.h"
#include "features/social/detail/FriendRows.h"
#include "ui/widgets/NodeText.h"

namespace {

/// The friend replies and pushes the window redraws on.
constexpr uint16_t kFriendsReplyIds[] = {11702, 11707, 11709, 11721, 11731, 11732, 11740,
                                  11742, 11743, 11745, 11746, 20230, 20231};
constexpr int kFriendsHomeFunction = 301;

}  // namespace

JN_LayerFriend* JN_LayerFriend::create() { return createWithInit<JN_LayerFriend>(); }

JN_LayerFriend::JN_LayerFriend()
{
    m_bShowRoleInfoPanel = true;
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&JN_LayerFriend::onServerMsgRecv);
    // The same id list drives registration here and removal in the destructor, so an id added to
    // the array is covered on both sides.
    for (uint16_t id : kFriendsReplyIds) socket->registerResponseObject(id, handler, this);
}

JN_LayerFriend::~JN_LayerFriend()
{
    // The socket client can be gone before the window at shutdown, so it is asked for only while
    // it is alive. While it lives, the handlers must be removed, or a later reply would call into
    // a destroyed window.
    if (SocketClient::isAlive())
        for (uint16_t id : kFriendsReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    if (m_pTable) {
        // The table may outlive this window's reference to it, so it is cut off from its source
        // before deleteSources frees that source.
        m_pTable->setDataSource(nullptr);
        m_pTable->release();
    }
    deleteSources();
    releaseMember(btFriend);
    releaseMember(btAddList);
    releaseMember(btGetEnergy);
    releaseMember(btDelFriend);
    releaseMember(Node_GetTimes);
    releaseMember(getEnergyTimes_);
    releaseMember(NodeAddFriend);
    releaseMember(addListSize);
    releaseMember(node_addfriend);
    // The edit box keeps a plain pointer to this window as its delegate; clearing it first
    // prevents a callback into a destroyed object if someone else still holds the box.
    if (Account) Account->setDelegate(nullptr);
    releaseMember(Account);
    releaseMember(m_pBtnSearch);
    releaseMember(NodeFriendCount);
    releaseMember(ItemCount);
    releaseMember(m_pNodeChangeFriend);
    releaseMember(NodeReceive);
    releaseMember(m_pNodeNoGift);
    releaseMember(LastTimes);
    releaseMember(GetAllEnergy);
    releaseMember(m_pContainer);
}

bool JN_LayerFriend::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    // The container is the one bound node the window cannot do without, since the table is sized
    // from it and placed in it. The other layout nodes are optional and are checked for null where
    // they are used.
    if (!root || !m_pContainer) return false;
    addChild(root);
    if (Account) Account->setDelegate(this);
    // Sets the button's first state from the box's current text, because no edit event has fired
    // yet.
    enableSearch();
    NSGameHelper::adjustScrollNode(m_pContainer);
    // Has to come before onFriendClicked below, because switchTab dereferences the source of the
    // chosen tab without a null check.
    iniDataSource();
    if (QD_FriendManager::getInstance()->cs_friend_get_list(QD_FriendManager::kFriendList))
        QD_Message::sharedQD_Message()->showMessage("获取好友列表...", 60);
    // Opens the first tab through the ordinary click path. m_nTab is already kFriends, so the
    // container keeps its size and the call only attaches the source and draws whatever the store
    // holds before the reply.
    onFriendClicked(nullptr);
    return true;
}

void JN_LayerFriend::deleteSources()
{
    for (JN_FriendDataSouce*& source : m_sources) {
        delete source;
        // Nulling the slots makes a second call harmless and lets onResetWnd recognise a missing
        // source.
        source = nullptr;
    }
}

void JN_LayerFriend::iniDataSource()
{
    // An existing table still points at one of the sources about to be deleted, so it is detached
    // first. This order allows the method to run again on a window that already has a table.
    if (m_pTable) m_pTable->setDataSource(nullptr);
    deleteSources();
    m_sources[kFriends] = new JN_OwenFriendDataSource();
    m_sources[kAddList] = new JN_AddFriendDataSource();
    m_sources[kGifts] = new JN_RPSFriendDataSource();
    m_sources[kDelete] = new JN_DelFriendDataSource();
    for (JN_FriendDataSouce* source : m_sources) source->setIsMail(m_bIsMail);
    // The note belongs to the container and dies with the children removed on the next line, so
    // the pointer is dropped here and set again once the new table is in place.
    m_pEmptyNote = nullptr;
    m_pContainer->removeAllChildrenWithCleanup(true);
    if (m_pTable) m_pTable->release();
    m_pTable = engine::extension::CCTableView::create(m_sources[m_nTab], m_pContainer->getContentSize());
    if (!m_pTable) return;
    // Adds the window's own reference on top of the container's, matched by the release in the
    // destructor or at the next rebuild.
    m_pTable->retain();
    m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    m_pContainer->addChild(m_pTable);
    // Added after the table, so that at equal z-order it is drawn over the list.
    m_pEmptyNote = emptylistnote::add(m_pContainer, "");
}

engine::CCMenuItemImage* JN_LayerFriend::getTabButton(int tab) const
{
    switch (tab) {
    case kFriends: return btFriend;
    case kAddList: return btAddList;
    case kGifts: return btGetEnergy;
    case kDelete: return btDelFriend;
    default: return nullptr;
    }
}

engine::CCNode* JN_LayerFriend::getNode(const char* name) const
{
    // Compares with strcmp, so name must not be null. Only the names listed here are answered;
    // others give null even if the layout has such a node.
    if (std::strcmp(name, "NodeAddFriend") == 0) return NodeAddFriend;
    if (std::strcmp(name, "m_pNodeChangeFriend") == 0) return m_pNodeChangeFriend;
    if (std::strcmp(name, "NodeReceive") == 0) return NodeReceive;
    if (std::strcmp(name, "m_pNodeNoGift") == 0) return m_pNodeNoGift;
    if (std::strcmp(name, "NodeFriendCount") == 0) return NodeFriendCount;
    return nullptr;
}

// ---- Tabs

void JN_LayerFriend::switchTab(int tab)
{
    // Must run before m_nTab is overwritten, because the resize depends on both the tab being left
    // and the one being entered.
    updateViewContainer(m_nTab, tab);
    m_nTab = tab;
    if (m_pTable) m_pTable->setDataSource(m_sources[tab]);
    m_sources[tab]->setTablePage(tab);
    // The candidates are requested again on each entry to this tab. The redraw below shows what is
    // stored now, and the reply triggers another one.
    if (tab == kAddList) {
        QD_FriendManager::getInstance()->cs_friend_get_add_list();
        friendrows::wait(15);
    }
    onResetWnd();
}

void JN_LayerFriend::onFriendClicked(engine::CCObject*) { switchTab(kFriends); }
void JN_LayerFriend::onAddListClicked(engine::CCObject*) { switchTab(kAddList); }
void JN_LayerFriend::onGetEnergyClicked(engine::CCObject*) { switchTab(kGifts); }
void JN_LayerFriend::onDeleteFriendClicked(engine::CCObject*) { switchTab(kDelete); }

// Makes room for the search panel on the add tab by taking its height from the list, and gives it
// back on leaving. With a panel 80 high and a container 600 high, entering gives height 520 and a
// position 80 lower; leaving adds 80 to both, so repeated switches do not drift. Moves between the
// other tabs give a delta of 0 and change nothing.
void JN_LayerFriend::updateViewContainer(int from, int to)
{
    if (from == to || !m_pContainer || !node_addfriend) return;
    float delta = 0;
    if (from == kAddList) delta = node_addfriend->getContentSize().height;
    if (to == kAddList) delta = -node_addfriend->getContentSize().height;
    if (delta == 0) return;
    engine::CCSize size = m_pContainer->getContentSize();
    size.height += delta;
    m_pContainer->setContentSize(size);
    // The table has its own view size, which does not follow the container and must be set along
    // with it.
    if (m_pTable) m_pTable->setViewSize(size);
    engine::CCPoint at = m_pContainer->getPosition();
    at.y += delta;
    m_pContainer->setPosition(at);
}

void JN_LayerFriend::updateTableMenu()
{
    // The current tab's button is disabled, so it reads as selected and cannot be tapped again;
    // the others are enabled.
    for (int tab = 0; tab < kTabs; ++tab)
        if (engine::CCMenuItemImage* button = getTabButton(tab)) button->setEnabled(tab != m_nTab);
}

void JN_LayerFriend::updateUI()
{
    QD_FriendManager* friends = QD_FriendManager::getInstance();
    // Counted afresh from the friend list at each redraw, so the badge, the take-all button and
    // the no-gift line all follow from the same number.
    int waiting = 0;
    for (const QD_DataFriend* f : friends->getFriendList())
        if (f->getCanGiveEnergy()) ++waiting;
    // With nothing waiting the label keeps its old text, which does not show because its node is
    // hidden on the next line.
    if (waiting != 0) nodetext::setText(getEnergyTimes_, std::to_string(waiting));
    if (Node_GetTimes) Node_GetTimes->setVisible(waiting != 0);
    if (GetAllEnergy) GetAllEnergy->setVisible(waiting != 0);
    if (NodeAddFriend) NodeAddFriend->setVisible(m_nTab == kAddList);
    if (m_pNodeChangeFriend) m_pNodeChangeFriend->setVisible(m_nTab == kAddList);
    if (NodeReceive) NodeReceive->setVisible(m_nTab == kGifts);
    if (m_pNodeNoGift) m_pNodeNoGift->setVisible(m_nTab == kGifts && waiting == 0);
    if (NodeFriendCount) NodeFriendCount->setVisible(m_nTab == kFriends);
    nodetext::setText(LastTimes, std::to_string(friends->getGetEnergyLastTimes()));
    nodetext::setText(ItemCount,
                        std::to_string(friends->getFriendList().size()) + "/" + std::to_string(friendrows::friendLimit()));
}

// Redraws the tab buttons, the counters and the list, keeping the scroll position when the same
// tab is redrawn. m_nLastTab starts as kTabs, which equals no real tab, so the first redraw never
// restores an offset.
void JN_LayerFriend::onResetWnd()
{
    updateTableMenu();
    updateUI();
    JN_FriendDataSouce* source = m_sources[m_nTab];
    if (!source || !m_pTable) return;
    // Lets the source prepare its rows before the table or the empty note asks for their count.
    source->preReloadData();
    const bool sameTab = m_nTab == m_nLastTab;
    // Read before reloadData, which sets an offset of its own.
    const engine::CCPoint remembered = sameTab ? m_pTable->getContentOffset() : engine::CCPoint(0, 0);
    // Only a list that filled the view had a scroll position to keep: after
    // a shorter one (the empty list before the server's answers) the reload's
    // offset, the top of the list, stands.
    const float heightBefore = m_pTable->getContainer()->getContentSize().height;
    m_pTable->reloadData();
    const float viewHeight = m_pContainer->getContentSize().height;
    // An empty list says so (the gifts tab has its own line for that).
    const char* const emptyTexts[kTabs] = {"还没有好友，去添加好友吧", "暂时没有可以添加的训练师", nullptr,
                                          "还没有好友"};
    if (m_pEmptyNote) {
        m_pEmptyNote->setPosition(engine::CCPoint(m_pContainer->getContentSize().width / 2, viewHeight / 2));
        // The gifts tab passes a row count of 1, so the note counts the list as filled; that tab's
        // entry in emptyTexts is null and must not be shown as text.
        emptylistnote::show(m_pEmptyNote, m_nTab == kGifts ? 1u : source->numberOfCellsInTableView(m_pTable),
                                    emptyTexts[m_nTab]);
    }
    const float contentHeight = m_pTable->getContainer()->getContentSize().height;
    if (sameTab && contentHeight > viewHeight && heightBefore > viewHeight) {
        // Valid offsets run from viewHeight - contentHeight up to 0. With a view of 400 and rows
        // totalling 1000, that is -600 to 0: a remembered -250 is restored, +20 becomes 0, and
        // -700, left over from a longer list, keeps the reload's offset. The extra 1 tolerates
        // rounding at the lower limit.
        if (remembered.y < viewHeight - contentHeight - 1) {
            // the reload's own offset stands
        } else if (remembered.y > 0) {
            m_pTable->setContentOffset(engine::CCPoint(remembered.x, 0), false);
        } else {
            m_pTable->setContentOffset(remembered, false);
        }
    }
    m_nLastTab = m_nTab;
}

// ---- Buttons

void JN_LayerFriend::enableSearch()
{
    // A missing box, a null text and an empty string all count as no name and disable the button.
    const char* typed = Account ? Account->getText() : nullptr;
    if (m_pBtnSearch) m_pBtnSearch->setEnabled(typed && *typed);
}

void JN_LayerFriend::editBoxTextChanged(engine::extension::CCEditBox*, const std::string&) { enableSearch(); }
void JN_LayerFriend::editBoxEditingDidEnd(engine::extension::CCEditBox*) { enableSearch(); }
void JN_LayerFriend::editBoxReturn(engine::extension::CCEditBox*) { enableSearch(); }

void JN_LayerFriend::onSearchClicked(engine::CCObject*)
{
    // Copied into a string before the request, and checked again here so that an empty name is
    // never sent, whatever state the button is in.
    const std::string name = Account && Account->getText() ? Account->getText() : "";
    if (name.empty()) return;
    friendrows::wait(15);
    QD_FriendManager::getInstance()->cs_friend_explore(name);
}

void JN_LayerFriend::onCloseClick(engine::CCObject* sender)
{
    JN_FunctionManager::getInstance()->goFunction(kFriendsHomeFunction, sender);
}

void JN_LayerFriend::onGiveMoreFriendClicked(engine::CCObject*, unsigned int)
{
    QD_FriendManager::getInstance()->cs_friend_get_add_list();
    friendrows::wait(15);
}

void JN_LayerFriend::onGetAllEnergyClicked(engine::CCObject*, unsigned int)
{
    // The confirmation box opens only if energy can be taken. The request itself is sent from
    // onReceiveAllEnergy, once the player confirms.
    if (!friendrows::canTakeEnergy()) return;
    QD_Message::sharedQD_Message()->showMessage(
        "提示", "确定全部领取并回赠好友吗?", "确定", "取消", this,
        static_cast<engine::CallFuncOSelector>(&JN_LayerFriend::onReceiveAllEnergy),
        static_cast<engine::CallFuncOSelector>(&JN_LayerFriend::onCancelReceiveAll));
}

void JN_LayerFriend::onReceiveAllEnergy(engine::CCObject*)
{
    friendrows::wait(15);
    QD_FriendManager::getInstance()->cs_friend_give_all_enargy();
}

// ---- Replies

void JN_LayerFriend::onServerMsgRecv(engine::CCNode*, void* response)
{
    SerBuffer* data = static_cast<SocketResponse*>(response)->getData();
    // Positions the buffer at the reply and yields its id, which decides everything below; the
    // role id is read from the same buffer afterwards.
    const uint16_t id = playermsg::openReply(data);
    // The friend model reads a reply before the window and has already closed
    // the waiting indicator of a take-all; the box it then opens tells how much
    // energy came in, and must stay.
    if (id != 11745) QD_Message::sharedQD_Message()->removeALLMessage();
    // These two pushes concern one friend, so the body's role id is enough to refresh that row
    // without reloading the table. The remaining registered ids can change the lists or counters
    // and take the full redraw.
    if (id != 20230 && id != 20231) {
        dirty();
        return;
    }
    // The row exists only while the friends tab is displayed; other tabs need no update, since
    // entering the friends tab redraws it from the store.
    if (m_nTab != kFriends || !m_pTable) return;
    playermsg::WireReader in(data);
    uint32_t roleId = 0;
    if (!in.u32(roleId)) return;
    m_pTable->updateCellAtIndex(m_sources[kFriends]->getIndexByRoleId(roleId));
}

bool JN_LayerFriend::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base class gets the first chance to claim a name, then the chain stops at the first
    // match. Each member bound here has its releaseMember in the destructor, so a new entry needs
    // both. The layout name getEnergyTimes goes to getEnergyTimes_, because the class already has
    // a method of that name.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "btFriend", node, btFriend) || bindMember(name, "btAddList", node, btAddList) ||
           bindMember(name, "btGetEnergy", node, btGetEnergy) || bindMember(name, "btDelFriend", node, btDelFriend) ||
           bindMember(name, "Node_GetTimes", node, Node_GetTimes) ||
           bindMember(name, "getEnergyTimes", node, getEnergyTimes_) ||
           bindMember(name, "NodeAddFriend", node, NodeAddFriend) ||
           bindMember(name, "addListSize", node, addListSize) ||
           bindMember(name, "node_addfriend", node, node_addfriend) || bindMember(name, "Account", node, Account) ||
           bindMember(name, "m_pBtnSearch", node, m_pBtnSearch) ||
           bindMember(name, "NodeFriendCount", node, NodeFriendCount) || bindMember(name, "ItemCount", node, ItemCount) ||
           bindMember(name, "m_pNodeChangeFriend", node, m_pNodeChangeFriend) ||
           bindMember(name, "NodeReceive", node, NodeReceive) || bindMember(name, "m_pNodeNoGift", node, m_pNodeNoGift) ||
           bindMember(name, "LastTimes", node, LastTimes) ||
           bindMember(name, "GetAllEnergy", node, GetAllEnergy) || bindMember(name, "m_pContainer", node, m_pContainer);
}

engine::CallFuncOSelector JN_LayerFriend::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    struct Entry {
        const char* name;
        engine::CallFuncOSelector selector;
    };
    // The strings must match the callback names stored in the layout exactly; renaming a method is
    // fine as long as its string stays. An unlisted name resolves to null.
    static const Entry kHandlers[] = {
        {"onFriendClicked", static_cast<engine::CallFuncOSelector>(&JN_LayerFriend::onFriendClicked)},
        {"onAddListClicked", static_cast<engine::CallFuncOSelector>(&JN_LayerFriend::onAddListClicked)},
        {"onGetEnergyClicked", static_cast<engine::CallFuncOSelector>(&JN_LayerFriend::onGetEnergyClicked)},
        {"onDeleteFriendClicked", static_cast<engine::CallFuncOSelector>(&JN_LayerFriend::onDeleteFriendClicked)},
        {"onSearchClicked", static_cast<engine::CallFuncOSelector>(&JN_LayerFriend::onSearchClicked)},
        {"onCloseClick", static_cast<engine::CallFuncOSelector>(&JN_LayerFriend::onCloseClick)},
    };
    for (const Entry& entry : kHandlers)
        if (std::strcmp(name, entry.name) == 0) return entry.selector;
    return nullptr;
}

// Control buttons use a selector type with an extra event argument, so their handlers are resolved
// here, apart from the menu items.
engine::ControlSelector JN_LayerFriend::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onGiveMoreFriendClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerFriend::onGiveMoreFriendClicked);
    if (std::strcmp(name, "onGetAllEnergyClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerFriend::onGetAllEnergyClicked);
    return nullptr;
}
