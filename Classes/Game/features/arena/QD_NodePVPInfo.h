#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCSprite;
}  // namespace engine
class QD_DataPVPRank;

// One cell of the ladder list: portrait, title, the title's daily reward,
// fight power, level, rank, name, friend or enemy marker, and the fight
// button (challengeable entries) or the view button (the others; the
// player's own row has neither). Its layout goes by the entry's rank: the
// top three each have their own, 4 to 10 share one, the rest another.
// Main thread only.
class QD_NodePVPInfo : public QD_LayerWindow,
                       public engine::extension::CCBMemberVariableAssigner,
                       public engine::extension::CCBSelectorResolver {
public:
    /// The cell of `entry` (retained); `canFight` offers its tutorial
    /// anchors. Null when the entry is null or its layout cannot be read.
    static QD_NodePVPInfo* create(QD_DataPVPRank* entry, bool canFight);
    /// The layout of a rank.
    static const char* layoutFor(unsigned int rank);
    ~QD_NodePVPInfo() override;

    using QD_LayerWindow::init;
    virtual bool init(QD_DataPVPRank* entry);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    /// Redraws the current entry.
    void onResetWnd() override;

    /// Replaces the entry (when not null) and redraws.
    void refreshData(QD_DataPVPRank* entry);
    /// Challenge: the tutorial step, then the challenge or the purchase prompt.
    void onFightClicked(engine::CCObject* sender);
    /// View and compare: the other player's line-up.
    void onCheckClicked(engine::CCObject* sender);
    void onCompareClick(engine::CCObject* sender);

    QD_DataPVPRank* getEntry() const { return m_pEntry; }
    const char* getLayout() const { return m_layout; }
    engine::CCSprite* getPortrait() const { return m_pRoleIcon; }
    engine::CCLabelTTF* getRankLabel() const { return m_pRoleRank; }
    engine::CCLabelTTF* getLevelLabel() const { return m_pRoleLevel; }
    engine::CCLabelTTF* getFightPowerLabel() const { return m_pFightPower; }
    engine::CCLabelTTF* getNameLabel() const { return m_pRoleName; }
    engine::CCLabelTTF* getTitleLabel() const { return m_pRoleTitle; }
    engine::CCLabelTTF* getRewardLabel() const { return m_pRoleReputation; }
    engine::CCNode* getEnemyMarker() const { return m_pNodeEnemy; }
    engine::CCNode* getFriendMarker() const { return m_pNodeFriend; }
    engine::CCNode* getFightButton() const { return m_pNodeBattle; }
    engine::CCNode* getViewButton() const { return m_pNodeCheck; }

    /// The waiting indicator's seconds after a challenge from a cell.
    static constexpr float kChallengeWaitSeconds = 60.0f;

private:
    bool isOwnRow() const;
    void drawPortrait();
    void drawTitleReward();

    QD_DataPVPRank* m_pEntry = nullptr;  // retained
    bool m_bTutorial = false;
    const char* m_layout = nullptr;
    engine::CCSprite* m_pRoleIcon = nullptr;          // retained
    engine::CCLabelTTF* m_pRoleRank = nullptr;        // retained
    engine::CCLabelTTF* m_pRoleLevel = nullptr;       // retained
    engine::CCLabelTTF* m_pFightPower = nullptr;      // retained
    engine::CCLabelTTF* m_pRoleName = nullptr;        // retained
    engine::CCLabelTTF* m_pRoleTitle = nullptr;       // retained
    engine::CCLabelTTF* m_pRoleReputation = nullptr;  // retained
    engine::CCNode* m_pNodeEnemy = nullptr;           // retained
    engine::CCNode* m_pNodeFriend = nullptr;          // retained
    engine::CCNode* m_pNodeBattle = nullptr;          // retained
    engine::CCNode* m_pNodeCheck = nullptr;           // retained
};
