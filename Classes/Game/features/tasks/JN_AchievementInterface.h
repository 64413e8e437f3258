#pragma once

#include "ui/nav/CCFunctionInterface.h"

// The achievements feature (function type 114): its entrance counts the
// achievements ready to hand in and its window lists them; both read the task
// interface (type 101), which owns the records and the replies. It keeps no
// state of its own.
class JN_AchievementInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 114;

    int getFunctionType() override { return kType; }
    bool allowShow() override { return true; }
    /// The achievement entrance, typed 114; null when refused.
    QD_LayerWindow* createEntryDialog() override;
    /// The achievement window (no data source); null without the task interface.
    QD_LayerWindow* createFunctionDialog() override;
    void onLoadingScene() override {}
    void onServerMsgRecv(engine::CCNode*, void*) override {}
};
