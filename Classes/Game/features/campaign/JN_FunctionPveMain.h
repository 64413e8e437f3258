#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
namespace extension {
class CCBAnimationManager;
class CCScrollView;
}  // namespace extension
}  // namespace engine

// The PVE menu: a strip above the command bar ("ccbfiles/gui_main_command_2.ccbi")
// whose horizontally scrolled list ("ccbfiles/obj_command_list_pve.ccbi") has
// eight entrance slots, members "1" to "8"; slot 1 holds the campaign (303),
// slot 2 the exploration (304) entrance. A touch outside the strip (left,
// right or above it) asks the main scene to close the menu; touches are never
// claimed. It removes itself when its "close" timeline ends.
class JN_FunctionPveMain : public QD_LayerWindow, public engine::extension::CCBMemberVariableAssigner {
public:
    static constexpr int kSlotCount = 8;
    /// Touch priority of the menu and its scroll view.
    static constexpr int kTouchPriority = -128;
    /// Longest wait, in seconds, for the "close" timeline behind the waiting indicator.
    static constexpr float kCloseWaitSeconds = 10.0f;

    /// Null when a layout cannot be read.
    static JN_FunctionPveMain* create();
    ~JN_FunctionPveMain() override;

    bool init() override;
    /// Fills the slots with the entrances of this menu's functions.
    virtual void initFunctions();
    /// Runs "open" and removes pop-up messages.
    void onOpen();
    /// Runs "close" behind the waiting indicator; the menu goes when it ends.
    void onClose();

    /// The layer's enter; a menu whose closing was cut short by leaving
    /// the stage (a battle scene ran meanwhile) closes again.
    void onEnter() override;
    void onExit() override;
    void onResetWnd() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// Slot `index` (0 to 7), or null when the layout has none.
    engine::CCNode* getSlot(int index) const;
    engine::CCNode* getCommandList() const { return m_pCommandList; }
    engine::CCNode* getScrollSize() const { return m_pScrollSize; }

protected:
    /// Reads the two layouts (the list one as the scroll view's container).
    bool initWithList(const char* listLayout);
    /// Puts the entrance of function `type` into slot `index` (0-based) when
    /// the registry holds the function.
    void fillSlot(int index, int type);

private:
    void onCloseEnded();

    engine::CCNode* m_pSlots[kSlotCount] = {};
    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;  // retained
    engine::CCNode* m_pCommandList = nullptr;                        // retained
    engine::CCNode* m_pScrollSize = nullptr;                         // retained
    bool m_bClosing = false;  // "close" runs: the menu goes when it ends
};
