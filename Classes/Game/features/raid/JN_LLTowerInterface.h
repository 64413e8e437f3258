#pragma once

#include "ui/nav/CCFunctionInterface.h"

// The tower raid's feature interface (function type 202): its banner is the
// entrance, its raid window the main window, opened at the function's level.
class JN_LLTowerInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 202;

    QD_LayerWindow* createEntryDialog() override;
    QD_LayerWindow* createFunctionDialog() override;
    bool allowShow() override { return true; }
    int getFunctionType() override { return kType; }
    /// Below the function's level a toast; else the raid window into the main scene.
    void onEntryClicked(engine::CCObject* sender) override;
    void onServerMsgRecv(engine::CCNode*, void*) override {}
    void onLoadingScene() override {}
};
