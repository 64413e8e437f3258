#pragma once

#include "main/JN_PlaceholderFunction.h"

class JN_GlobelAchievementMsgQueue;

// The feature interface of function type 101 (tasks). Its screens are not
// built yet: the shared entrance and a main window naming the feature. It
// keeps the achievement messages waiting to be shown over the main scene.
class JN_TaskSystemInterface : public JN_PlaceholderFunction<101, JN_TaskSystemInterface> {
public:
    JN_TaskSystemInterface();
    ~JN_TaskSystemInterface() override;

    /// The achievement messages waiting for display; owned.
    JN_GlobelAchievementMsgQueue* getAchievementQueue() const { return m_pAchievements; }
    /// Shows the first waiting achievement message (the queue shows the rest
    /// as each one closes); nothing when none waits or no main scene runs.
    void playAchievementMsg();

private:
    JN_GlobelAchievementMsgQueue* m_pAchievements = nullptr;
};
