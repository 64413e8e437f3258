#pragma once

#include "features/mail/QD_MailSubItem.h"

// A battle-report row ("ccbfiles/obj_battlemail_type_1.ccbi"): the mail cell
// with the report list's own layout.
class QD_MailReportSubItem : public QD_MailSubItem {
public:
    static constexpr const char* kReportLayout = "ccbfiles/obj_battlemail_type_1.ccbi";

    static QD_MailReportSubItem* create();
    QD_MailReportSubItem() { setWndccb(kReportLayout); }
};
