#pragma once

// What an achievement row and the achievement toast show alike, bound from
// their layouts by the same member names: title, description, progress, the
// task's picture and frame, and the first reward's picture, frame and text.

namespace engine {
class CCLabelTTF;
class CCNode;
class CCSprite;
}  // namespace engine
class JN_TaskData;
class JN_TaskServerData;

struct AchievementFace {
    engine::CCLabelTTF* ttf_task_description = nullptr;
    engine::CCLabelTTF* ttf_task_title = nullptr;
    engine::CCLabelTTF* schedule = nullptr;
    engine::CCSprite* sprite_TaskFrame = nullptr;
    engine::CCSprite* sprite_TaskHead = nullptr;
    engine::CCLabelTTF* node_reaward_start = nullptr;
    engine::CCSprite* sprite_RewardHead = nullptr;
    engine::CCSprite* sprite_RewardFrame = nullptr;

    /// Keeps (retains) the member of that name; false for another name.
    bool bind(const char* name, engine::CCNode* node);
    /// Releases every member kept.
    void release();
    /// Title, description, the progress text (cleared when `progress` is
    /// false), the task's picture and the first reward.
    void show(const JN_TaskServerData& record, const JN_TaskData& task, bool progress);
};
