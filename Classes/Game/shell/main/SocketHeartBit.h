#pragma once

#include "Common/SocketClientHeartbeat.h"

namespace engine {
class CCNode;
}

class SocketRequest;

/// The connection's heartbeat: a beat (10013) about every ten seconds while
/// connected, the count of beats left unanswered, the server clock (set by
/// each 10014, advanced by the frame clock in between), the disconnect prompt
/// with its reconnect button, the return after a reconnect, and the
/// forced-offline toasts (10007). The socket client owns exactly one, made
/// through its heartbeat factory (`SocketHeartBit::create`). Main thread only,
/// except `buildBeatRequest`.
class SocketHeartBit : public SocketClientHeartbeat {
public:
    static constexpr int kBeatId = 10013;
    static constexpr int kBeatReplyId = 10014;
    static constexpr int kForcedOfflineId = 10007;
    /// Seconds between beats (a beat goes once the timer exceeds it).
    static constexpr float kBeatInterval = 10.0f;
    /// Beats without a reply after which the connection is declared lost.
    static constexpr int kMissLimit = 30;

    /// The heartbeat factory for SocketClient::setHeartbeatFactory.
    static SocketClientHeartbeat* create();
    /// The heartbeat of the socket client now alive; null when none.
    static SocketHeartBit* current();
    /// A new beat frame (10013, no body, reply id 10014; reference count 1),
    /// for the socket client to write first on every new connection. Touches
    /// no shared state, so any thread may call it.
    static SocketRequest* buildBeatRequest();

    /// Schedules Tick every frame on the director's scheduler.
    SocketHeartBit();
    ~SocketHeartBit() override;
    /// Unschedules Tick and drops this heartbeat's registrations; it is no
    /// longer current. The client calls it as it is destroyed.
    void stop() override;

    virtual int getHeartBitCount() { return m_nHeartBitCount; }
    virtual void setHeartBitCount(int count) { m_nHeartBitCount = count; }
    unsigned int getServerTime() const override { return m_uServerTime; }
    /// The first frame on every new connection is a beat (built on the send
    /// thread; buildBeatRequest touches no shared state).
    SocketRequest* onConnectionMade() override { return buildBeatRequest(); }

    /// The per-frame step: clock, beat, end of a failed reconnect, prompt.
    void Tick(float dt);
    /// Sends one beat (or, at the miss limit, declares the loss); true.
    bool cs_account_heart();
    /// Reconnects without a prompt (return to the foreground); true.
    bool cs_autoconnect();
    /// The prompt's button: waiting indicator, then as cs_autoconnect.
    void onReconnectClicked(engine::CCObject* sender);
    /// Handler of 10014 and 10007 (response is a SocketResponse).
    void onServerMsgRecv(engine::CCNode* node, void* response);

    bool isReconnecting() const { return m_bReconnecting; }
    bool isPromptShown() const { return m_bPromptShown; }

private:
    /// Empties the client's registrations and starts a reconnect with a beat.
    void startReconnect();
    void resumeAfterReconnect();

    static SocketHeartBit* s_pCurrent;

    unsigned int m_uServerTime = 0;
    float m_fBeatTimer = kBeatInterval;
    int m_nHeartBitCount = 0;
    float m_fSecondFraction = 0;
    bool m_bReconnecting = false;
    bool m_bPromptShown = false;
    bool m_bForcedOfflineRegistered = false;
    /// A reconnect has been made since the prompt was shown; its first reply
    /// re-arms the prompt for the next loss.
    bool m_bReconnectedSincePrompt = false;
    /// The client's send-thread end count when the reconnect began: a change
    /// means the reconnect's connection attempt ended.
    unsigned int m_uSendEndsAtReconnect = 0;
};
