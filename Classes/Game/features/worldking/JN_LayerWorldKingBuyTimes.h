#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
namespace extension {
class CCControlButton;
}
}  // namespace engine

// The dialog that buys World King attempts ("ccbfiles/gui_warning_messagebox1.ccbi"):
// three choices of 1, 5 and 10 attempts, the price of one attempt, and a
// confirmation that checks the player's diamonds before it sends 13640.
// Pushed by the battlefield's windows; it finds the event through the registry.
class JN_LayerWorldKingBuyTimes : public QD_LayerWindow,
                                  public engine::extension::CCBMemberVariableAssigner,
                                  public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_warning_messagebox1.ccbi";
    static constexpr int kChoices = 3;
    /// The attempts each choice buys.
    static constexpr int kCounts[kChoices] = {1, 5, 10};

    /// Autoreleased dialog, or null when its layout fails.
    static JN_LayerWorldKingBuyTimes* create();
    ~JN_LayerWorldKingBuyTimes() override;

    /// A touch shield, the layout, the price; false when the layout fails.
    bool init() override;
    /// The price of one attempt from the event's info.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    void onButtonClicked0(engine::CCObject* sender);
    void onButtonClicked1(engine::CCObject* sender);
    void onButtonClicked2(engine::CCObject* sender);
    /// Without a choice the toast "选择购买次数"; with too few diamonds "钻石不足";
    /// otherwise the waiting indicator, 13640 and the dialog closes.
    void onConfirmClicked(engine::CCObject* sender, unsigned int event);
    void onBackClicked(engine::CCObject* sender, unsigned int event);
    /// Shows choice `index` selected and the others not.
    void choosed(int index);

    /// 0 until a choice is made.
    int getChosenCount() const { return m_nChosenCount; }
    engine::CCMenuItemImage* getChoice(int index) const;
    engine::CCLabelTTF* getPriceLabel() const { return m_nPrice; }

private:
    void choose(int index);

    int m_nChosenCount = 0;
    engine::CCMenu* m_pMenu = nullptr;                        // retained
    engine::extension::CCControlButton* m_onOk = nullptr;      // retained
    engine::extension::CCControlButton* m_onCancel = nullptr;  // retained
    engine::CCMenuItemImage* m_pSelectFlag[kChoices] = {};    // retained
    engine::CCLabelTTF* m_nPrice = nullptr;                   // retained
};
