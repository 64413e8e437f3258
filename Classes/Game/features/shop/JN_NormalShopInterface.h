#pragma once

#include "ui/nav/CCFunctionInterface.h"

// The shop feature (function type 109): its entrance and the shop window,
// which opens on the mystery page. The shop's replies go to the shop model.
class JN_NormalShopInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 109;

    /// A new JN_NodeNormalShopEntry on this interface, or null.
    QD_LayerWindow* createEntryDialog() override;
    /// A new QD_ShopMain on this interface, or null.
    QD_LayerWindow* createFunctionDialog() override;
    bool allowShow() override { return true; }
    int getFunctionType() override { return kType; }
    /// Completes the tutorial step, then shows the shop window as the main
    /// scene's sub-layer (on its points page when the general level-up
    /// window sends the player); the unlock-level toast when it cannot be built.
    void onEntryClicked(engine::CCObject* sender) override;
    /// onEntryClicked with the window turned to `page` (kmShopPage) before
    /// it is shown.
    void openOnPage(engine::CCObject* sender, int page);
    /// The shop window on its top-up page (the role's top-up shortcut).
    void openTopUpPage();
    void onLoadingScene() override {}
};
