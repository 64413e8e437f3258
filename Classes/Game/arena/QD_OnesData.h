#pragma once

#include <cstdint>

// The cross-server match store.
// So far the login's share: made on first use, released before every
// login, and the first requests it sends. Main thread only.
class QD_OnesData {
public:
    /// The store, made on first use.
    static QD_OnesData* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();

    /// The cross-server information of `kind`: 12920 with the kind as u8, reply 12921.
    void cs_cross_info(uint8_t kind);

private:
    QD_OnesData() = default;
};
