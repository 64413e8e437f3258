#pragma once

#include "ui/nav/CCFunctionInterface.h"

// The summon shop feature (function type 104): its entrance and a new summon
// shop window at every opening; it keeps no state between openings. Opening
// it is the interface base's (level gate, then the content slot).
class JN_CallShopInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 104;

    /// A new JN_NodeCallShopEntry on this interface, or null.
    QD_LayerWindow* createEntryDialog() override;
    /// A new JN_CallShop on this interface, or null.
    QD_LayerWindow* createFunctionDialog() override;
    bool allowShow() override { return true; }
    int getFunctionType() override { return kType; }
    void onServerMsgRecv(engine::CCNode*, void*) override {}
    void onLoadingScene() override {}
};
