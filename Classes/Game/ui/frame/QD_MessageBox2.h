#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCControlButton;
}
}  // namespace engine

// The one- or two-button message box ("ccbfiles/gui_warning_messagebox.ccbi").
// It claims every touch at priority -128 and hands it to its visible buttons.
// A button completes an open tutorial step, calls its selector on the target
// with the target as argument, and closes the box. The target is held from
// set() until the box leaves the scene, so a target released elsewhere while
// its box is open is still called safely.
class QD_MessageBox2 : public QD_LayerWindow,
                       public engine::extension::CCBSelectorResolver,
                       public engine::extension::CCBMemberVariableAssigner {
public:
    static QD_MessageBox2* create();
    ~QD_MessageBox2() override;
    bool init() override;

    /// Texts may be null (read as ""); a null cancelText selects the
    /// one-button form. target and selectors may be null (the button only closes).
    void set(const char* title, const char* text, const char* okText, const char* cancelText,
             engine::CCObject* target, engine::CallFuncOSelector okSelector,
             engine::CallFuncOSelector cancelSelector);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;
    void onExit() override;

    void onConfirmClicked(engine::CCObject* sender, unsigned int event);
    void onConfirmClicked2(engine::CCObject* sender, unsigned int event);
    void onBackClicked(engine::CCObject* sender, unsigned int event);

    engine::CCLabelTTF* getTitleLabel() const { return m_title; }
    engine::CCLabelTTF* getTextLabel() const { return text_message; }
    engine::extension::CCControlButton* getOkButton() const { return m_onOk; }
    engine::extension::CCControlButton* getOk2Button() const { return m_onOk2; }
    engine::extension::CCControlButton* getCancelButton() const { return m_onCancel; }
    engine::CCObject* getTarget() const { return m_pTarget; }

private:
    /// Completes the tutorial step, calls `selector` and closes the box.
    void finish(engine::CallFuncOSelector selector);
    void setTarget(engine::CCObject* target);
    template <typename Forward>
    void forwardToPressedButtons(Forward forward);

    engine::CCLabelTTF* m_title = nullptr;      // retained
    engine::CCLabelTTF* text_message = nullptr; // retained
    engine::extension::CCControlButton* m_onOk = nullptr;     // retained
    engine::extension::CCControlButton* m_onOk2 = nullptr;    // retained
    engine::extension::CCControlButton* m_onCancel = nullptr; // retained
    engine::CCObject* m_pTarget = nullptr;  // retained while the box is up
    engine::CallFuncOSelector m_okSelector = nullptr;
    engine::CallFuncOSelector m_cancelSelector = nullptr;
    bool m_touchOk = false;
    bool m_touchOk2 = false;
    bool m_touchCancel = false;
};
