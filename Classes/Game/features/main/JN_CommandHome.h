#pragma once

#include "ui/nav/CCFunctionInterface.h"

// The command bar's home button (function type 301): its entrance is a
// command entrance that accepts only this interface, its window the home
// page (the registry opens 301 as the main layer), and its opening returns to
// the home, also when the home is shown already.
class JN_CommandHome : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 301;

    QD_LayerWindow* createEntryDialog() override;
    QD_LayerWindow* createFunctionDialog() override;
    bool allowShow() override { return true; }
    int getFunctionType() override { return kType; }
    /// Back to the home layer.
    void onEntryClicked(engine::CCObject* sender) override;
    void onServerMsgRecv(engine::CCNode*, void*) override {}
    void onLoadingScene() override {}
};
