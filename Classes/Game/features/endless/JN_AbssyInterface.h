#pragma once

#include <cstdint>

#include "ui/nav/CCFunctionInterface.h"

// The endless dungeon's feature interface (function type 203): its banner is
// the entrance and its lobby the main window. A tap asks the server for the
// dungeon's state first: the lobby opens on whichever state reply comes
// (countdown, open, run in progress), also one that comes after the waiting
// indicator has gone.
class JN_AbssyInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 203;
    /// The state replies that open the lobby.
    static constexpr uint16_t kStateReplies[] = {11302, 11305, 11303};

    ~JN_AbssyInterface() override;

    QD_LayerWindow* createEntryDialog() override;
    QD_LayerWindow* createFunctionDialog() override;
    bool allowShow() override { return true; }
    int getFunctionType() override { return kType; }
    /// The level gate (only with a function row), then the state request.
    void onEntryClicked(engine::CCObject* sender) override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;
    void onLoadingScene() override {}

private:
    void listen(bool on);
};
