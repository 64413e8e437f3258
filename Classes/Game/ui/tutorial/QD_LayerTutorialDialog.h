#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine

// The speech box ("ccbfiles/gui_story_dialog.ccbi") whose text is typed one
// character (UTF-8 code point) per frame. Tutorial use: the text of the
// current step; the second tap completes the step. Story use: a given text
// and speaker side; the second tap, or 5 s after the opening animation ends,
// calls the callback once and removes the box. The first tap while typing
// shows the whole text and stops the box's timers.
class QD_LayerTutorialDialog : public QD_LayerWindow,
                               public engine::extension::CCBSelectorResolver,
                               public engine::extension::CCBMemberVariableAssigner {
public:
    /// Seconds after the opening animation before a story box advances.
    static constexpr float kAutoAdvanceSeconds = 5.0f;

    /// An autoreleased box for the current tutorial step, or null when the
    /// layout cannot be read. No template: an empty text.
    static QD_LayerTutorialDialog* create();
    /// An autoreleased box for `text` (null reads as ""), speaker on the left
    /// or on the right; null when the layout cannot be read.
    static QD_LayerTutorialDialog* create(const char* text, bool left);
    ~QD_LayerTutorialDialog() override;

    bool init() override;
    /// The story form of init.
    bool init(const char* text, bool left);
    void onEnter() override;
    void onExit() override;
    void tick(float dt) override;

    /// The final tap's action: `target`'s `callback` (target not retained; it
    /// outlives the box).
    void setCallBack(engine::CCObject* target, engine::CallFuncSelector callback);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    /// The tap on the box.
    void onCloseClicked(engine::CCObject* sender);
    /// The opening animation has ended.
    void OnAnimationOver();

    engine::CCLabelTTF* getLabel() const { return m_pLabel; }
    engine::CCNode* getLeft() const { return m_pLeft; }
    engine::CCNode* getRight() const { return m_pRight; }
    engine::CCMenu* getMenu() const { return m_pMenu; }
    /// The whole text (at most 1023 bytes) and how much of it is shown.
    const std::string& getText() const { return m_text; }
    size_t getShownBytes() const { return m_nShownBytes; }
    bool isTyping() const { return m_nShownBytes < m_text.size(); }

private:
    bool initBox(const std::string& text, bool left, bool story);
    /// Adds the next character to the label.
    void typeNext(float dt);

    engine::CCLabelTTF* m_pLabel = nullptr;  // retained
    std::string m_text;
    size_t m_nShownBytes = 0;
    engine::CCNode* m_pLeft = nullptr;   // retained
    engine::CCNode* m_pRight = nullptr;  // retained
    engine::CCMenu* m_pMenu = nullptr;   // retained
    engine::CCObject* m_pCallbackTarget = nullptr;  // not owned
    engine::CallFuncSelector m_pCallback = nullptr;
    bool m_bAnimationOver = false;
    bool m_bStopped = false;  // a tap while typing stopped every timer of the box
    float m_fAdvanceTimer = 0.0f;
    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;  // retained; story boxes only
};
