#pragma once

#include "features/activities/JN_NodeSubActivatyEntry.h"

// The coin exchange's button in the activity hub's strip: a badge with the
// purchases left today, hidden when none are; it follows every 10106.
class JN_NodeChangeCoinEntry : public JN_NodeSubActivatyEntry {
public:
    JN_NodeChangeCoinEntry();
    ~JN_NodeChangeCoinEntry() override;

    /// Keeps only a JN_ChangeCoinInterface.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// The base's, then the badge.
    bool init() override;
    void onServerMsgRecv(engine::CCNode* sender, void* response) override;
    /// The badge from the role record.
    void updateBadge();
};
