#pragma once

#include "ui/nav/CCFunctionInterface.h"

// The general room's feature interface (function type 105): a hover entrance
// that accepts only this interface, and the general list as the main window,
// opened by the default opening step.
class JN_SpriteRoomInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 105;

    QD_LayerWindow* createEntryDialog() override;
    QD_LayerWindow* createFunctionDialog() override;
    bool allowShow() override { return true; }
    int getFunctionType() override { return kType; }
    void onServerMsgRecv(engine::CCNode*, void*) override {}
    void onLoadingScene() override {}
};
