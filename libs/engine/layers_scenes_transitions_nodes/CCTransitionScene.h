#pragma once

#include "layers_scenes_transitions_nodes/CCScene.h"

namespace engine {

/// A temporary scene the director runs between two scenes: it draws the
/// outgoing and the incoming scene while actions move them, then has the
/// director replace it by the incoming scene. Touches are switched off at
/// the dispatcher for the whole transition.
class CCTransitionScene : public CCScene {
public:
    /// Tag of the actions a transition runs on its two scenes.
    static constexpr int kSceneActionTag = 0x7EA5;

    CCTransitionScene() = default;
    /// Releases both scenes.
    ~CCTransitionScene() override;

    /// The in scene (retained) is shown after `duration` seconds; the out
    /// scene is the director's running scene (retained), or a new empty
    /// scene when none runs. False when the scene cannot initialise or the
    /// in scene is null.
    virtual bool initWithDuration(float duration, CCScene* scene);
    /// Chooses which scene is drawn last; here the in scene.
    virtual void sceneOrder();

    /// Closes the touch gate; the out scene starts its exit transition and
    /// the in scene enters.
    void onEnter() override;
    /// Stops the slide where it is, with the in scene shown at the origin,
    /// and drops a pending hand-over: another transition that starts from
    /// this one takes over, and this one never replaces itself.
    void onExitTransitionDidStart() override;
    /// Reopens the touch gate; stops the slide and puts both scenes back at
    /// the origin, shown; the out scene exits, and the in scene finishes its
    /// entering transition when the director runs it next, or exits when
    /// another scene comes instead (the transition was cut short or popped).
    void onExit() override;
    /// Drops the slide actions still running on both scenes (a transition
    /// cut short would otherwise keep them, and the scenes, alive). The out
    /// scene is cleaned up with send-cleanup set, and either scene when the
    /// director no longer holds it, so no way of ending leaks one.
    void cleanup() override;
    /// Visits both scenes, the in scene last when it is on top.
    void draw() override;

    /// Both scenes back at the origin, unscaled; the in scene visible, the
    /// out scene hidden; the switch happens at the next scheduler tick.
    void finish();
    /// Replaces the transition by the in scene in the director.
    void setNewScene(float dt);

    CCScene* getInScene() const { return m_pInScene; }
    CCScene* getOutScene() const { return m_pOutScene; }
    float getDuration() const { return m_fDuration; }

protected:
    CCScene* m_pInScene = nullptr;   // retained
    CCScene* m_pOutScene = nullptr;  // retained
    /// Seconds.
    float m_fDuration = 0.0f;
    bool m_bIsInSceneOnTop = true;
    bool m_bIsSendCleanupToScene = false;
};

}  // namespace engine
