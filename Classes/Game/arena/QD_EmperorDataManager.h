#pragma once

// The emperor event's store.
// So far the login's share: made on first use, released before every
// login, and the first requests it sends. Main thread only.
class QD_EmperorDataManager {
public:
    /// The store, made on first use.
    static QD_EmperorDataManager* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destoryInstance();

    /// The opening time: 12801 (no body), reply 12802.
    void cs_emperor_get_open_time();

private:
    QD_EmperorDataManager() = default;
};
