#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "cocoa/CCGeometry.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenuItem;
class CCSprite;
namespace extension {
class CCBAnimationManager;
class CCControlButton;
}  // namespace extension
}  // namespace engine

// The restore window: one general loses a rank for diamonds and the server
// gives generals back, shown in the several-rewards pop-up once the success
// timeline has played. The window cannot be closed while that timeline
// plays: its close button shows disabled. Pushed over the rank-up window or the special rank-up screen, which
// it asks to refresh after a restore. Writes and reads 10475/10476 itself.
class JN_LayerGerRestore : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_enhance_gerrestore.ccbi";
    static constexpr const char* kTimeline = "restore";
    static constexpr float kWaitSeconds = 15.0f;
    static constexpr int kStars = 7;

    /// Autoreleased window for the general, or null when its layout cannot be read.
    static JN_LayerGerRestore* create(unsigned long long uid);
    JN_LayerGerRestore();
    ~JN_LayerGerRestore() override;

    bool init() override;
    void onExit() override;
    void onResetWnd() override;
    /// Puts the stars back where the layout has them and centres the first n.
    void setStars(int n);
    /// 10475 for the general.
    void cs_ger_down_rank(unsigned long long uid);
    /// Reply 10476.
    virtual void onServerMsgRecv(engine::CCNode* node, void* response);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void onCloseClick(engine::CCObject* sender);
    void onCommitClicked(engine::CCObject* sender, unsigned int event);

    unsigned long long getGerUID() const { return m_nUID; }
    bool getCanClose() const { return m_bCanClose; }
    /// The generals of the last restore still to be shown (JN_GerView).
    engine::CCArray* getReturned() const { return m_pReturned; }
    engine::CCLabelTTF* getNameSrc() const { return m_pGerNameSrc; }
    engine::CCLabelTTF* getNameDes() const { return m_pGerNameDes; }
    engine::CCLabelTTF* getLevelSrc() const { return m_pTextLevelSrc; }
    engine::CCLabelTTF* getLevelDes() const { return m_pTextLevelDes; }
    engine::CCLabelTTF* getAttackSrc() const { return m_pTextAttackSrc; }
    engine::CCLabelTTF* getAttackDes() const { return m_pTextAttackDes; }
    engine::CCLabelTTF* getLifeSrc() const { return m_pTextLifeSrc; }
    engine::CCLabelTTF* getLifeDes() const { return m_pTextLifeDes; }
    engine::CCLabelTTF* getCostName() const { return m_pTextCostName; }
    engine::CCNode* getNodeCommit() const { return m_pNodeCommit; }
    engine::CCNode* getNodeAni() const { return m_pNodeAni; }
    engine::CCMenuItem* getButtonClose() const { return m_pButtonClose; }
    engine::CCNode* getReward() const { return m_pReward; }
    engine::CCNode* getGerCard() const { return m_pGerCard; }
    engine::CCSprite* getStar(int k) const { return k >= 0 && k < kStars ? m_pStars[k] : nullptr; }

private:
    /// End of the success timeline.
    void onAnimationFinished();
    /// Whether the close button acts, and shows so.
    void setCanClose(bool can);
    /// The returned generals in the several-rewards pop-up over `window`.
    void showReturned(QD_LayerWindow* window);

    unsigned long long m_nUID = 0;
    engine::CCArray* m_pReturned = nullptr;  // owned
    bool m_bCanClose = true;
    engine::CCPoint m_starPositions[kStars];
    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;  // retained
    engine::CCNode* m_pGerCard = nullptr;                             // retained
    engine::CCLabelTTF* m_pGerNameSrc = nullptr;                      // retained
    engine::CCLabelTTF* m_pTextLevelSrc = nullptr;                    // retained
    engine::CCLabelTTF* m_pTextAttackSrc = nullptr;                   // retained
    engine::CCLabelTTF* m_pTextLifeSrc = nullptr;                     // retained
    engine::CCLabelTTF* m_pGerNameDes = nullptr;                      // retained
    engine::CCLabelTTF* m_pTextLevelDes = nullptr;                    // retained
    engine::CCLabelTTF* m_pTextAttackDes = nullptr;                   // retained
    engine::CCLabelTTF* m_pTextLifeDes = nullptr;                     // retained
    engine::CCSprite* m_pStars[kStars] = {};                          // retained
    engine::CCNode* m_pNodeCommit = nullptr;                          // retained
    engine::extension::CCControlButton* m_pButtonCommit = nullptr;    // retained, bound only
    engine::CCLabelTTF* m_pTextCostName = nullptr;                    // retained
    engine::CCNode* m_pReward = nullptr;                              // retained
    engine::CCNode* m_pNodeAni = nullptr;                             // retained
    engine::CCMenuItem* m_pButtonClose = nullptr;                     // retained
};
