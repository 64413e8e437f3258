/*
 * Creates an autoreleased report row, or null when its layout fails to initialise.
 */
#include "features/mail/QD_MailReportSubItem.h"

QD_MailReportSubItem* QD_MailReportSubItem::create()
{
    auto* cell = new QD_MailReportSubItem();
    if (!cell->init()) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}
