#pragma once

#include "ui/nav/CCFunctionInterface.h"

// The activity hub (function 305): its home entrance marks open energy
// claims and coin purchases left, its window is the hub opened on the coin
// exchange. It and the interfaces of the hub's buttons (501, 502, 504)
// create the hub's selection manager; the first of them destroyed destroys it.
class JN_CommandActivaty : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 305;

    JN_CommandActivaty();
    ~JN_CommandActivaty() override;

    int getFunctionType() override { return kType; }
    bool allowShow() override { return true; }
    /// JN_NodeActivatyEntry::create().
    QD_LayerWindow* createEntryDialog() override;
    /// The hub on the coin exchange, with this interface as data source.
    QD_LayerWindow* createFunctionDialog() override;
    void onLoadingScene() override {}
    void onServerMsgRecv(engine::CCNode*, void*) override {}
};
