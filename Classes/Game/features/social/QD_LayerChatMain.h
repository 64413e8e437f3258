#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCSprite;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine

// The floating chat button of the main scene (on the running scene, tag 110,
// z-order 2). It pulses ("active", over and over) once a chat message was
// pushed while the chat window was closed, can be dragged anywhere, and a
// tap (every move within 3 points) opens the chat window. It takes no touch
// outside its sprite, while the chat window is open, while a window lies
// above it on the scene, or while the tutorial shows a dialogue box (the
// box's); while the tutorial points at another control, a tap says that the
// chat opens after the tutorial's step.
class QD_LayerChatMain : public QD_LayerWindow,
                         public engine::extension::CCBMemberVariableAssigner,
                         public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_chat_btn.ccbi";
    static constexpr int kTouchPriority = -128;
    /// A move of more than this many points in one event makes a drag.
    static constexpr float kTapSlop = 3;
    /// Where the button starts, as fractions of the window.
    static constexpr float kStartX = 0.94f;
    static constexpr float kStartY = 0.13f;
    /// The toast of a tap while the tutorial points elsewhere.
    static constexpr const char* kTutorialRefusal = "请先完成新手引导，再来聊天";

    /// Null when it cannot be built.
    static QD_LayerChatMain* create();
    QD_LayerChatMain();
    ~QD_LayerChatMain() override;

    bool init() override;
    /// "active" with a callback that refreshes again while a message waits,
    /// else "noactive".
    void onResetWnd() override;
    /// The button goes under a modal window's dimming while it is in the scene.
    void onEnter() override;
    void onExit() override;
    /// Skips its own turn when it was drawn under a modal window's dimming.
    void visit() override;

    /// Whether a tap on the button is the button's now: it is shown and takes
    /// touches, the chat window is closed, no window lies above it on the
    /// scene and the tutorial shows no dialogue.
    bool answersTaps() const;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    /// Opens the chat window; while a tutorial step shows, toasts
    /// kTutorialRefusal instead.
    void onChatClick();

    /// The push 12603.
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    bool getHasNew() const { return m_bHasNew; }
    engine::CCNode* getRoot() const { return m_pRoot; }
    engine::CCSprite* getSprite() const { return m_pSprite; }
    /// The timeline run last ("" before any).
    const std::string& getLastTimeline() const { return m_lastTimeline; }

private:
    void onTimelineDone();
    void play(const char* timeline);

    engine::CCNode* m_pRoot = nullptr;                                 // child
    engine::CCSprite* m_pSprite = nullptr;                             // retained
    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;    // retained
    bool m_bHasNew = false;
    bool m_bMoved = false;
    std::string m_lastTimeline;
};
