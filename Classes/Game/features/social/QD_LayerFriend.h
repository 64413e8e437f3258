#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
namespace extension {
class CCControlButton;
class CCScrollView;
}  // namespace extension
}  // namespace engine
class QD_DataFriend;

// The all-in-one friend window, and the mail writing window's friend list
// (mail mode): the friend window's layout with rows it builds itself, each
// row layout read with the window as owner and stacked from the top of a new
// scroll view on every rebuild. Modes (the friend type): 1 friends, 2 players
// to add, 3 gifts waiting, 4 delete. In mail mode a friend's row offers a
// letter instead of energy. Requests go through the friend store.
class QD_LayerFriend : public QD_LayerWindow,
                       public engine::extension::CCBMemberVariableAssigner,
                       public engine::extension::CCBSelectorResolver,
                       public engine::extension::CCEditBoxDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_friendlist.ccbi";
    static constexpr const char* kFriendRow = "ccbfiles/obj_friend_information.ccbi";
    static constexpr const char* kPlayerRow = "ccbfiles/obj_role_unit3.ccbi";
    static constexpr const char* kGiftRow = "ccbfiles/obj_friend_receive.ccbi";
    enum Mode { kFriends = 1, kAddList = 2, kGifts = 3, kDelete = 4 };

    /// The window; `mail` makes it the writing window's friend list.
    static QD_LayerFriend* create(bool mail);
    ~QD_LayerFriend() override;
    bool init() override;
    void onEnter() override;
    void onResetWnd() override;

    int getFriendType() const { return m_nFriendType; }
    void setFriendType(int type) { m_nFriendType = type; }
    uint32_t getSelectRoleID() const { return m_nSelectRoleID; }
    void setSelectRoleID(uint32_t roleId) { m_nSelectRoleID = roleId; }
    bool isMail() const { return m_bMail; }
    /// The scroll view of the current mode (replaced by every rebuild).
    engine::extension::CCScrollView* getScrollView() const { return m_pScrollView; }
    /// The rows of the current mode, top first.
    engine::CCArray* getRows() const { return m_pRows; }
    /// The note an empty list shows (null while the list has rows).
    engine::CCLabelTTF* getEmptyNote() const { return m_pEmptyNote; }
    engine::CCLabelTTF* getItemCount() const { return ItemCount; }
    engine::extension::CCEditBox* getAccountBox() const { return Account; }

    /// "当前在线", or how long ago the player went offline on the server clock.
    static std::string onlineText(uint32_t logoutTime, uint32_t now);
    /// "今日" for a gift of today (or time 0), else "%d天前" by local calendar days.
    static std::string giftDayText(uint32_t sendTime, std::time_t now);

    // Handlers bound by name.
    void onFriendClicked(engine::CCObject* sender);
    void onAddListClicked(engine::CCObject* sender);
    void onGetEnergyClicked(engine::CCObject* sender);
    void onDeleteFriendClicked(engine::CCObject* sender);
    void onSendEnergyClicked(engine::CCObject* sender);
    void onRoleInfoClicked(engine::CCObject* sender);
    void onGoFriendHomeClicked(engine::CCObject* sender);
    void onDelClicked(engine::CCObject* sender);
    void onGiveEnergyClicked(engine::CCObject* sender);
    void onSearchClicked(engine::CCObject* sender);
    void onAddClicked(engine::CCObject* sender);
    void onCloseClick(engine::CCObject* sender);
    /// The searched-player row's letter button: nothing here.
    void onPlayerMailClicked(engine::CCObject*) {}
    void onGetAllEnergyClicked(engine::CCObject* sender, unsigned int event);
    void onGiveMoreFriendClicked(engine::CCObject* sender, unsigned int event);
    void onMailClicked(engine::CCObject* sender, unsigned int event);
    /// The confirm boxes' buttons.
    void cs_friend_delete(engine::CCObject* sender);
    void onReceiveAllEnergy(engine::CCObject* sender);
    void onCancel(engine::CCObject*) {}

    /// The friend replies and pushes: the open pop-up goes, a rebuild follows.
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    void editBoxEditingDidEnd(engine::extension::CCEditBox* editBox) override;
    void editBoxReturn(engine::extension::CCEditBox*) override {}

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

