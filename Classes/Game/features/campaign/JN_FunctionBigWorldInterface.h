#pragma once

#include "ui/nav/CCFunctionInterface.h"

// The world map's feature interface (function type 402): its entrance is the
// world entrance and its window the world list, which becomes the main
// scene's main layer with neither level gate nor tutorial step.
class JN_FunctionBigWorldInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 402;

    QD_LayerWindow* createEntryDialog() override;
    QD_LayerWindow* createFunctionDialog() override;
    bool allowShow() override { return true; }
    int getFunctionType() override { return kType; }
    /// The world list as the main layer (nothing when it cannot be built).
    void onEntryClicked(engine::CCObject* sender) override;
    void onServerMsgRecv(engine::CCNode*, void*) override {}
    void onLoadingScene() override {}
};
