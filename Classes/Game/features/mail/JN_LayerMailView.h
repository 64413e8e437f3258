#pragma once

#include "features/mail/QD_MailMainView.h"

// The mail function's window: the mailbox whose system tab draws its rows
// from the system-mail templates, and where taking a mail's rewards only
// refreshes the list (no reward pop-up).
class JN_LayerMailView : public QD_MailMainView {
public:
    static JN_LayerMailView* create();

    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    void onInitDidFinish() override;
    void OnSelectSystem(engine::CCObject* sender) override;
    void OnSelectPreson(engine::CCObject* sender) override;
    void sc_mail_draw_reward(SerBuffer* data) override;

private:
    void resizeCells(engine::CCSize size);
};
