#pragma once

// The mail store.
// So far the login's share: made on first use, released before every
// login, and the first requests it sends. Main thread only.
class QD_MailData {
public:
    /// The store, made on first use.
    static QD_MailData* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();

    /// The unread-mail count: 11420 (no body), reply 11421.
    void cs_mail_unread_num();

private:
    QD_MailData() = default;
};
