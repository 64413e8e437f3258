#pragma once

// The publisher SDK server's account side under "/iossrv/" on the HTTP port:
// login ("lgn.lg"), registration ("reg.lg"), guest registration ("alg.lg"),
// password change ("cpd.do"), the device record ("dsyn.do"), the
// pay-cancel messages ("gpm.do") and the payment channels ("gpl.do"); the
// orders of each channel ("pali.lg", "pten.lg", "pupmp.lg", "pyee.lg"), the
// text-message channels ("pkkfun.lg"), and the leave logs ("log.lg") and
// pay-cancel messages ("npm.do") it records. Beside it, the payment pages
// under "/pay/" (an order's page redirects to the server's return address
// "palicb.lg" or "ptencb.lg"; "/pay/stay/…" does not) and the bank-card
// payment peer at "/unionpay/pay" ("success" for the transaction number of
// an order still open, which it pays; else "fail"). A paid order is handed to the game server (see
// PaymentTaken). Every form is decoded and checked; a
// missing key, a value that is not UTF-8 or a body that is not a form is
// answered 400 with a JSON body without "codes", an unknown endpoint 404.
// Replies carry "codes". The accounts start from the world's "sdk" data and
// live in memory, bounded: registration keeps names and passwords of up to 64
// bytes (3 beyond); guests and registrations are made as far as the source's
// creation budget allows (1 beyond).

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "CreationBudget.h"
#include "Log.h"
#include "WorldData.h"
#include "net/HttpServer.h"

namespace devserver {

class SdkService {
public:
    static constexpr const char* kBase = "/iossrv/";

    /// Told of every successful login: the account's name and the session
    /// token the login answers with (random, new at each login), so the
    /// game's account server lets that session in and nobody who only
    /// knows the name.
    using SessionOpened = std::function<void(const std::string& name, const std::string& token)>;
    /// Told of every payment the service takes: the game role it was for
    /// (the role id of the order's "{server},{role}") and the yuan paid. A
    /// web order is paid when its payment page is opened, a bank-card order
    /// when the bank-card peer says "success", a prepaid card at its order;
    /// each order is paid once.
    using PaymentTaken = std::function<void(uint32_t roleId, uint32_t yuan)>;
    /// The role id of the game role the SDK account of that login name
    /// plays, 0 for none. An order may name that role only (or none): one
    /// naming another is refused (1), so nobody pays or credits a role that
    /// is not the login's own. Without it every order naming a role is refused.
    using RoleOfLogin = std::function<uint32_t(const std::string& loginName)>;

    /// `log` is not owned and outlives the service; so is `budget`, which
    /// bounds the guests and registrations each source makes (null: unbounded).
    SdkService(const SdkData& data, LogSink log, SessionOpened sessionOpened = nullptr,
               PaymentTaken paymentTaken = nullptr, RoleOfLogin roleOfLogin = nullptr,
               CreationBudget* budget = nullptr);

    /// Answers a request whose path starts with kBase.
    peernet::HttpReply handle(const peernet::HttpRequest& request);

    /// The payment pages and the bank-card peer (paths outside kBase).
    static bool isPaymentPath(const std::string& path);
    peernet::HttpReply handlePayment(const peernet::HttpRequest& request);

    /// The device records received, oldest first (name per record).
    std::vector<std::string> deviceRecords();
    /// The leave logs and pay-cancel messages received, oldest first
    /// ("log.lg CALI", "npm.do T1 <message>").
    std::vector<std::string> payRecords();

private:
    using Form = std::map<std::string, std::string>;

    peernet::HttpReply login(const Form& form);
    peernet::HttpReply registerAccount(const Form& form, const std::string& source);
    peernet::HttpReply guest(const std::string& source);
    /// Whether `source` may make one more account of `kind`; logs a refusal.
    bool mayCreate(const std::string& source, CreationBudget::Kind kind, const char* what);
    peernet::HttpReply changePassword(const Form& form);
    peernet::HttpReply deviceRecord(const Form& form);
    peernet::HttpReply payMessages();
    peernet::HttpReply payChannels();
    /// An order of a web or plug-in channel; `host` names this server for
    /// the payment page's address.
    peernet::HttpReply order(const std::string& endpoint, const Form& form, const std::string& host);
    peernet::HttpReply cardOrder(const Form& form);
    peernet::HttpReply textChannels();
    void record(const std::string& line);
    std::string nextOrderNumber();
    /// Keeps an order until it is paid; `tn` is a bank-card transaction number.
    void openOrder(const std::string& number, const std::string& tn, const Form& form);
    /// Pays the open order of that number (or of that transaction number);
    /// false when no such order is open (never made, or paid already).
    bool payOrder(const std::string& number, const std::string& tn);
    /// A new order that is paid at once; its number.
    std::string paid(const Form& form);

    /// An order not paid yet: its number, bank-card transaction number, role and yuan.
    struct OpenOrder {
        std::string number;
        std::string tn;
        uint32_t roleId = 0;
        uint32_t yuan = 0;
    };

    std::mutex m_mutex;
    std::map<std::string, std::string> m_passwords;
    std::vector<std::pair<std::string, std::string>> m_payMessages;
    std::vector<SdkPayChannel> m_payChannels;
    std::string m_payHelp;
    std::string m_payTel;
    std::vector<std::string> m_deviceRecords;
    std::vector<std::string> m_payRecords;
    std::vector<OpenOrder> m_openOrders;
    unsigned m_nextOrder = 1;
    unsigned long long m_nextGuest = 1;
    LogSink m_log;
    CreationBudget* m_budget;
    SessionOpened m_sessionOpened;
    PaymentTaken m_paymentTaken;
    RoleOfLogin m_roleOfLogin;
    /// Whether the order's form names a role the login may pay for (its own, or none).
    bool roleIsTheLogins(const Form& form) const;
};

}  // namespace devserver
