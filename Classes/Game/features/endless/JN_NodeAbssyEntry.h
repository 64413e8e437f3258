#pragma once

#include "ui/nav/JN_NodeBannerEntry.h"

// The endless dungeon's banner entrance (function type 203). While enabled,
// its live-event effects play only while the dungeon is open (begin time 0)
// and lives are left today; it refreshes on the role's level update.
class JN_NodeAbssyEntry : public JN_NodeBannerEntry {
public:
    static constexpr int kType = 203;

    /// An autoreleased banner of function 203, or null without its layout.
    static JN_NodeAbssyEntry* create();
    ~JN_NodeAbssyEntry() override;

    bool init() override;
    void onResetWnd() override;
    void onLevelMsg(engine::CCNode* sender, void* response);
};
