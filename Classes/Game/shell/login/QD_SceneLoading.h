#pragma once

#include <cstdint>

#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace engine {
class CCNode;
}
struct SerBuffer;

/// The loading barrier: an invisible layer added to whatever is on screen
/// that releases every per-player manager, re-creates them through their
/// first requests and counts the replies. At 22 counted replies it marks the
/// game initialised, raises the reconnect level to 2 and replaces the scene
/// with the login notice. At reconnect level 2 it first logs in again on the
/// socket with the kept account data (12301, then 10001).
///
/// Each counted id counts at most as often as this barrier asked for it
/// (11602 three times; 11102 and 12103, which nothing asks for, once), so
/// replies to requests sent before the barrier cannot complete it early.
/// After 600 s without completion it offers the way back to the login.
/// Main thread only.
class QD_SceneLoading : public engine::CCLayer {
public:
    static constexpr int kThreshold = 22;
    static constexpr int kCountedIdCount = 24;
    /// The counted reply ids, in the order they are registered.
    static const uint16_t kCountedIds[kCountedIdCount];
    /// Seconds after which an unfinished barrier gives up.
    static constexpr float kTimeout = 600.0f;
    static constexpr float kTickInterval = 0.5f;

    /// A new barrier (always, also while another one lives); autoreleased;
    /// null on failure. Callers add it to the node on screen.
    static QD_SceneLoading* create();
    /// Barriers alive now.
    static int liveCount() { return s_nLive; }

    /// Registers for 10002 and 12302.
    QD_SceneLoading();
    /// Unregisters all 26 ids while the socket client exists.
    ~QD_SceneLoading() override;

    /// clearData, the 0.5 s tick, then the requests (level below 2) or the
    /// socket re-login (level 2).
    bool init() override;

    /// Releases every per-player manager, in the order the login expects.
    static void clearData();
    /// Registers the counted ids and sends the first requests; runs once per
    /// barrier (a repeated call is logged and ignored).
    void initData();
    /// The completion and time-out test.
    void tick(float dt);
    /// Handler of every registered id (data is the SocketResponse).
    void onServerMsgRecv(engine::CCNode* node, void* data);

    /// The socket re-login at reconnect level 2.
    void cs_version();
    void cs_account_login();
    void sc_account_login(SerBuffer* buf);
    /// The update box's button: back to the version gate.
    void goUpdate(engine::CCObject* sender);
    /// The time-out box's button: back to the login background.
    void goLogin(engine::CCObject* sender);

    int getReplyCount() const { return m_nReplyCount; }
    bool isUpdateRequired() const { return m_bUpdateRequired; }
    bool isTimedOut() const { return m_bTimedOut; }

private:
    /// Adds 1 for `id` while its allowance lasts; answers whether it counted.
    bool count(uint16_t id);
    void sc_version(SerBuffer* buf);
    void complete();
    void timeOut();

    static int s_nLive;

    int m_nReplyCount = 0;
    bool m_bUpdateRequired = false;
    bool m_bDataRequested = false;
    bool m_bTimedOut = false;
    float m_fElapsed = 0;
    /// Arrivals each counted id may still add (index as kCountedIds).
    int m_allowance[kCountedIdCount] = {};
};
