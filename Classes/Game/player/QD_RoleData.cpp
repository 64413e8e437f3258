/*
 * Keeps the single role record and sends the login requests. Each request passes its own number
 * and the reply's, which is one higher, to playermsg::send.
 */
#include "player/QD_RoleData.h"

#include "Common/NSDataExchange.h"
#include "player/detail/Request.h"

namespace {

QD_RoleData* g_instance = nullptr;

}  // namespace

QD_RoleData* QD_RoleData::getInstance()
{
    if (!g_instance) g_instance = new QD_RoleData();
    return g_instance;
}

void QD_RoleData::destroyInstance()
{
    if (g_instance) g_instance->release();
    // Clearing the pointer makes the next getInstance build a fresh record with default values.
    g_instance = nullptr;
}

// The login's first requests.
void QD_RoleData::cs_role_info() { playermsg::send(10101, 10102); }
void QD_RoleData::cs_invite_info() { playermsg::send(11801, 11802); }
void QD_RoleData::cs_role_setting() { playermsg::send(10124, 10125); }
void QD_RoleData::cs_role_buy_coin_value() { playermsg::send(10128, 10129); }
void QD_RoleData::cs_role_change_location()
{
    const std::string location = NSDataExchange::g_LocationName;
    playermsg::send(kChangeLocationRequest, kChangeLocationRequest + 1, [&location](SerBuffer& body) {
        // The size excludes the terminating null.
        body.Write(location.data(), static_cast<uint32_t>(location.size()));
    });
}
