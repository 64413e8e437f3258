#pragma once

#include <cstdint>

#include "frame/QD_LayerWindow.h"

class SerBuffer;

/// The server list window and the socket login on the chosen server: the
/// client version (12301, reply 12302), then the account login (10001, reply
/// 10002), whose reply opens the loading barrier, story part 2 or role
/// creation. The server table is not built yet: the window has no content.
class QD_SceneServerList : public QD_LayerWindow {
public:
    static constexpr uint16_t kVersionRequest = 12301;
    static constexpr uint16_t kVersionReply = 12302;
    static constexpr uint16_t kAccountLoginRequest = 10001;
    static constexpr uint16_t kAccountLoginReply = 10002;

    /// Autoreleased; null on failure.
    static QD_SceneServerList* create();
    ~QD_SceneServerList() override;

    /// The socket login's entry: refused with a toast for a server in
    /// maintenance, else 12301 under a 15 s indicator and the two HTTP notes.
    void cs_version();
    /// 10001 under a 15 s indicator.
    void cs_account_login();
    /// Reply handler for 12302 and 10002 (data is the SocketResponse).
    void onServerMsgRecv(engine::CCNode* node, void* data);
    void sc_account_login(SerBuffer* body);
    /// Back to the login background with the version gate armed again.
    void goUpdate(engine::CCObject* sender);
    /// The server-choice and device-record notes; the id becomes the selected server.
    void http_cs_server_info(int serverId);

    bool isUpdateRequired() const { return m_bUpdateRequired; }

private:
    void sc_version(SerBuffer* body);

    bool m_bUpdateRequired = false;
};
