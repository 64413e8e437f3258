#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
namespace extension {
class CCControlButton;
}
}  // namespace engine
class QD_DataFriend;

// A row of the friends tab: head, name with location, level, fight power,
// the friend's Home Land general with its stars, the gold and badge marks
// (they follow the server clock every frame), and the buttons to compare
// line-ups, send energy, write mail (with the mail flag) and visit the
// friend's Home Land.
class JN_NodeFriendInformation : public QD_LayerWindow,
                                 public engine::extension::CCBMemberVariableAssigner,
                                 public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_friend_information.ccbi";
    static constexpr int kStars = 7;

    /// The row of `record`; null for a null record or an unreadable layout.
    static JN_NodeFriendInformation* create(QD_DataFriend* record);
    /// The row size (measured once from the layout).
    static engine::CCSize getUISize();

    JN_NodeFriendInformation() = default;
    ~JN_NodeFriendInformation() override;
    /// The node whose content size is the row size.
    engine::CCNode* sizeNode() const { return size; }
    bool init() override;

    /// Keeps `record` (null is ignored) and redraws.
    void setData(QD_DataFriend* record);
    QD_DataFriend* getData() const { return m_pData; }
    /// The mail button shows at the next redraw exactly when set.
    void setIsMail(bool mail) { m_bIsMail = mail; }
    void onResetWnd() override;
    void tick(float dt) override;
    /// The gold and badge marks by the friend's windows on the server clock.
    void updateAddStatus();
    /// Shows the first `count` stars (0 to 7); a larger count changes nothing.
    void setStar(int count);

    // Handlers bound by name.
    void onRoleInfoClicked(engine::CCObject* sender);
    void onSendEnergyClicked(engine::CCObject* sender);
    void onGoFriendHomeClicked(engine::CCObject* sender);
    void onMailClicked(engine::CCObject* sender, unsigned int event);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    engine::CCMenuItemImage* getSendButton() const { return m_pBtSendEnergy; }
    engine::CCLabelTTF* getSendLabel() const { return m_pTTFSendEnergy; }
    engine::CCNode* getHomeLandNode() const { return NodeJiaYuan; }
    engine::CCSprite* getGoldMark() const { return gold; }
    engine::CCSprite* getBadgeMark() const { return badge; }
    engine::CCSprite* getHeadIcon() const { return roleIcon; }
    engine::CCSprite* getMonsterIcon() const { return IconMonster; }
    engine::CCSprite* getStar(int i) const { return i >= 0 && i < kStars ? m_stars[i] : nullptr; }
    engine::extension::CCControlButton* getMailButton() const { return m_pBtMail; }

private:
    void showGeneral();

    QD_DataFriend* m_pData = nullptr;  // retained
    bool m_bIsMail = false;
    engine::CCNode* size = nullptr;
    engine::CCSprite* roleIcon = nullptr;
    engine::CCSprite* m_pSprite_level = nullptr;
    engine::CCLabelTTF* roleLevel = nullptr;
    engine::CCMenuItemImage* m_pBtHeadInfo = nullptr;
    engine::CCLabelTTF* roleName = nullptr;
    engine::CCLabelTTF* fightPower = nullptr;
    engine::CCNode* m_pNodeMail = nullptr;
    engine::extension::CCControlButton* m_pBtMail = nullptr;
    engine::CCNode* m_pNodeSend = nullptr;
    engine::CCMenuItemImage* m_pBtSendEnergy = nullptr;
    engine::CCLabelTTF* m_pTTFSendEnergy = nullptr;
    engine::CCNode* NodeJiaYuan = nullptr;
    engine::CCSprite* IconMonster = nullptr;
    engine::CCSprite* IconFrame = nullptr;
    engine::CCSprite* m_stars[kStars] = {};
    engine::CCMenuItemImage* m_pBtGoFriendHome = nullptr;
    engine::CCSprite* gold = nullptr;
    engine::CCSprite* badge = nullptr;
    engine::CCSprite* m_pGiveEnergyIcon = nullptr;
};
