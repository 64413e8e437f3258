#pragma once

#include "ccTypes.h"
#include "ui/frame/JN_FunctionMainWnd.h"

namespace engine {
class CCLabelAtlas;
class CCLabelTTF;
class CCNode;
class CCProgressTimer;
class CCSprite;
}  // namespace engine

class JN_WorldKingFighter;
class JN_WorldKingInterface;

// One fighter of the battlefield ladder in one of the main window's six
// places ("ccbfiles/obj_worldking_0.ccbi"): server and name, rank, level,
// power, head, an HP bar tinted by the HP left and, while the fighter is
// protected, the seconds of protection left. Touching an enabled cell attacks
// after the client's own checks (not oneself, attempts left, neither side
// protected); touching a disabled one (the top five) asks for the fighter's
// team to compare.
class JN_NodeWorldKingFighter : public JN_FunctionMainWnd {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_worldking_0.ccbi";
    static constexpr const char* kDigits = "fonts/number2.png";
    static constexpr int kDigitWidth = 46;
    static constexpr int kDigitHeight = 48;

    ~JN_NodeWorldKingFighter() override;

    /// Redraws the fighter's texts, HP bar and head; nothing without a fighter.
    void onResetWnd() override;
    /// Every frame: the protection countdown against the server clock.
    void tick(float dt) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// The layout, the HP bar made a progress bar, the self marks and the
    /// countdown label; false when the layout cannot be read. `fighter` may be null.
    using JN_FunctionMainWnd::init;
    virtual bool init(JN_WorldKingFighter* fighter);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    virtual bool getEnabled() const { return m_bEnabled; }
    virtual void setEnabled(bool enabled) { m_bEnabled = enabled; }

    /// Shows `fighter` (retained) in place of the one shown.
    void setNewData(JN_WorldKingFighter* fighter);
    /// The cell's button: compare when disabled, otherwise the own-fighter
    /// and attempt checks, then the attack or the purchase dialog.
    void onFightClick(engine::CCObject* sender);
    /// The attack after the first checks: neither side protected, then the
    /// waiting indicator and the main window's attack (13619).
    void buyFightTimes(engine::CCObject* sender);

    /// The HP bar's tint for an HP percent: blue from 50, yellow from 10, red below.
    static engine::ccColor3B hpColour(int percent);

    JN_WorldKingFighter* getFighter() const { return m_pFighter; }
    engine::CCProgressTimer* getHpBar() const { return m_pHpBar; }
    engine::CCLabelAtlas* getCountdown() const { return m_pCountdown; }
    engine::CCNode* getCountdownHolder() const { return m_pNodeCD; }
    engine::CCLabelTTF* getNameLabel() const { return m_pRoleName; }
    engine::CCLabelTTF* getRankLabel() const { return m_pRoleRank; }
    engine::CCLabelTTF* getLevelLabel() const { return m_pRoleLevel; }
    engine::CCLabelTTF* getPowerLabel() const { return m_pFightPower; }
    engine::CCNode* getSelfMark() const { return m_pSelfEffectNode; }
    engine::CCNode* getOtherMark() const { return m_pOtherEffectNode; }

private:
    void showSelfMarks();
    bool isSelf() const;

    JN_WorldKingFighter* m_pFighter = nullptr;        // retained
    JN_WorldKingInterface* m_pInterface = nullptr;    // held by the window base
    engine::CCProgressTimer* m_pHpBar = nullptr;      // a child of the layout
    engine::CCLabelAtlas* m_pCountdown = nullptr;     // a child of m_pNodeCD
    bool m_bEnabled = true;
    long long m_nShownSeconds = -1;                   // the countdown's text, to redraw only on change
    engine::CCNode* m_pCellSize = nullptr;            // retained
    engine::CCSprite* m_pRoleIcon = nullptr;          // retained
    engine::CCSprite* m_pSprite_hp = nullptr;         // retained
    engine::CCLabelTTF* m_pRoleName = nullptr;        // retained
    engine::CCLabelTTF* m_pRoleRank = nullptr;        // retained
    engine::CCLabelTTF* m_pFightPower = nullptr;      // retained
    engine::CCLabelTTF* m_pRoleLevel = nullptr;       // retained
    engine::CCNode* m_pNodeCD = nullptr;              // retained
    engine::CCNode* m_pSelfEffectNode = nullptr;      // retained
    engine::CCNode* m_pOtherEffectNode = nullptr;     // retained
};
