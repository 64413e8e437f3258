/*
 * Runs the next-page row, whose button requests older entries for the table last set on it. The
 * owning list sets that table again before each draw, and the reply goes to the list, not to this
 * row.
 */
#include "features/mail/QD_MailSelectMore.h"

#include <cstring>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "ui/frame/MemberBinding.h"
#include "model/mail/QD_MailData.h"

QD_MailSelectMore* QD_MailSelectMore::create(int table)
{
    auto* row = new QD_MailSelectMore();
    // The table is set before init, so anything drawn during init already uses the right one.
    row->setCurrentTable(table);
    if (!row->init()) {
        row->release();
        return nullptr;
    }
    row->autorelease();
    return row;
}

QD_MailSelectMore::QD_MailSelectMore() { setWndccb(kLayout); }

QD_MailSelectMore::~QD_MailSelectMore() { releaseMember(m_pMore); }

bool QD_MailSelectMore::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    return target == this && bindMember(name, "More", node, m_pMore);
}

engine::ControlSelector QD_MailSelectMore::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target == this && name && std::strcmp(name, "OnClickMore") == 0)
        return static_cast<engine::ControlSelector>(&QD_MailSelectMore::OnClickMore);
    return nullptr;
}

void QD_MailSelectMore::OnClickMore(engine::CCObject*, unsigned int)
{
    // Battle reports and letters are paged by different requests, so a new report table must be
    // added to this test.
    if (m_nTable == kmMailsLadderReports || m_nTable == kmMailsTreasureReports)
        QD_MailData::getInstance()->cs_hist_more(m_nTable);
    else
        QD_MailData::getInstance()->cs_mail_more(m_nTable);
}

void QD_MailSelectMore::onResetWnd()
{
    if (!m_pMore) return;
    m_pMore->setScale(1.0f);
    // An empty table has no older page to ask for, so the button is hidden.
    m_pMore->setVisible(!QD_MailData::getInstance()->getMails(m_nTable).empty());
}
