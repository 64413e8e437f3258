#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/CCFunctionWnd.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCScrollView;
}
}  // namespace engine
class JN_CommandActivaty;

// The activity hub (function 305, "ccbfiles/gui_main_event_0.ccbi"): a
// horizontal strip of buttons (the coin exchange, the energy claims, then
// one per configurable activity in list order), the window of the chosen
// button below it, and the player's coin, diamonds and badges above. The
// strip is rebuilt when the activity list really changed; the choice stays
// while its button exists and falls back to the coin exchange otherwise.
class JN_ActivatyMainLayer : public NSGameFunction::CCFunctionWnd,
                             public engine::extension::CCBMemberVariableAssigner,
                             public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_event_0.ccbi";
    /// Function types of the fixed buttons.
    static constexpr int kChangeCoin = 502;
    static constexpr int kRecoveryEnergy = 501;
    static constexpr int kConfigActivaty = 504;

    /// The hub with `type` chosen, or null without its layout.
    static JN_ActivatyMainLayer* create(int type);
    JN_ActivatyMainLayer();
    ~JN_ActivatyMainLayer() override;
    using QD_LayerWindow::init;
    virtual bool init(int type);

    /// Always kept.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// The strip, then the header.
    void onResetWnd() override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;

    /// Builds the strip and chooses a button.
    void initFunctions();
    /// Shows the window of function `type` and chooses its button.
    void setCurType(int type);
    /// Shows `window` below the strip (nothing for null).
    void setCurActivaty(QD_LayerWindow* window);
    /// An activity's detail arrived: its page below the strip.
    void sc_activity_info(SerBuffer* buffer);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    /// Back to the home window.
    void onCloseClicked(engine::CCObject* sender);

    engine::extension::CCScrollView* getStrip() const { return m_pStrip; }
    engine::CCNode* getContainer() const { return nodeActivatyContainer; }
    engine::CCLabelTTF* getCoinLabel() const { return m_pCoin; }
    engine::CCLabelTTF* getGoldLabel() const { return m_pGold; }
    engine::CCLabelTTF* getReputationLabel() const { return m_pReputation; }

private:
    void showCoin();
    void showGold();
    void showReputation();

    engine::CCNode* nodeNaveigation = nullptr;
    engine::CCNode* nodeActivatyContainer = nullptr;
    engine::CCLabelTTF* m_pCoin = nullptr;
    engine::CCLabelTTF* m_pGold = nullptr;
    engine::CCLabelTTF* m_pReputation = nullptr;
    engine::extension::CCScrollView* m_pStrip = nullptr;  // a child of nodeNaveigation
};
