#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
class CCLayer;
namespace extension {
class CCControlButton;
class CCScrollView;
}  // namespace extension
}  // namespace engine

// The draws of several set-offs ("ccbfiles/gui_reward_ten4.ccbi"): one row
// per blessing flies in 0.5 s after the one before and lands in its place
// from the top, the list following the newest row. The OK button, which
// closes the window, shows once the last row has landed (at once when there
// are none).
class QD_LayerBlessTenTimes : public QD_LayerWindow,
                              public engine::extension::CCBSelectorResolver,
                              public engine::extension::CCBMemberVariableAssigner {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_reward_ten4.ccbi";
    static constexpr float kRowGap = 0.5f;
    static constexpr float kMoveSeconds = 0.7f;

    static QD_LayerBlessTenTimes* create();
    ~QD_LayerBlessTenTimes() override;
    bool init() override;
    void onResetWnd() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    /// Keeps the rewards (QD_RewardData, retained) and shows their rows.
    void setRewardContainer(engine::CCArray* rewards);
    void onOverClick(engine::CCObject* sender, unsigned int event);

    engine::CCNode* getOkButton() const { return m_pNodeClickOk; }
    engine::CCLayer* getContainer() const { return m_pContainer; }
    engine::extension::CCScrollView* getScrollView() const { return m_pScroll; }

private:
    void onMoveEnd(engine::CCNode* row);

    engine::CCArray* m_pRewards = nullptr;
    unsigned int m_nCount = 0;
    unsigned int m_nLanded = 0;
    engine::extension::CCScrollView* m_pScroll = nullptr;  // a child of node_scrollview
    engine::CCLayer* m_pContainer = nullptr;               // the scroll view's container
    engine::CCNode* m_pNodeScrollView = nullptr;
    engine::CCNode* m_pNodeClickOk = nullptr;
    float m_fOffset = 0;
};
