#pragma once

#include "ui/nav/CCFunctionInterface.h"

// The items' feature interface (function type 108): the bag's item entrance
// with its box badge, and the items page as the main window, opened by the
// default opening step.
class JN_PackageInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 108;

    QD_LayerWindow* createEntryDialog() override;
    QD_LayerWindow* createFunctionDialog() override;
    bool allowShow() override { return true; }
    int getFunctionType() override { return kType; }
    void onServerMsgRecv(engine::CCNode*, void*) override {}
    void onLoadingScene() override {}
};
