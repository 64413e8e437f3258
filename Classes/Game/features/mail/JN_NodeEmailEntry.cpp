/*
 * Shows the mail entrance and its unread badge. The constructor registers for the unread-counts
 * reply and the destructor withdraws it; a delivered message marks the window for a refresh, in
 * which the badge is worked out anew from both mailboxes.
 */
#include "features/mail/JN_NodeEmailEntry.h"

#include "Common/SocketClient.h"
#include "model/mail/QD_MailData.h"
#include "model/mail/sMailCell.h"
#include "features/mail/JN_EmailInterface.h"

JN_NodeEmailEntry* JN_NodeEmailEntry::create(JN_EmailInterface* mail)
{
    auto* entrance = new JN_NodeEmailEntry();
    // The source is checked first, so a wrong one stops creation before init runs.
    if (!entrance->setDataSource(mail) || !entrance->init()) {
        entrance->release();
        return nullptr;
    }
    entrance->autorelease();
    return entrance;
}

JN_NodeEmailEntry::JN_NodeEmailEntry()
{
    SocketClient::getInstance()->registerResponseObject(
        kUnreadReply, static_cast<engine::NodeDataSelector>(&JN_NodeEmailEntry::onServerMsgRecv), this);
}

JN_NodeEmailEntry::~JN_NodeEmailEntry()
{
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kUnreadReply, this);
}

bool JN_NodeEmailEntry::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // A null source fails the cast too and is refused.
    if (!dynamic_cast<JN_EmailInterface*>(source)) return false;
    m_pDataSource = source;
    holdDataSource(source);
    return true;
}

void JN_NodeEmailEntry::onResetWnd()
{
    JN_FunctionEntranceWnd::onResetWnd();
    // Before the mail model exists nothing has been read.
    QD_MailData* mail = QD_MailData::hasInstance() ? QD_MailData::getInstance() : nullptr;
    // One unread mail in either box is enough; counts of 0 and 3 show the badge.
    const bool unread =
        mail && (mail->queryMailUnRead(kmMailsPersonal) > 0 || mail->queryMailUnRead(kmMailsSystem) > 0);
    if (engine::CCNode* badge = getEventNode()) badge->setVisible(unread);
}

void JN_NodeEmailEntry::onMsgDeliver(int, SerBuffer*) { dirty(); }
