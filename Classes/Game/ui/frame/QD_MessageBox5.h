#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCControlButton;
}
}  // namespace engine
class QD_MessageEditDeleate;

// The input box ("ccbfiles/gui_warning_editbox.ccbi"): a title, one text field
// ("Account", at most 24 characters) and a button that hands the text to the
// receiver and closes the box. A full-window invisible menu item blocks the
// touches below it. Nothing but its button removes it.
class QD_MessageBox5 : public engine::CCLayer,
                       public engine::extension::CCBSelectorResolver,
                       public engine::extension::CCBMemberVariableAssigner,
                       public engine::extension::CCEditBoxDelegate {
public:
    static constexpr int kMaxCharacters = 24;

    static QD_MessageBox5* create();
    ~QD_MessageBox5() override;
    bool init() override;
    /// Its dimming covers the strips and the closes below, as a window's does.
    void onEnter() override;

    /// Texts may be null (read as ""); a null receiver means the box only closes.
    /// A receiver that is a reference-counted object (every window is) is held
    /// until the box goes, so a window closed while its box is up is still
    /// there for the button; any other receiver must outlive the box.
    void set(const char* title, const char* placeholder, const char* buttonText, QD_MessageEditDeleate* receiver);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    void editBoxEditingDidEnd(engine::extension::CCEditBox* editBox) override;
    void editBoxReturn(engine::extension::CCEditBox*) override {}

    void onConfirmClicked2(engine::CCObject* sender, unsigned int event);

    engine::extension::CCEditBox* getInputField() const { return m_pInput; }
    engine::CCLabelTTF* getTitleLabel() const { return m_title; }
    engine::extension::CCControlButton* getOk2Button() const { return m_onOk2; }

    /// `text` without U+2006 (which composing keyboards insert between
    /// syllables), cut before the first invalid UTF-8 sequence and after
    /// kMaxCharacters characters.
    static std::string cleanInput(const char* text);

private:
    engine::CCLabelTTF* m_title = nullptr;                  // retained
    engine::extension::CCControlButton* m_onOk2 = nullptr;  // retained
    engine::extension::CCEditBox* m_pInput = nullptr;       // not retained: a child of the layout
    QD_MessageEditDeleate* m_pReceiver = nullptr;           // held through m_pReceiverObject
    engine::CCObject* m_pReceiverObject = nullptr;          // retained: the receiver as an object, or null
};
