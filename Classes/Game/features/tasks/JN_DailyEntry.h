#pragma once

#include "ui/nav/JN_NodeHoverEntry.h"

// The daily login reward's home-screen entrance (function 113): the floating
// entrance showing "1" while today's reward waits. It accepts only the daily
// interface and is registered for 11006 from construction to destruction,
// which refreshes it on its next tick.
class JN_DailyEntry : public JN_NodeHoverEntry {
public:
    JN_DailyEntry();
    ~JN_DailyEntry() override;

    /// Accepts only a JN_DailyInterface.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// The base's look, then the badge from the item store's day list.
    void onResetWnd() override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;
};
