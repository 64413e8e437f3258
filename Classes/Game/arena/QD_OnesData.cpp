/*
 * Keeps the single store, made on demand, and sends its one request.
 */
#include "arena/QD_OnesData.h"

#include "player/detail/Request.h"

namespace {

QD_OnesData* g_instance = nullptr;

}  // namespace

QD_OnesData* QD_OnesData::getInstance()
{
    if (!g_instance) g_instance = new QD_OnesData();
    return g_instance;
}

void QD_OnesData::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

void QD_OnesData::cs_cross_info(uint8_t kind)
{
    // The kind is captured by value, so the writer holds its own copy.
    playermsg::send(12920, 12921, [kind](SerBuffer& data) { data.WriteUINT8(kind); });
}
