#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
namespace extension {
class CCScrollView;
}
}  // namespace engine

// The composition result pop-up: a horizontal, scrollable row of reward cards
// in "m_pRewardContainer", with a critical mark ("m_pNodeCrit") the caller
// shows when the composition yielded more than one result. Its confirm
// button removes it from its parent.
class JN_LayerRewardMoreCard : public QD_LayerWindow,
                               public engine::extension::CCBMemberVariableAssigner,
                               public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_reward_crit.ccbi";

    /// Null when the layout cannot be read; then shows the list.
    static JN_LayerRewardMoreCard* create(engine::CCArray* details);
    ~JN_LayerRewardMoreCard() override;

    bool init() override;
    /// A new card row for the list, centred in the view or scrolling when
    /// wider. Nothing for a null or empty list.
    void setRewardData(engine::CCArray* details);
    void setCritVisable(bool visible);

    void onResetWnd() override {}
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    void onCommitClicked(engine::CCObject* sender, unsigned int event);

    engine::extension::CCScrollView* getScrollView() const { return m_pScrollView; }
    engine::CCNode* getRewardContainer() const { return m_pRewardContainer; }
    engine::CCNode* getCritNode() const { return m_pNodeCrit; }

private:
    engine::CCNode* m_pRewardContainer = nullptr;               // retained
    engine::CCNode* m_pNodeCrit = nullptr;                      // retained
    engine::extension::CCScrollView* m_pScrollView = nullptr;  // retained
};
