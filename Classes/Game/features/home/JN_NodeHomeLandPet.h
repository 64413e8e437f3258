#pragma once

#include <cstdint>

#include "ui/frame/JN_FunctionMainWnd.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine
class JN_HomeLandInterface;
class JN_HomeSteadInformation;

// The guardian pet's cell on the Home Land base
// ("ccbfiles/obj_homeland_staypet.ccbi"): the pet's card, name with rank,
// level, stars and output bonus, and whether gene fusion with it is possible
// now or how long its cool-down still runs (counted down every second while
// the cell is on the scene). Its button leads, in the own base, to choosing
// another guardian and, in a friend's base, to gene fusion.
class JN_NodeHomeLandPet : public JN_FunctionMainWnd {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_homeland_staypet.ccbi";
    static constexpr int kStars = 7;

    ~JN_NodeHomeLandPet() override;

    /// Name, level, stars, picture and bonus from the guardian, then the
    /// fusion state.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    /// Keeps the source only when it is the Home Land interface (true).
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// False for null information, for an own base without a pet uid, a
    /// friend's base without a pet type, or a layout that cannot be read.
    using JN_FunctionMainWnd::init;
    virtual bool init(JN_HomeSteadInformation* information, bool ownBase);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    void onEnter() override;
    void onExit() override;

    /// The cool-down left, or the fusion state once it has run out.
    void updatetime(float dt);
    /// Shows the first min(count, 7) stars.
    void setStar(uint8_t count);
    /// Own base: the guardian choice; a friend's: the gene-fusion reminder.
    void onChangeMonsterClicked(engine::CCObject* sender);

    engine::CCLabelTTF* getNameLabel() const { return ttf_name; }
    engine::CCLabelTTF* getLevelLabel() const { return ttf_level; }
    engine::CCLabelTTF* getBonusLabel() const { return ttf_addenergy; }
    engine::CCLabelTTF* getTimeLabel() const { return ttf_time; }
    engine::CCLabelTTF* getMatingStatus() const { return ttf_matingstatus; }
    engine::CCLabelTTF* getCoolDownLabel() const { return ttf_cooldown; }
    engine::CCSprite* getPicture() const { return sp_pet; }
    engine::CCNode* getStar(int index) const { return index >= 0 && index < kStars ? m_pStars[index] : nullptr; }
    /// Whether the one-second count-down runs.
    bool isCountingDown() const { return m_bCounting; }

private:
    void startCountDown();
    void stopCountDown();

    JN_HomeLandInterface* m_pInterface = nullptr;          // not retained; held by the window base
    JN_HomeSteadInformation* m_pInformation = nullptr;    // not retained
    bool m_bOwnBase = false;
    bool m_bCooling = false;
    bool m_bCounting = false;
    engine::CCLabelTTF* ttf_time = nullptr;          // retained
    engine::CCLabelTTF* ttf_matingstatus = nullptr;  // retained
    engine::CCLabelTTF* ttf_cooldown = nullptr;      // retained
    engine::CCLabelTTF* ttf_level = nullptr;         // retained
    engine::CCLabelTTF* ttf_name = nullptr;          // retained
    engine::CCLabelTTF* ttf_addenergy = nullptr;     // retained
    engine::CCSprite* sp_pet = nullptr;              // retained
    engine::CCNode* m_pStars[kStars] = {};           // retained
};
