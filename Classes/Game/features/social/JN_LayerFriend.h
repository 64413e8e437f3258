#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCMenuItem;
namespace extension {
class CCControlButton;
class CCEditBox;
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine
struct SerBuffer;
class JN_FriendDataSouce;

// The friend feature's window (function 302): one table over the friend
// store with four tabs (friends, players to add with a name search, gifts
// waiting, delete), the friend count against the VIP limit, the gifts waiting
// and the takes left today; the gifts tab says so when no gift waits. Every
// request goes through the friend store, which has read each reply before
// this window's handler runs: the window only marks itself dirty and redraws
// from the store on its next tick.
class JN_LayerFriend : public QD_LayerWindow,
                       public engine::extension::CCBMemberVariableAssigner,
                       public engine::extension::CCBSelectorResolver,
                       public engine::extension::CCEditBoxDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_friendlist.ccbi";
    enum Tab { kFriends = 0, kAddList = 1, kGifts = 2, kDelete = 3, kTabs = 4 };

    static JN_LayerFriend* create();
    JN_LayerFriend();
    ~JN_LayerFriend() override;
    bool init() override;

    void onResetWnd() override;
    /// The friends command.
    int getCommandFunction() const override { return 302; }
    int getCurrentTab() const { return m_nTab; }
    JN_FriendDataSouce* getSource(int tab) const { return tab >= 0 && tab < kTabs ? m_sources[tab] : nullptr; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }

    // Handlers bound by name.
    void onFriendClicked(engine::CCObject* sender);
    void onAddListClicked(engine::CCObject* sender);
    void onGetEnergyClicked(engine::CCObject* sender);
    void onDeleteFriendClicked(engine::CCObject* sender);
    void onSearchClicked(engine::CCObject* sender);
    void onCloseClick(engine::CCObject* sender);
    void onGiveMoreFriendClicked(engine::CCObject* sender, unsigned int event);
    void onGetAllEnergyClicked(engine::CCObject* sender, unsigned int event);
    /// The take-all box's "确定" and "取消".
    void onReceiveAllEnergy(engine::CCObject* sender);
    void onCancelReceiveAll(engine::CCObject*) {}

    /// The search button answers only while the name box holds a name: an
    /// empty search does nothing, so the button shows it cannot be used.
    void editBoxTextChanged(engine::extension::CCEditBox* box, const std::string& text) override;
    void editBoxEditingDidEnd(engine::extension::CCEditBox* box) override;
    void editBoxReturn(engine::extension::CCEditBox* box) override;
    engine::CCMenuItem* getSearchButton() const { return m_pBtnSearch; }

    /// The friend replies and pushes.
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    engine::CCNode* getContainer() const { return m_pContainer; }
    engine::CCLabelTTF* getEmptyNote() const { return m_pEmptyNote; }
    engine::CCMenuItemImage* getTabButton(int tab) const;
    engine::CCLabelTTF* getItemCount() const { return ItemCount; }
    engine::CCLabelTTF* getLastTimes() const { return LastTimes; }
    engine::CCLabelTTF* getEnergyTimes() const { return getEnergyTimes_; }
    engine::CCNode* getGetTimesNode() const { return Node_GetTimes; }
    engine::extension::CCControlButton* getGetAllButton() const { return GetAllEnergy; }
    engine::extension::CCEditBox* getAccountBox() const { return Account; }
    engine::CCNode* getNode(const char* name) const;

private:
    /// Enables the search button exactly when the name box holds text.
    void enableSearch();
    void iniDataSource();
    void switchTab(int tab);
    void updateViewContainer(int from, int to);
    void updateTableMenu();
    void updateUI();
    void deleteSources();

    JN_FriendDataSouce* m_sources[kTabs] = {};
    int m_nTab = kFriends;
    int m_nLastTab = kTabs;
    bool m_bIsMail = false;
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
    engine::CCMenuItemImage* btFriend = nullptr;
    engine::CCMenuItemImage* btAddList = nullptr;
    engine::CCMenuItemImage* btGetEnergy = nullptr;
    engine::CCMenuItemImage* btDelFriend = nullptr;
    engine::CCNode* Node_GetTimes = nullptr;
    engine::CCLabelTTF* getEnergyTimes_ = nullptr;
    engine::CCNode* NodeAddFriend = nullptr;
    engine::CCNode* addListSize = nullptr;
    engine::extension::CCScale9Sprite* node_addfriend = nullptr;
    engine::extension::CCEditBox* Account = nullptr;
    engine::CCMenuItem* m_pBtnSearch = nullptr;
    engine::CCNode* NodeFriendCount = nullptr;
    engine::CCLabelTTF* ItemCount = nullptr;
    engine::CCNode* m_pNodeChangeFriend = nullptr;
    engine::CCNode* NodeReceive = nullptr;
    engine::CCNode* m_pNodeNoGift = nullptr;  // the gifts tab's line for an empty list
    engine::CCLabelTTF* LastTimes = nullptr;
    engine::extension::CCControlButton* GetAllEnergy = nullptr;
    engine::CCNode* m_pContainer = nullptr;
    /// Says the list is empty while it has no row (held by the container).
    engine::CCLabelTTF* m_pEmptyNote = nullptr;
};
