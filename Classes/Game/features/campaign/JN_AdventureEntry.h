#pragma once

#include "ui/nav/CCFunctionInterface.h"

// The feature interface of exploration (function type 304): its entrance
// shows the explore times left; opening it puts the exploration window into a
// campaign container of type 14 (tag 102) in the main scene's content slot.
class JN_AdventureEntry : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 304;
    /// Campaign type of the container the window opens in, and its tag.
    static constexpr int kContainerType = 14;
    static constexpr int kContainerTag = 102;

    int getFunctionType() override { return kType; }
    bool allowShow() override { return true; }
    /// A new JN_AdventureEntranceWnd on this entry, or null.
    QD_LayerWindow* createEntryDialog() override;
    /// A new JN_AdventureWnd on this entry, or null.
    QD_LayerWindow* createFunctionDialog() override;
    /// Level gate ("训练师. 此功能%d级开放"), then the window in its container.
    void onEntryClicked(engine::CCObject* sender) override;
    void onServerMsgRecv(engine::CCNode*, void*) override {}
    void onLoadingScene() override {}
};
