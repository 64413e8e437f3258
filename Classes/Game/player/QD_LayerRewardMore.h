#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
}

// The several-rewards pop-up over an array of reward values, from
// "ccbfiles/gui_reward_more.ccbi"; "m_pNodeScroll" frames the row. Its
// confirm button completes an open tutorial step, calls the callback (if
// set) and closes it.
class QD_LayerRewardMore : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_reward_more.ccbi";

    /// Null when the layout cannot be read.
    static QD_LayerRewardMore* create(engine::CCArray* values);
    ~QD_LayerRewardMore() override;

    /// Keeps the caller's values (appended to the window's own array).
    virtual bool init(engine::CCArray* values);
    void setCallBack(engine::CCObject* target, engine::CallFuncOSelector selector);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void onCommitClicked(engine::CCObject* sender, unsigned int event);

    /// The values shown (owned by the window).
    engine::CCArray* getRewardValues() const { return m_pValues; }
    engine::CCNode* getScrollNode() const { return m_pNodeScroll; }

private:
    engine::CCArray* m_pValues = nullptr;     // retained
    engine::CCNode* m_pNodeScroll = nullptr;  // retained
    engine::CCObject* m_pTarget = nullptr;    // not retained: the caller outlives its pop-up
    engine::CallFuncOSelector m_pSelector = nullptr;
};