private:
    explicit QD_LayerFriend(bool mail);
    void entryView();
    void updateButton();
    void switchMode(int type);
    /// A new scroll view of `size` holding `rows` from the top; replaces the
    /// host's children when `host` is given.
    engine::extension::CCScrollView* stackRows(engine::CCNode* host, engine::CCSize size);
    /// Reads one row layout (binding the row members) and fills the shared fields.
    engine::CCNode* readRow(const char* layout, const QD_DataFriend& player);
    void fillFriendRow(const QD_DataFriend& player);
    void showHead(const QD_DataFriend& player);
    void clearRowMembers();
    /// The friend-list entry's name of `roleId`; empty when none.
    std::string friendName(uint32_t roleId) const;

    int m_nFriendType = kFriends;
    uint32_t m_nSelectRoleID = 0;
    bool m_bMail = false;
    engine::CCLabelTTF* m_pEmptyNote = nullptr;  // a child of the list's frame
    engine::CCSize m_rowSize;
    engine::CCSize m_addListViewSize;
    engine::extension::CCScrollView* m_pScrollView = nullptr;  // retained
    engine::CCArray* m_pRows = nullptr;                        // retained
    bool m_bReadingMain = false;

    // The main layout's members (retained; "Account" only referenced).
    engine::CCNode* m_pContainer = nullptr;
    engine::CCMenuItemImage* btFriend = nullptr;
    engine::CCMenuItemImage* btAddList = nullptr;
    engine::CCMenuItemImage* btGetEnergy = nullptr;
    engine::CCMenuItemImage* btDelFriend = nullptr;
    engine::CCNode* Node_GetTimes = nullptr;
    engine::CCLabelTTF* getEnergyTimes = nullptr;
    engine::CCNode* NodeReceive = nullptr;
    engine::extension::CCControlButton* GetAllEnergy = nullptr;
    engine::CCLabelTTF* LastTimes = nullptr;
    engine::CCNode* NodeFriendCount = nullptr;
    engine::CCLabelTTF* ItemCount = nullptr;
    engine::CCNode* NodeAddFriend = nullptr;
    engine::CCNode* m_pNodeChangeFriend = nullptr;
    engine::CCNode* addListSize = nullptr;
    engine::extension::CCEditBox* Account = nullptr;

    // The row members of the row read last (not retained).
    engine::CCSprite* roleIcon = nullptr;
    engine::CCLabelTTF* roleName = nullptr;
    engine::CCLabelTTF* roleLevel = nullptr;
    /// The shared rows' level tag; hidden, as this window's level text says "lv." itself.
    engine::CCSprite* m_pSprite_level = nullptr;
    engine::CCLabelTTF* fightPower = nullptr;
    engine::CCLabelTTF* status = nullptr;
    engine::CCNode* cellSize = nullptr;
    engine::CCNode* nodeAdd = nullptr;
    engine::CCMenuItemImage* btAdd = nullptr;
    engine::CCLabelTTF* invite = nullptr;
    engine::CCNode* nodeDel = nullptr;
    engine::CCMenuItemImage* btDel = nullptr;
    engine::CCNode* nodeMail = nullptr;
    engine::CCNode* m_pNodeSend = nullptr;
    engine::CCMenuItemImage* m_pBtSendEnergy = nullptr;
    engine::CCLabelTTF* m_pTTFSendEnergy = nullptr;
    engine::CCNode* m_pNodeMail = nullptr;
    engine::extension::CCControlButton* m_pBtMail = nullptr;
    engine::CCMenuItemImage* m_pBtHeadInfo = nullptr;
    engine::CCMenuItemImage* m_pBtGoFriendHome = nullptr;
    engine::CCNode* NodeJiaYuan = nullptr;
    engine::CCSprite* IconMonster = nullptr;
    engine::CCSprite* IconFrame = nullptr;
    engine::CCSprite* m_stars[7] = {};
    engine::CCSprite* gold = nullptr;
    engine::CCSprite* badge = nullptr;
    engine::CCMenuItemImage* m_pBtGiveEnergy = nullptr;
};
