#pragma once

#include "ui/nav/JN_NodeBannerEntry.h"

// The banner of function 204 (the ladder arena) in the world window: the
// function's picture and text; while the player has challenges left its
// effects run. It refreshes on the level (10107), challenges-left (10116)
// and plunder-count (10117) pushes. Main thread only.
class JN_ChampionshipEntryDialog : public JN_NodeBannerEntry {
public:
    static constexpr uint16_t kReplyIds[3] = {10107, 10116, 10117};

    /// Null when its layout cannot be read.
    static JN_ChampionshipEntryDialog* create();
    JN_ChampionshipEntryDialog();
    ~JN_ChampionshipEntryDialog() override;

    /// The banner's refresh, then the effects by the challenges left.
    void onResetWnd() override;
    void onServerMsgRecv(engine::CCNode* sender, void* response) override;

    /// Whether the effects were last switched on.
    bool effectsOn() const { return m_bEffectsOn; }

private:
    bool m_bEffectsOn = false;
};
