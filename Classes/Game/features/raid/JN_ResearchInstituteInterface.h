#pragma once

#include "ui/nav/CCFunctionInterface.h"

// The lab raid's feature interface (function type 201): its banner is the
// entrance, its raid window (with this interface as data source) the main
// window, opened at the function's level.
class JN_ResearchInstituteInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 201;

    QD_LayerWindow* createEntryDialog() override;
    QD_LayerWindow* createFunctionDialog() override;
    bool allowShow() override { return true; }
    int getFunctionType() override { return kType; }
    /// Below the function's level a toast; else the raid window into the main scene.
    void onEntryClicked(engine::CCObject* sender) override;
    void onServerMsgRecv(engine::CCNode*, void*) override {}
    void onLoadingScene() override {}
};
