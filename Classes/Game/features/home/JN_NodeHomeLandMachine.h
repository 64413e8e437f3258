#pragma once

#include <cstdint>
#include <string>

#include "ui/frame/JN_FunctionMainWnd.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCParticleSystemQuad;
class CCSprite;
namespace extension {
class CCBAnimationManager;
class CCControlButton;
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine
class JN_HomeLandInterface;
class JN_HomeLandMachineCfg;
class JN_HomeSteadMachine;

// One production machine of a base ("ccbfiles/obj_homeland_jq.ccbi"): locked,
// empty, growing (busy while a friend's charge runs), finished or mature,
// judged afresh from its record against the server clock. It counts the growth
// down every second into its bar (and a time label of its owner), plays the
// state's effects, and turns taps into calls on the enclosing main window, or
// into the charge of a friend's machine.
class JN_NodeHomeLandMachine : public JN_FunctionMainWnd {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_homeland_jq.ccbi";
    static constexpr int kStars = 5;

    JN_NodeHomeLandMachine();
    ~JN_NodeHomeLandMachine() override;

    void onEnter() override;
    void onExit() override;
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CCNode* loadResource(const char* file) override;
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// False for a null row or an unreadable layout; else the widget, drawn locked.
    using JN_FunctionMainWnd::init;
    virtual bool init(JN_HomeLandMachineCfg* row, bool tutorial);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    virtual uint32_t getFriendID() const { return m_nFriendID; }
    virtual void setFriendID(uint32_t roleId) { m_nFriendID = roleId; }

    /// Binds `machine` when its number is the widget's (true); null unbinds.
    bool activateMachine(JN_HomeSteadMachine* machine);
    void unlockedReset();
    void lockedReset();
    void updateTick(float dt);
    void updateProgress(int remaining);
    void setStars(uint8_t count);
    void playAnimation(const char* name);
    void stopAllAnimation();
    void fixAnimation();
    /// A non-null label receives the count-down text from now on.
    void setTimeTextProxy(engine::CCLabelTTF* label);
    void setMaxUnlockNumber(uint8_t highest);
    void rewardCoin(uint32_t amount);
    void rewardReputation(uint32_t amount);
    /// A display-only widget (a copy shown in the machine's information)
    /// takes no taps: its picture is no button then.
    void setDisplayOnly(bool only);

    void onMachineClicked(engine::CCObject* sender);
    void onUnlockClicked(engine::CCObject* sender, unsigned int event);
    void onAddEnergyClicked(engine::CCObject* sender, unsigned int event);
    void onUpRootClicked(engine::CCObject* sender, unsigned int event);

    JN_HomeSteadMachine* getMachine() const { return m_pMachine; }
    uint16_t getNumber() const;
    engine::CCNode* getMember(const char* name) const;
    /// The frame name last put on the machine picture.
    const std::string& getPicture() const { return m_picture; }
    /// The timeline last asked for ("" before any).
    const std::string& getAnimation() const { return m_animation; }

private:
    void showPicture(const std::string& frame);
    void restart(engine::CCParticleSystemQuad* particle);
    template <typename Call>
    void callMainWindow(Call call);

    JN_HomeSteadMachine* m_pMachine = nullptr;                           // retained
    JN_HomeLandMachineCfg* m_pRow = nullptr;                             // not retained
    JN_HomeLandInterface* m_pInterface = nullptr;                        // not retained
    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;      // retained
    engine::CCLabelTTF* m_pTimeText = nullptr;                           // retained
    uint32_t m_nFriendID = 0;
    uint32_t m_nRipeTime = 0;
    bool m_bTutorial = false;
    bool m_bDisplayOnly = false;
    engine::CCPoint m_starHome[kStars];
    std::string m_picture;
    std::string m_animation;

    engine::CCMenuItemImage* menuimage_machine = nullptr;
    engine::CCSprite* star[kStars] = {};
    engine::extension::CCControlButton* btn_unlock = nullptr;
    engine::extension::CCControlButton* btn_addEnergy = nullptr;
    engine::extension::CCControlButton* btn_uproot = nullptr;
    engine::CCLabelTTF* ttf_addpersent = nullptr;
    engine::CCLabelTTF* ttf_coinreward = nullptr;
    engine::CCLabelTTF* ttf_reward_reputation = nullptr;
    engine::CCLabelTTF* ttf_collect_coin = nullptr;
    engine::CCLabelTTF* ttf_collect_reputation = nullptr;
    engine::CCLabelTTF* ttf_cooldown = nullptr;
    engine::CCParticleSystemQuad* particle_normal = nullptr;
    engine::CCParticleSystemQuad* particle_busy = nullptr;
    engine::CCParticleSystemQuad* particle_busy1 = nullptr;
    engine::CCParticleSystemQuad* particle_add_coin = nullptr;
    engine::CCParticleSystemQuad* particle_add_reputation = nullptr;
    engine::CCParticleSystemQuad* m_pParticleMatrue = nullptr;
    engine::CCNode* node_effective = nullptr;
    engine::CCNode* node_star = nullptr;
    engine::CCNode* node_grogress = nullptr;
    engine::extension::CCScale9Sprite* sp_progress = nullptr;
    engine::CCLabelTTF* ttf_progress_bar = nullptr;
};
