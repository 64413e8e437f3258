#pragma once

#include <string>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "model/base/QD_DataReceiver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine::extension {
class CCBAnimationManager;
}
class QD_DataManager;
class QD_LayerWindowTransition;

// The second window base: the layout is named in the constructor (setWndccb)
// and read by init, which keeps the layout's timeline player; the window
// receives data events (onMessage), plays named timelines and hears when one
// ends, swaps one child layer at the next draw, and can clip its drawing to
// its own rectangle. It has no per-frame tick and no tutorial anchors: its
// pending refresh runs when it is next drawn.
class QD_LayerWindowEx : public QD_LayerWindow,
                         public engine::extension::CCBMemberVariableAssigner,
                         public engine::extension::CCBSelectorResolver,
                         public QD_DataReceiver {
public:
    ~QD_LayerWindowEx() override;

    /// Layer init, then the layout of setWndccb with this window as owner,
    /// then onInitDidFinish(). False when the layout cannot be read.
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;
    /// Refresh when dirty, swap in a pending child layer, then draw (clipped
    /// to the window's rectangle when m_bClip).
    void visit() override;
    void tick(float dt) override { QD_LayerWindow::tick(dt); }
    /// Binds nothing and takes no tutorial anchors.
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// Called at the end of init; the default marks the window dirty.
    virtual void onInitDidFinish();
    /// `layer` becomes the child layer at the next draw, unless one is
    /// already pending (then the call is ignored).
    virtual void replaceChildLayer(engine::CCLayer* layer);
    /// Hands `transition` the current child layer and this window and makes
    /// it the pending child layer, unless one is already pending.
    virtual void replaceTransitionLayer(QD_LayerWindowTransition* transition);
    /// A data event from a data manager; the default does nothing. A window
    /// that handles it calls QD_DataManager::setHandled().
    void onMessage(unsigned int event, engine::CCObject* data) override {}
    /// Clears the timeline-ended callback.
    virtual void onRelease();
    virtual engine::CCSize getUiDesignSize() const { return m_uiDesignSize; }
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    /// Called when a timeline of the layout ends; the default does nothing.
    virtual void onAnimationComplette() {}

    /// The layout path; subclasses call it in their constructor, before init.
    void setWndccb(std::string path) { m_strWndccb = std::move(path); }
    /// Runs the named timeline (nothing for an empty name or no timelines).
    void playCcbAnimation(std::string name);


    engine::CCNode* getRootNode() const { return m_pRootNode; }
    engine::CCLayer* getChildLayer() const { return m_pChildLayer; }
    engine::extension::CCBAnimationManager* getAnimationManager() const { return m_pAnimationManager; }

protected:
    std::string m_strWndccb;
    engine::CCNode* m_pRootNode = nullptr;  // a child
    engine::extension::CCBAnimationManager* m_pAnimationManager = nullptr;  // retained
    engine::CCLayer* m_pPendingChild = nullptr;  // retained until it is put in place
    engine::CCLayer* m_pChildLayer = nullptr;    // held by the child list
    bool m_bClip = false;
    engine::CCSize m_uiDesignSize;

private:
    void swapInPendingChild();
    /// The window's rectangle in world points.
    engine::CCRect worldRect();
};
