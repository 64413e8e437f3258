#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class QD_DataFriend;

// A row of the energy tab: a friend whose energy gift waits, with the online
// state and the buttons to compare line-ups and to take the gift.
class JN_NodeFriendReceiveLife : public QD_LayerWindow,
                                 public engine::extension::CCBMemberVariableAssigner,
                                 public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_friend_receive.ccbi";

    /// The row of `record`; null for a null record or an unreadable layout.
    static JN_NodeFriendReceiveLife* create(QD_DataFriend* record);
    /// The row size (measured once from the layout).
    static engine::CCSize getUISize();

    JN_NodeFriendReceiveLife() = default;
    ~JN_NodeFriendReceiveLife() override;
    /// The node whose content size is the row size.
    engine::CCNode* sizeNode() const { return size; }
    bool init() override;

    /// Keeps `record` (null is ignored) and redraws.
    void setData(QD_DataFriend* record);
    QD_DataFriend* getData() const { return m_pData; }
    void onResetWnd() override;

    // Handlers bound by name.
    void onRoleInfoClicked(engine::CCObject* sender);
    void onGiveEnergyClicked(engine::CCObject* sender);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    engine::CCLabelTTF* getStatusLabel() const { return status; }

private:

    QD_DataFriend* m_pData = nullptr;  // retained
    engine::CCNode* size = nullptr;
    engine::CCSprite* roleIcon = nullptr;
    engine::CCSprite* m_pSprite_level = nullptr;
    engine::CCLabelTTF* roleLevel = nullptr;
    engine::CCLabelTTF* roleName = nullptr;
    engine::CCLabelTTF* fightPower = nullptr;
    engine::CCLabelTTF* status = nullptr;
    engine::CCMenuItemImage* m_pBtHeadInfo = nullptr;
    engine::CCMenuItemImage* m_pBtGiveEnergy = nullptr;
};
