#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

class QD_ItemCard;

namespace engine {
class CCLabelTTF;
class CCParticleSystem;
class CCSprite;
namespace extension {
class CCBAnimationManager;
class CCControlButton;
}  // namespace extension
}  // namespace engine

// The equipment reinforce window ("ccbfiles/gui_enhance_itemlevel.ccbi"):
// the equipment's card, name, level, first two attributes with their value
// at the next level, and the coin cost of the next step. Its buttons send a
// single (10620) or an automatic reinforce (10622); the reply's level steps
// then play one by one: a particle burst ("preAnim"), then the timeline
// "EnhanceAnimation" with the gain mark "n1".."n5" and the reinforce sound.
// Both buttons stay disabled until the last step has played; the chain
// always ends, even without the burst or the timeline in the layout.
class QD_LayerItemUpdate : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_enhance_itemlevel.ccbi";
    static constexpr int kMarks = 5;
    static constexpr uint16_t kReinforceReply = 10621;
    static constexpr uint16_t kAutoReinforceReply = 10623;
    /// Entry of "background_music.xml" played at every step.
    static constexpr unsigned short kStepSound = 11;

    static QD_LayerItemUpdate* create(unsigned long long itemUid);
    QD_LayerItemUpdate();
    ~QD_LayerItemUpdate() override;

    using QD_LayerWindow::init;
    virtual bool init(unsigned long long itemUid);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    virtual unsigned long long getItemUID() const { return m_nItemUID; }
    virtual void setItemUID(unsigned long long uid) { m_nItemUID = uid; }
    void onExit() override;
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    void onClickBack(engine::CCObject* sender);
    void onClickEnhance(engine::CCObject* sender, unsigned int event);
    void onClickAutoEnhance(engine::CCObject* sender, unsigned int event);
    void onClickSelectItem(engine::CCObject* sender, unsigned int event) {}
    /// Replies 10621 and 10623: the level steps start.
    void onServerMsgRecv(engine::CCNode* node, void* response);

    /// The mark shown for a gain: "n" + clamp(gain, 1, 5).
    static int markForGain(int gain) { return gain < 1 ? 1 : gain > kMarks ? kMarks : gain; }

    bool isAnimating() const { return m_bAnimating; }
    int getStepIndex() const { return m_nStep; }
    engine::CCLabelTTF* getNameLabel() const { return m_pItemName; }
    engine::CCLabelTTF* getLevelLabel() const { return m_pLevel; }
    engine::CCLabelTTF* getCostLabel() const { return m_pCost; }
    engine::CCLabelTTF* getAttributeText(int i) const { return m_pAttrTexts[i]; }
    engine::CCSprite* getAttributeIcon(int i) const { return m_pAttrIcons[i]; }
    engine::extension::CCControlButton* getEnhanceButton() const { return m_pEnhance; }
    engine::extension::CCControlButton* getAutoButton() const { return m_pAutoEnhance; }
    engine::CCNode* getMark(int i) const { return m_pMarks[i]; }
    engine::CCParticleSystem* getPreAnim() const { return m_pPreAnim; }

private:
    void send(bool automatic);
    void onRefreshNameAndLevel();
    void onRefreshAtrr();
    void onRefreshEnhanceButton();
    void onRefreshCost();
    void onRefreshAnimation(int gain);
    void playEnhancePreAnim();
    void tickParticle(float dt);
    void playEnhanceAnimation();
    void timelineMissing(float dt);
    void setButtonsEnabled(bool enabled);

    unsigned long long m_nItemUID = 0;
    int m_nStep = 0;
    bool m_bAnimating = false;
    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;  // retained
    QD_ItemCard* m_pCard = nullptr;                                  // retained
    engine::CCNode* m_pPositionSign = nullptr;                       // retained, as every member below
    engine::CCLabelTTF* m_pItemName = nullptr;
    engine::CCLabelTTF* m_pLevel = nullptr;
    engine::CCLabelTTF* m_pCost = nullptr;
    engine::extension::CCControlButton* m_pAutoEnhance = nullptr;
    engine::extension::CCControlButton* m_pEnhance = nullptr;
    engine::CCParticleSystem* m_pPreAnim = nullptr;
    engine::CCNode* m_pMarks[kMarks] = {};
    engine::CCSprite* m_pAttrIcons[2] = {};
    engine::CCLabelTTF* m_pAttrTexts[2] = {};
};
