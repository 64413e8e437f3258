#pragma once

#include "frame/QD_LayerWindow.h"

/// The server list window and the socket login. For now an empty window whose
/// socket-login entry only counts its calls, until that road is built.
class QD_SceneServerList : public QD_LayerWindow {
public:
    /// Autoreleased; null on failure.
    static QD_SceneServerList* create();
    /// The socket login's entry.
    void cs_version();
    /// How often cs_version ran.
    int getVersionRequestCount() const { return m_nVersionRequests; }

private:
    int m_nVersionRequests = 0;
};
