#pragma once

#include "ui/nav/CCFunctionInterface.h"

// The top-up (function type 112): a floating entrance marking a one-time
// extra still on offer, opening the shop window on its top-up page.
class JN_ChargeInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 112;

    int getFunctionType() override { return kType; }
    bool allowShow() override { return true; }
    /// A JN_ChargeEntry typed 112, or null.
    QD_LayerWindow* createEntryDialog() override;
    /// A new shop window on the top-up page, or null.
    QD_LayerWindow* createFunctionDialog() override;
    void onLoadingScene() override {}
    void onServerMsgRecv(engine::CCNode*, void*) override {}
};
