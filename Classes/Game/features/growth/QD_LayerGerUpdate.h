#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCParticleSystem;
class CCProgressTimer;
class CCSprite;
namespace extension {
class CCBAnimationManager;
class CCControlButton;
}  // namespace extension
}  // namespace engine

// The level-up window: one owned general (the trainee) eats up to eight
// others (the food) and gains their experience, never above the trainer's
// level. The window previews the experience, level, attack and HP the food
// leads to, fills the food list by itself on request, and after the server's
// answer steps the level label up one level at a time along the bar. The
// request and the judging of its reply belong to the general store.
class QD_LayerGerUpdate : public QD_LayerWindow,
                          public engine::extension::CCBMemberVariableAssigner,
                          public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_enhance_gerlevel.ccbi";
    static constexpr const char* kFeedTimeline = "par1";
    static constexpr float kWaitSeconds = 600.0f;
    static constexpr float kStepSeconds = 0.2f;
    static constexpr int kSlots = 8;
    static constexpr int kCardTag = 1;
    static constexpr unsigned short kLevelSound = 9;

    /// Autoreleased window for the trainee; null for uid 0 or when its layout
    /// cannot be read.
    static QD_LayerGerUpdate* create(unsigned long long uid);
    QD_LayerGerUpdate();
    ~QD_LayerGerUpdate() override;

    using QD_LayerWindow::init;
    virtual bool init(unsigned long long uid);
    /// Resets the texts; false (no refresh) for a general not owned.
    virtual bool setGerUid(unsigned long long uid);
    void onResetWnd() override;
    /// Redraws the food slots and the preview.
    void reloadData();
    /// Switches to another trainee (picked in the general list, mode 2).
    void readLoadGer(unsigned long long uid);
    /// Replies 10421, 10405 and 10423 (only the last is acted on).
    void onServerMsgRecv(engine::CCNode* node, void* response);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void onListClick(engine::CCObject* sender);
    void onChangeGer(engine::CCObject* sender);
    void onCloseClick(engine::CCObject* sender);
    void onUpdateClick(engine::CCObject* sender, unsigned int event);
    void onAutoUpdateClick(engine::CCObject* sender, unsigned int event);
    /// Opens the goods shop ("前往" of the empty auto-fill's box).
    void goItemShop(engine::CCObject* sender);

    unsigned long long getGerUID() const { return m_nUID; }
    /// The food list (GerData), edited in place by the food list window.
    engine::CCArray* getFoodArray() const { return m_pFoods; }
    int getShownLevel() const { return m_nShownLevel; }
    unsigned long long getFoodExp() const { return m_nFoodExp; }
    engine::CCProgressTimer* getBar() const { return m_pBar; }
    engine::CCLabelTTF* getTextLevel() const { return m_pTextLevel; }
    engine::CCLabelTTF* getTextNextExp() const { return m_pTextNextExp; }
    engine::CCLabelTTF* getTextAttack() const { return m_pTextAttack; }
    engine::CCLabelTTF* getTextLife() const { return m_pTextLife; }
    engine::CCLabelTTF* getTextExp() const { return m_pTextExp; }
    engine::CCLabelTTF* getGerName() const { return m_pGerName; }
    engine::CCNode* getCard() const { return m_pCard; }
    engine::CCNode* getSlot(int k) const { return k >= 0 && k < kSlots ? m_pGer[k] : nullptr; }
    engine::CCNode* getPar(int k) const { return k >= 0 && k < kSlots ? par[k] : nullptr; }
    engine::CCNode* getParticLight() const { return m_pParticLight; }
    engine::CCParticleSystem* getLevelUpBurst() const { return parLevelUp; }

private:
    /// Builds the window from the layout (the bar, the header, the effects).
    bool build();
    /// Drops the layout's members and content before a rebuild.
    void deallocAndReload();
    void releaseMembers();
    /// After a feeding: effects, the level steps along the bar, the texts.
    void reloadShow();
    /// One level step of the animation.
    void changeLevel();
    /// The feeding request (after any confirmation).
    void cs_ger_eat(engine::CCObject* sender = nullptr);
    /// The automatic food choice, run a frame after the waiting indicator.
    void autoAdd();
    static void completeTutorialStep();

    unsigned long long m_nUID = 0;
    engine::CCArray* m_pFoods = nullptr;  // owned
    int m_nShownLevel = 0;
    unsigned long long m_nCurrentExp = 0;
    unsigned long long m_nNextExp = 0;
    unsigned long long m_nFoodExp = 0;
    engine::CCProgressTimer* m_pBar = nullptr;                        // retained
    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;  // retained
    engine::CCLabelTTF* m_pGerName = nullptr;                         // retained
    engine::CCLabelTTF* m_pTextLevel = nullptr;                       // retained
    engine::CCLabelTTF* m_pTextNextExp = nullptr;                     // retained
    engine::CCLabelTTF* m_pTextAttack = nullptr;                      // retained
    engine::CCLabelTTF* m_pTextLife = nullptr;                        // retained
    engine::CCLabelTTF* m_pTextExp = nullptr;                         // retained
    engine::CCSprite* m_pExpBar = nullptr;                            // retained
    engine::CCNode* m_pCard = nullptr;                                // retained
    engine::extension::CCControlButton* m_pCollect = nullptr;         // retained, bound only
    engine::extension::CCControlButton* m_pUpdateBt = nullptr;        // retained, bound only
    engine::CCMenu* m_pMenu = nullptr;                                // retained, bound only
    engine::CCMenuItemImage* m_pItem = nullptr;                       // retained, bound only
    engine::CCParticleSystem* parLevelUp = nullptr;                   // retained
    engine::CCNode* m_pParticLight = nullptr;                         // retained
    engine::CCNode* m_pGer[kSlots] = {};                              // retained
    engine::CCNode* par[kSlots] = {};                                 // retained
};
