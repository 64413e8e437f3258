#pragma once

#include "ui/frame/JN_GlobelAchievementMsgQueue.h"

// The process-wide queue of modal windows (level-up, unlock and reward
// windows after a battle): popFront() puts the next window on the running
// scene, above the main scene. It lives until the feature registry is
// destroyed; windows still queued are released with it.
class JN_GlobelModalDlgMsgQueue : public JN_GlobelAchievementMsgQueue {
public:
    /// Z-order of a shown window over a running main scene.
    static constexpr int kOverMainSceneZOrder = 7;
    /// Z-order of a shown window without a main scene (the pop-up level).
    static constexpr int kTopZOrder = 20;

    /// The queue, made on first use.
    static JN_GlobelModalDlgMsgQueue* getInstance();
    /// True while the queue exists.
    static bool hasInstance();
    /// Releases the queue and its queued windows.
    static void destroyInstance();

    /// The front window onto the running scene (z 7 with a main scene, else
    /// 20); nothing when empty or without a running scene.
    void popFront() override;
};
