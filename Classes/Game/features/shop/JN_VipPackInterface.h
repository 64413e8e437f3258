#pragma once

#include "ui/nav/CCFunctionInterface.h"

// The VIP packs (function type 111): a floating entrance counting the packs
// the role can buy, opening the shop window on its VIP-pack page.
class JN_VipPackInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 111;

    int getFunctionType() override { return kType; }
    bool allowShow() override { return true; }
    /// A JN_VipPackEntry typed 111, or null.
    QD_LayerWindow* createEntryDialog() override;
    /// A new shop window on the VIP-pack page, or null.
    QD_LayerWindow* createFunctionDialog() override;
    void onLoadingScene() override {}
    void onServerMsgRecv(engine::CCNode*, void*) override {}
};
