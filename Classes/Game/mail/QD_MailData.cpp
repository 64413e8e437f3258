#include "mail/QD_MailData.h"

#include "player/detail/Request.h"

namespace {

QD_MailData* g_instance = nullptr;

}  // namespace

QD_MailData* QD_MailData::getInstance()
{
    if (!g_instance) g_instance = new QD_MailData();
    return g_instance;
}

void QD_MailData::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

void QD_MailData::cs_mail_unread_num() { playermsg::send(11420, 11421); }
