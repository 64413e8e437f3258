#pragma once

#include "ui/nav/CCFunctionInterface.h"

// The equipment's feature interface (function type 106): the hover entrance
// that accepts only this interface, and the bag's equipment page, opened by
// the default opening step.
class JN_EquipInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 106;

    QD_LayerWindow* createEntryDialog() override;
    QD_LayerWindow* createFunctionDialog() override;
    bool allowShow() override { return true; }
    int getFunctionType() override { return kType; }
    void onServerMsgRecv(engine::CCNode*, void*) override {}
    void onLoadingScene() override {}
};
