#pragma once

#include "mail/QD_MailMainView.h"

// The mail function's window: the mailbox as the main scene shows it.
class JN_LayerMailView : public QD_MailMainView {
public:
    static JN_LayerMailView* create();
};
