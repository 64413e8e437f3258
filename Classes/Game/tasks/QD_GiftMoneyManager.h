#pragma once

// The gift-money event's store.
// So far the login's share: made on first use, released before every
// login, and the first requests it sends. Main thread only.
class QD_GiftMoneyManager {
public:
    /// The store, made on first use.
    static QD_GiftMoneyManager* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();

private:
    QD_GiftMoneyManager() = default;
};
