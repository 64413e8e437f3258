/*
 * Creates the single handbook store on demand and sends its list request. The body writer captures
 * the kind by value, so it holds no reference to the argument.
 */
#include "player/QD_DataShowPic.h"

#include "player/detail/Request.h"

namespace {

QD_DataShowPic* g_instance = nullptr;

}  // namespace

QD_DataShowPic* QD_DataShowPic::getInstance()
{
    if (!g_instance) g_instance = new QD_DataShowPic();
    return g_instance;
}

void QD_DataShowPic::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

void QD_DataShowPic::cs_gather_get_list(uint8_t kind)
{
    playermsg::send(11601, 11602, [kind](SerBuffer& data) { data.WriteUINT8(kind); });
}
