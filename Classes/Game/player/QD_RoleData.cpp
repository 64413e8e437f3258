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
    g_instance = nullptr;
}

void QD_RoleData::cs_role_change_location()
{
    const std::string location = NSDataExchange::g_LocationName;
    playermsg::send(kChangeLocationRequest, kChangeLocationRequest + 1, [&location](SerBuffer& body) {
        body.Write(location.data(), static_cast<uint32_t>(location.size()));
    });
}
