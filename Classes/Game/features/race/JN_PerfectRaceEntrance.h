#pragma once

#include "ui/nav/JN_NodeBannerEntry.h"

class JN_PerfectRaceInterface;

// The perfect race's banner (function 205) in the world window: the
// feature's picture and description; while an edition runs (any step but 0)
// its effects play. It refreshes on the role's level (10107) and on every
// race info (13413). A tap opens the race through the registry.
class JN_PerfectRaceEntrance : public JN_NodeBannerEntry {
public:
    /// Autoreleased banner, or null when the source is not the race interface
    /// or the layout fails.
    static JN_PerfectRaceEntrance* create(NSGameFunction::CCFunctionDataSource* dataSource);
    JN_PerfectRaceEntrance();
    ~JN_PerfectRaceEntrance() override;

    /// The banner's refresh, then (while enabled) the effects by the step.
    void onResetWnd() override;
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;

private:
    JN_PerfectRaceInterface* m_pInterface = nullptr;  // held by the window base
};
