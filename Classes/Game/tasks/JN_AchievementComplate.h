#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "frame/QD_LayerWindow.h"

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
    virtual bool init(JN_TaskServerData* record);

    void onResetWnd() override;
    /// Starts the timeline, once per toast.
    void onEnter() override;
    void onExit() override;
    /// The timeline ended: the next toast of the chain, then away.
    void onAnimationCallback();

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    JN_TaskServerData* getRecord() const { return m_pRecord; }
    engine::CCLabelTTF* getTitleLabel() const { return ttf_task_title; }
    engine::CCLabelTTF* getDescriptionLabel() const { return ttf_task_description; }
    engine::CCLabelTTF* getProgressLabel() const { return schedule; }
    engine::CCLabelTTF* getRewardLabel() const { return node_reaward_start; }
    engine::CCSprite* getTaskHead() const { return sprite_TaskHead; }
    engine::CCSprite* getRewardHead() const { return sprite_RewardHead; }

private:
    engine::CCLabelTTF* ttf_task_description = nullptr;
    engine::CCLabelTTF* ttf_task_title = nullptr;
    engine::CCLabelTTF* schedule = nullptr;
    engine::CCSprite* sprite_TaskFrame = nullptr;
    engine::CCSprite* sprite_TaskHead = nullptr;
    engine::CCLabelTTF* node_reaward_start = nullptr;
    engine::CCSprite* sprite_RewardHead = nullptr;
    engine::CCSprite* sprite_RewardFrame = nullptr;
    bool m_bStarted = false;
    engine::extension::CCBAnimationManager* m_pAnimationManager = nullptr;  // retained
    JN_TaskServerData* m_pRecord = nullptr;                                 // retained
};
