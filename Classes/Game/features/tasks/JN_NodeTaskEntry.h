#pragma once

#include "ui/nav/JN_NodeHoverEntry.h"

class JN_TaskSystemInterface;

// The task system's home-screen entrance (function 101): the floating
// entrance with a badge counting the main and daily tasks ready to hand in
// (achievements never light it). Registered for 20104, 20106 and 20108 from
// construction to destruction; each refreshes the badge at once.
class JN_NodeTaskEntry : public JN_NodeHoverEntry {
public:
    JN_NodeTaskEntry();
    ~JN_NodeTaskEntry() override;

    /// Keeps any source; the badge reads it when it is the task interface.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// The base's look, then the badge.
    void onResetWnd() override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    /// Completes an open tutorial step (the new player's tutorial ends on this
    /// entrance), then opens the tasks through the registry.
    void onTaskEntranceClicked(engine::CCObject* sender);

private:
    JN_TaskSystemInterface* m_pTasks = nullptr;  // held by the base
};
