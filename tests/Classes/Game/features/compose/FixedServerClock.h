#pragma once

// A server clock the composition tests set: the socket client's heartbeat
// answers `serverNow()`.

#include "Common/SocketClientHeartbeat.h"

namespace composetest {

inline unsigned int& serverNow()
{
    static unsigned int now = 0;
    return now;
}

class FixedHeartbeat : public SocketClientHeartbeat {
public:
    unsigned int getServerTime() const override { return serverNow(); }
};

}  // namespace composetest
