#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "cocoa/CCGeometry.h"
#include "ui/frame/CCFunctionWnd.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCParticleSystemQuad;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine

// The wide banner entrance of a timed event ("ccbfiles/obj_function_entrance3.ccbi"):
// its picture and description come from the feature's row in
// "xml/functions.xml"; a tap opens the feature on the next step of the
// action manager. Event entrances derive from it.
class JN_NodeBannerEntry : public NSGameFunction::CCFunctionWnd,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_function_entrance3.ccbi";

    /// An autoreleased banner of `type` (0: none yet), or null without its layout.
    static JN_NodeBannerEntry* create(int type);
    ~JN_NodeBannerEntry() override;
    /// Reads the layout; its menu lets touches through, the picture does not
    /// zoom when pressed, both particle systems stand still.
    bool init() override;

    /// Kept, not otherwise used; any source is accepted.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// Stores the function type and refreshes.
    virtual void setType(int type);
    int getType() const { return m_nType; }
    /// Picture and description from the feature's row (nothing without one).
    void onResetWnd() override;
    virtual void setEnable() { m_bEnabled = true; }
    virtual void setDisable() { m_bEnabled = false; }
    bool isEnabled() const { return m_bEnabled; }
    /// On: the particles restart and the timeline "starequip" plays (off the
    /// stage: when the banner enters); off: they stop.
    void showActivities(bool on);
    void onEnter() override;

    /// The size of the layout's "m_pNodeSize", measured once.
    static engine::CCSize getUnitSize();

    engine::CCNode* loadResource(const char* ccbiPath) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// The tap: when enabled, goFunction(sender) runs as this banner's next action.
    void onChapterClicked(engine::CCObject* sender);
    /// Completes an open tutorial step, then opens the feature through the registry.
    void goFunction(engine::CCObject* sender);

    engine::CCMenuItemImage* getMenuItemImage() const { return m_pMenuItemImage; }
    engine::CCLabelTTF* getDesLabel() const { return m_pDesLabel; }
    engine::extension::CCBAnimationManager* getAnimationManager() const { return m_pAnimationManager; }

private:
    NSGameFunction::CCFunctionDataSource* m_pDataSource = nullptr;  // held by the base (holdDataSource)
    int m_nType = 0;
    bool m_bEnabled = false;
    engine::extension::CCBAnimationManager* m_pAnimationManager = nullptr;  // retained
    engine::CCNode* m_pNodeSize = nullptr;
    engine::CCMenu* scroller = nullptr;
    engine::CCMenuItemImage* m_pMenuItemImage = nullptr;
    engine::CCParticleSystemQuad* m_pParticle1 = nullptr;
    engine::CCParticleSystemQuad* m_pParticle2 = nullptr;
    engine::CCLabelTTF* m_pDesLabel = nullptr;
    bool m_bTimelineDue = false;  // shown while off the stage: play on entering

    void playTimeline();
};
