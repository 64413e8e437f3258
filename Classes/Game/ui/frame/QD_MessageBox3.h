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

// The waiting indicator ("ccbfiles/gui_warning_wait.ccbi") and, emptied of
// its children, the invisible touch blocker. Claims every touch at priority
// -128 and does nothing with it.
class QD_MessageBox3 : public engine::CCLayer,
                       public engine::extension::CCBSelectorResolver,
                       public engine::extension::CCBMemberVariableAssigner {
public:
    static QD_MessageBox3* create();
    ~QD_MessageBox3() override;
    bool init() override;

    /// Removes the box after `seconds`, with a 0.2 s fade first when `fade`.
    void closeAfter(float seconds, bool fade);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }
    void onExit() override;

    engine::CCLabelTTF* getMessageLabel() const { return message; }

private:
    void onTimeOut();

    engine::CCLabelTTF* message = nullptr;                          // retained, never written
    engine::extension::CCBAnimationManager* m_pAnimationManager = nullptr;  // retained
};
