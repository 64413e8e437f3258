#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCProgressTimer;
class CCSprite;
}  // namespace engine

// The strip at the top of the main scene, from "ccbfiles/gui_role_header.ccbi":
// portrait, name, level, VIP digits, experience and energy bars with their
// texts, diamonds, coins, badges and the line-up's fight power. It listens to
// the role pushes the role record stores first (the record registered
// earlier) and re-reads the record; the fight power follows the general and
// line-up replies that the general and team stores apply first. Its buttons
// open the role detail window, the energy purchase and the top-up page. Main
// thread only.
class QD_LayerRoleInfoHeader : public QD_LayerWindow,
                               public engine::extension::CCBMemberVariableAssigner,
                               public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_role_header.ccbi";
    /// The pushes it listens to, in registration order: the role pushes, then
    /// the general and line-up replies that change the line-up's fight power.
    static const uint16_t kReplyIds[15];
    /// Seconds: the pause before the experience bar moves, one fill step, one energy move.
    static constexpr float kExpDelay = 0.4f;
    static constexpr float kExpStep = 0.1f;
    static constexpr float kBarMove = 0.2f;

    /// The header filled from the role record (autoreleased), or null when its
    /// layout cannot be read.
    static QD_LayerRoleInfoHeader* create();
    QD_LayerRoleInfoHeader();
    ~QD_LayerRoleInfoHeader() override;
    bool init() override;
    /// The header (with the broadcast strip it holds) goes under a modal
    /// window's dimming while it is in the scene.
    void onEnter() override;
    void onExit() override;
    /// Skips its own turn when it was drawn under a modal window's dimming.
    void visit() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    /// Draws the portrait from the record's Head, Title and Sex.
    void updateHead();
    /// Opens the role detail window on the running scene at z-order 3.
    void onCommitClicked(engine::CCObject* sender);
    /// The energy purchase of the role record.
    void onBuyEnergeClick(engine::CCObject* sender);
    /// The top-up page.
    void onChargeClick(engine::CCObject* sender);
    /// The role pushes (see kReplyIds).
    void onServerMsgRecv(engine::CCNode* node, void* response);

    /// Experience into the level and the experience the level spans.
    static void expOfLevel(long long& into, long long& span);
    /// 0-100: the experience bar's and the energy bar's share (0 for a zero span or cap).
    static float expPercent();
    static float energyPercent();

    engine::CCMenu* getHeadInfo() const { return headinfo; }
    engine::CCLabelTTF* getNameLabel() const { return roleName; }
    engine::CCLabelTTF* getLevelLabel() const { return roleLevel; }
    engine::CCNode* getVipNode() const { return roleVip; }
    engine::CCLabelTTF* getExpLabel() const { return roleExp; }
    engine::CCLabelTTF* getEnergyLabel() const { return roleEnergy; }
    engine::CCSprite* getFace() const { return m_pRoleFace; }
    engine::CCLabelTTF* getGoldLabel() const { return roletotalgold; }
    engine::CCLabelTTF* getCoinLabel() const { return rolecoin; }
    engine::CCLabelTTF* getReputationLabel() const { return rolereputation; }
    engine::CCLabelTTF* getFightPowerLabel() const { return ttf_FightPower; }
    /// The two bars built from spriteExp and spriteEnergy (children of the layout).
    engine::CCProgressTimer* getExpBar() const { return m_pExpTimer; }
    engine::CCProgressTimer* getEnergyBar() const { return m_pEnergyTimer; }

private:
    /// Replaces `sprite` by a bar timer in its place; `text` goes above it.
    engine::CCProgressTimer* makeBar(engine::CCSprite* sprite, engine::CCLabelTTF* text, float percent);
    void showLevel();
    /// Writes the experience text; answers the bar's new share.
    float showExpText();
    void showEnergy(bool animate);
    void showGold();
    void showCoin();
    void showReputation();
    void showFightPower();
    void showVip();
    /// The level push: after the pause, to full, then from 0 to the new share.
    void runLevelUpBar(float target);
    /// The experience push: after the pause, `onExpPauseOver` decides.
    void runExpBar(float target);
    void onExpPauseOver();

    // Bound layout members, each retained.
    engine::CCMenu* headinfo = nullptr;
    engine::CCLabelTTF* roleName = nullptr;
    engine::CCLabelTTF* roleLevel = nullptr;
    engine::CCNode* roleVip = nullptr;
    engine::CCLabelTTF* roleExp = nullptr;
    engine::CCLabelTTF* roleEnergy = nullptr;
    engine::CCSprite* spriteExp = nullptr;
    engine::CCSprite* spriteEnergy = nullptr;
    engine::CCSprite* m_pRoleFace = nullptr;
    engine::CCLabelTTF* roletotalgold = nullptr;
    engine::CCLabelTTF* rolecoin = nullptr;
    engine::CCLabelTTF* rolereputation = nullptr;
    engine::CCLabelTTF* ttf_FightPower = nullptr;
    // The two bars, children of the layout (not retained).
    engine::CCProgressTimer* m_pExpTimer = nullptr;
    engine::CCProgressTimer* m_pEnergyTimer = nullptr;
    /// Share the experience bar moves to after the pause of an experience push.
    float m_fExpTarget = 0;
};
