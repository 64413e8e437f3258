#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
class CCLabelTTF;
}  // namespace engine

// Plays a campaign plot ("ccbfiles/gui_main_story.ccbi") line by line: the
// speaker's portrait left or right, the line typed one character (UTF-8 code
// point) per frame, the line's sound effect. A tap while typing completes
// the line, the next tap shows the next line; after the last line, or on
// skip, the owner's callback runs once with the player and the player goes.
class JN_LayerStoryPlayer : public QD_LayerWindow,
                            public engine::extension::CCBSelectorResolver,
                            public engine::extension::CCBMemberVariableAssigner {
public:
    /// Sheets the portraits' frame names come from.
    static constexpr const char* kPortraitSheets[] = {"pic_19.plist", "pic_2.plist"};

    /// Autoreleased player of `plots` (JN_Plot, retained); null for null
    /// plots or a layout that cannot be read.
    static JN_LayerStoryPlayer* create(engine::CCArray* plots);
    ~JN_LayerStoryPlayer() override;

    /// The end-of-plot callback: `target` (retained) gets `selector(player)`.
    void setTarget(engine::CCObject* target, engine::CallFuncOSelector selector);
    /// Ends the plot: the callback, then the player removes itself.
    void over();

    void onEnter() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    /// The tap on the box: completes the line or shows the next one.
    void onNextStepClicked(engine::CCObject* sender);
    /// Skip: ends the plot at once.
    void onPlotOverClicked(engine::CCObject* sender, unsigned int event);

    engine::CCNode* getLeft() const { return m_pLeft; }
    engine::CCNode* getRight() const { return m_pRight; }
    engine::CCLabelTTF* getLabel() const { return m_pLabel; }
    const std::string& getText() const { return m_text; }
    bool isTyping() const { return m_nShownBytes < m_text.size(); }
    /// Id of the sound effect the current line started; -1 none.
    int getSoundID() const { return m_nSoundID; }

private:
    bool initWithPlots(engine::CCArray* plots);
    void setNextDialogue();
    void typeNext(float dt);

    engine::CCNode* m_pLeft = nullptr;       // retained
    engine::CCNode* m_pRight = nullptr;      // retained
    engine::CCLabelTTF* m_pLabel = nullptr;  // retained
    std::string m_text;
    size_t m_nShownBytes = 0;
    engine::CCArray* m_pPlots = nullptr;  // retained
    unsigned int m_nNextIndex = 0;
    engine::CCObject* m_pTarget = nullptr;  // retained
    engine::CallFuncOSelector m_pSelector = nullptr;
    int m_nSoundID = -1;
};
