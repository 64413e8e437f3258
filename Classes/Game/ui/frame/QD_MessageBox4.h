#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine

// The toast ("ccbfiles/gui_warning_messagelite.ccbi"): a short text that plays
// the layout's "Default Timeline" and removes itself when it ends. Takes no
// touches.
class QD_MessageBox4 : public engine::CCLayer,
                       public engine::extension::CCBSelectorResolver,
                       public engine::extension::CCBMemberVariableAssigner {
public:
    static constexpr const char* kTimeline = "Default Timeline";

    static QD_MessageBox4* create();
    ~QD_MessageBox4() override;
    bool init() override;

    /// Writes the text (null reads as "") and plays the timeline; the toast
    /// removes itself when the timeline ends.
    void setText(const char* text);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    void onExit() override;

    engine::CCLabelTTF* getTextLabel() const { return text_message; }

private:
    void onTimelineEnded();

    engine::CCLabelTTF* text_message = nullptr;                      // retained
    engine::extension::CCBAnimationManager* m_pAnimationManager = nullptr;  // retained
};
