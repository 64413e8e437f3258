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
class JN_LayerRewardContainer;

// The several-rewards pop-up over an array of reward values, from
// "ccbfiles/gui_reward_more.ccbi": a touch shield first, then the layout;
// "m_pNodeScroll" frames a horizontal scroll view holding the row of reward
// cells (a row narrower than the frame is widened to it). Its confirm button
// completes an open tutorial step, calls the callback (if set) with the
// control and closes it.
class QD_LayerRewardMore : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_reward_more.ccbi";

    /// Null when the layout cannot be read.
    static QD_LayerRewardMore* create(engine::CCArray* values);
    ~QD_LayerRewardMore() override;

    /// Keeps the caller's values (appended to the window's own array).
    using QD_LayerWindow::init;
    virtual bool init(engine::CCArray* values);
    void setCallBack(engine::CCObject* target, engine::CallFuncOSelector selector);
    /// Shows a ready-made row instead: reads the layout, puts `container`,
    /// sized to "m_pNodeScroll", into a new horizontal scroll view. False for
    /// a null container or when the layout cannot be read.
    virtual bool initWithRewardLayer(JN_LayerRewardContainer* container);
    /// Rebuilds the row from the values in a new scroll view; nothing without values.
    void onResetWnd() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void onCommitClicked(engine::CCObject* sender, unsigned int event);

    /// The values shown (owned by the window).
    engine::CCArray* getRewardValues() const { return m_pValues; }
    engine::CCNode* getScrollNode() const { return m_pNodeScroll; }
    /// The scroll view shown (a child of "m_pNodeScroll"), or null.
    engine::extension::CCScrollView* getScrollView() const { return m_pScrollView; }

private:
    engine::CCArray* m_pValues = nullptr;     // retained
    engine::CCNode* m_pNodeScroll = nullptr;  // retained
    engine::extension::CCScrollView* m_pScrollView = nullptr;  // not owned: a child of m_pNodeScroll
    engine::CCObject* m_pTarget = nullptr;    // not retained: the caller outlives its pop-up
    engine::CallFuncOSelector m_pSelector = nullptr;
};
