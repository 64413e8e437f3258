#pragma once

// The PVP arena store.
// So far the login's share: made on first use, released before every
// login, and the first requests it sends. Main thread only.
class QD_DataPVPManager {
public:
    /// The store, made on first use.
    static QD_DataPVPManager* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();

    /// The arena list: 10801 (no body), reply 10802.
    void cs_pvp_get_list();

private:
    QD_DataPVPManager() = default;
};
