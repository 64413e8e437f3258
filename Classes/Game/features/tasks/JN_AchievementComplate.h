#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "ui/frame/QD_LayerWindow.h"
#include "features/tasks/detail/AchievementFace.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine
class JN_TaskServerData;

// The toast of a finished achievement ("ccbfiles/obj_achievement_done.ccbi"):
// title, description, progress (show type 2) and first reward of the task.
// The task interface queues it and its queue shows it over the main scene;
// it plays "Default Timeline" once, then continues the interface's chain and
// removes itself. It keeps its record alive, so an achievement deleted
// meanwhile still shows.
class JN_AchievementComplate : public QD_LayerWindow, public engine::extension::CCBMemberVariableAssigner {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_achievement_done.ccbi";
    static constexpr const char* kTimeline = "Default Timeline";

    /// Null for a null record or a missing layout.
    static JN_AchievementComplate* create(JN_TaskServerData* record);
    ~JN_AchievementComplate() override;
    using QD_LayerWindow::init;
    virtual bool init(JN_TaskServerData* record);

    void onResetWnd() override;
    /// Starts the timeline; again from the start when the toast comes back
    /// on the stage before it ended.
    void onEnter() override;
    void onExit() override;
    /// The timeline ended: the next toast of the chain, then away.
    void onAnimationCallback();

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    JN_TaskServerData* getRecord() const { return m_pRecord; }
    engine::CCLabelTTF* getTitleLabel() const { return m_face.ttf_task_title; }
    engine::CCLabelTTF* getDescriptionLabel() const { return m_face.ttf_task_description; }
    engine::CCLabelTTF* getProgressLabel() const { return m_face.schedule; }
    engine::CCLabelTTF* getRewardLabel() const { return m_face.node_reaward_start; }
    engine::CCSprite* getTaskHead() const { return m_face.sprite_TaskHead; }
    engine::CCSprite* getRewardHead() const { return m_face.sprite_RewardHead; }

private:
    AchievementFace m_face;  // members retained
    bool m_bEnded = false;
    engine::extension::CCBAnimationManager* m_pAnimationManager = nullptr;  // retained
    JN_TaskServerData* m_pRecord = nullptr;                                 // retained
};
