#pragma once

#include "ui/frame/QD_LayerWindow.h"

namespace engine::extension {
class CCBAnimationManager;
}

// The full-screen page change: the timeline "close" of
// "ccbfiles/obj_main_pagechange.ccbi" covers the screen, the switch happens
// while it is covered (the target's member function is called with the
// animation), the timeline "open" uncovers the new page and the animation
// removes itself. Touches are blocked while it plays. The owner adds it to
// the running scene (z-order 7), or change2Target() does so for a feature.
class JN_LayerChangeAni : public QD_LayerWindow {
public:
    /// Autoreleased animation, "close" already started; null without its layout.
    static JN_LayerChangeAni* create();
    ~JN_LayerChangeAni() override;
    bool init() override;

    /// The object called when the screen is covered (retained; replaces the
    /// old one) and its member function, which gets the animation.
    void setCallBack(engine::CCObject* target, engine::CallFuncOSelector callback);

    /// Plays the animation over the running scene (z-order 7) and opens the
    /// feature of `functionType` through the feature registry while the
    /// screen is covered; nothing for a type the registry does not know.
    static void change2Target(int functionType);
    static constexpr int kZOrder = 7;

    /// "close" ended: the switch, then "open".
    void onClosedCallBack();
    /// "open" ended: the animation closes.
    void onAnimationCallBack();

    engine::extension::CCBAnimationManager* getAnimationManager() const { return m_pAnimationManager; }
    /// The feature opened when the screen is covered and no target is set; -1 for none.
    int getFunctionType() const { return m_nFunctionType; }

private:
    engine::CCObject* m_pTarget = nullptr;  // retained
    engine::CallFuncOSelector m_pfnCallBack = nullptr;
    /// The feature the registry opens when there is no target; -1 for none.
    int m_nFunctionType = -1;
    engine::extension::CCBAnimationManager* m_pAnimationManager = nullptr;  // retained
};
