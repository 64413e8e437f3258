#pragma once

#include "ui/nav/CCFunctionInterface.h"

// The worship sign-in's feature interface (function type 102): the entrance
// button JN_NodeSpriteKingEntry, and the worship window as the main window,
// opened by the default opening step. The activities manager owns the
// messages.
class JN_SpriteKingInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 102;

    QD_LayerWindow* createEntryDialog() override;
    QD_LayerWindow* createFunctionDialog() override;
    bool allowShow() override { return true; }
    int getFunctionType() override { return kType; }
    void onServerMsgRecv(engine::CCNode*, void*) override {}
    void onLoadingScene() override {}
};
