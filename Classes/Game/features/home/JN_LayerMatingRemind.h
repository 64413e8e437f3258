#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}

// The gene-fusion reminder shown in a friend's base before the fusion request
// ("ccbfiles/gui_homeland_born.ccbi"): it shows the player's fusions left
// today; confirming hands over to the nearest Home Land main window above
// it, which sends the request.
class JN_LayerMatingRemind : public QD_LayerWindow,
                             public engine::extension::CCBSelectorResolver,
                             public engine::extension::CCBMemberVariableAssigner {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_homeland_born.ccbi";

    ~JN_LayerMatingRemind() override;

    void onResetWnd() override {}
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    /// Loads the layout behind a touch shield and shows "%d" of the times in
    /// "ttf_times"; false when the layout fails.
    using QD_LayerWindow::init;
    virtual bool init(unsigned int matingTimes);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    void onConformClicked(engine::CCObject* sender, unsigned int event);
    void onCloseClicked(engine::CCObject* sender);

    unsigned int getMatingTimes() const { return m_nMatingTimes; }
    engine::CCLabelTTF* getTimesLabel() const { return ttf_times; }

private:
    unsigned int m_nMatingTimes = 0;
    engine::CCLabelTTF* ttf_times = nullptr;  // retained
};
