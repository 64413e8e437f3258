#pragma once

#include "ui/frame/QD_LayerWindowEx.h"
#include "model/mail/sMailCell.h"

namespace engine::extension {
class CCControlButton;
}

// The next-page row of a mail or report list ("ccbfiles/obj_list_more.ccbi"):
// one button that asks the model for the older page of its table, shown
// only while the table holds a cell. Main thread only.
class QD_MailSelectMore : public QD_LayerWindowEx {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_list_more.ccbi";

    static QD_MailSelectMore* create(int table);
    QD_MailSelectMore();
    ~QD_MailSelectMore() override;

    virtual int getCurrentTable() const { return m_nTable; }
    virtual void setCurrentTable(int table) { m_nTable = table; }

    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void OnClickMore(engine::CCObject* sender, unsigned int event);

    engine::extension::CCControlButton* getMoreButton() const { return m_pMore; }

private:
    engine::extension::CCControlButton* m_pMore = nullptr;
    int m_nTable = kmMailsSystem;
};
