#pragma once

#include "model/home/JN_HomeSteadData.h"

// The stead of the friend being visited: the friend's role id before the stead.
class JN_HomeSteadFriendData : public JN_HomeSteadData {
public:
    /// u32 role id, then the stead.
    bool read(SerBuffer* buf) override;
    bool isOwenData() const override { return false; }
    uint32_t getRoleID() const override { return m_nRoleID; }

private:
    uint32_t m_nRoleID = 0;
};
