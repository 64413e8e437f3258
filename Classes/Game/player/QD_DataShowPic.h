#pragma once

#include <cstdint>

// The handbook store: the gathered generals and items.
// So far the login's share: made on first use, released before every
// login, and the first requests it sends. Main thread only.
class QD_DataShowPic {
public:
    /// The store, made on first use.
    static QD_DataShowPic* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();

    /// The handbook list of `kind`: 11601 with the kind as u8, reply 11602.
    void cs_gather_get_list(uint8_t kind);

private:
    QD_DataShowPic() = default;
};
