#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "cocoa/CCGeometry.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCBAnimationManager;
class CCControlButton;
}  // namespace extension
}  // namespace engine
class GerData;

/// Who opened the rank-up window: the special rank-up screen (0) or the
/// general list and line-up pages (1).
using GerEnhanceEntr = int;

// The rank-up window: one owned general (the trainee) eats another of its
// template star (the food, picked automatically or by the player) for coin
// and rises by the food's rank + 1, never past the end of its band. At ranks
// 9 and 19 it offers the god and saint steps instead (the special rank-up
// screen), at 20 it shows the top is reached. It also opens the restore
// window. The request and the judging of its reply belong to the general
// store; the window refreshes and animates on 10425.
class QD_LayerGerEnhance : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_enhance_gerrank.ccbi";
    static constexpr const char* kTimeline = "rankup";
    static constexpr float kWaitSeconds = 15.0f;
    static constexpr int kStars = 7;
    /// The food reference after a refresh found no food: no uid the server
    /// hands out (0 means "pick one").
    static constexpr unsigned long long kNoFood = ~0ULL;
    static constexpr int kRankUpVoice = 18;
    static constexpr unsigned short kRankUpSound = 10;

    /// Autoreleased window, or null when its layout cannot be read.
    static QD_LayerGerEnhance* create(GerEnhanceEntr entry, unsigned long long uid);
    QD_LayerGerEnhance();
    ~QD_LayerGerEnhance() override;

    using QD_LayerWindow::init;
    virtual bool init(GerEnhanceEntr entry, unsigned long long uid);
    void onEnter() override;
    void onResetWnd() override;
    /// A new trainee picked in the general list (mode 3).
    void resetGerID(unsigned long long uid);
    /// A new food picked in the general list (mode 4).
    void resetCostGerID(unsigned long long uid);
    /// The automatic food for the trainee, or null.
    GerData* getCoseGer(unsigned long long traineeUid, unsigned short typeId);
    /// Reply 10425.
    void onServerMsgRecv(engine::CCNode* node, void* response);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void onChangeGerClicked(engine::CCObject* sender);
    void onCloseClick(engine::CCObject* sender);
    void onChangeCostClicked(engine::CCObject* sender, unsigned int event);
    void onCommitClicked(engine::CCObject* sender, unsigned int event);
    void onGodClicked(engine::CCObject* sender, unsigned int event);
    void onSaintClicked(engine::CCObject* sender, unsigned int event);
    void onGerRestoreClicked(engine::CCObject* sender, unsigned int event);

    unsigned long long getGerUID() const { return m_nUID; }
    unsigned long long getFoodRef() const { return m_nFood; }
    long long getCost() const { return m_nCost; }
    engine::CCLabelTTF* getLabel(const char* member) const;
    engine::CCNode* getNode(const char* member) const;
    engine::CCSprite* getStar(int k) const { return k >= 0 && k < kStars ? m_pStars[k] : nullptr; }
    engine::extension::CCControlButton* getCommitButton() const { return m_pButtonCommit; }
    engine::extension::CCControlButton* getChangeButton() const { return m_pButtonChange; }

private:
    /// Sends the rank-up (after any confirmation).
    void onCommit(engine::CCObject* sender);
    void showSpecial();
    void showStars(int star);

    GerEnhanceEntr m_nEntry = 1;
    unsigned long long m_nUID = 0;
    unsigned long long m_nFood = 0;
    long long m_nCost = 0;
    engine::CCPoint m_starPositions[kStars];
    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;  // retained
    engine::CCSprite* m_pStars[kStars] = {};                          // retained
    engine::CCNode* m_pCard = nullptr;                                // retained
    engine::CCNode* m_pExpBar = nullptr;                              // retained
    engine::CCLabelTTF* m_pGerName1 = nullptr;                        // retained
    engine::CCLabelTTF* m_pGerName2 = nullptr;                        // retained
    engine::CCLabelTTF* m_pTextLevel1 = nullptr;                      // retained
    engine::CCLabelTTF* m_pTextAttack1 = nullptr;                     // retained
    engine::CCLabelTTF* m_pTextLife1 = nullptr;                       // retained
    engine::CCLabelTTF* m_pTextLevel2 = nullptr;                      // retained
    engine::CCLabelTTF* m_pTextAttack2 = nullptr;                     // retained
    engine::CCLabelTTF* m_pTextLife2 = nullptr;                       // retained
    engine::CCNode* m_pCostIcon = nullptr;                            // retained
    engine::CCLabelTTF* m_pTextCostName = nullptr;                    // retained
    engine::CCLabelTTF* m_pTextCostCoin = nullptr;                    // retained
    engine::extension::CCControlButton* m_pButtonCommit = nullptr;    // retained
    engine::extension::CCControlButton* m_pButtonChange = nullptr;    // retained
    engine::CCNode* nodeCover = nullptr;                              // retained
    engine::CCNode* m_pNodeRank = nullptr;                            // retained
    engine::CCNode* m_pNodeRankMaxTip = nullptr;                      // retained
    engine::CCNode* m_pNodeGod = nullptr;                             // retained
    engine::CCNode* m_pNodeSaint = nullptr;                           // retained
    engine::CCNode* node_costger = nullptr;                           // retained
    engine::CCNode* node_coin = nullptr;                              // retained
    engine::CCNode* m_pNodeRestore = nullptr;                         // retained, bound only
    /// The layout's root (a child; not owned): hidden while the restore window covers it.
    engine::CCNode* m_pLayoutRoot = nullptr;
};
