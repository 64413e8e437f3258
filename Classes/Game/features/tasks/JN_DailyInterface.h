#pragma once

#include "ui/nav/CCFunctionInterface.h"

// The daily login reward (function type 113): its entrance shows a badge while
// today's reward waits and its window shows today's reward and the coming
// days. The reward data belongs to the item store; the interface keeps none.
class JN_DailyInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 113;

    int getFunctionType() override { return kType; }
    bool allowShow() override { return true; }
    /// The daily entrance, typed 113; null when refused.
    QD_LayerWindow* createEntryDialog() override;
    /// QD_LayerDailyReward::create().
    QD_LayerWindow* createFunctionDialog() override;
    void onLoadingScene() override {}
    void onServerMsgRecv(engine::CCNode*, void*) override {}
};
