#pragma once

// The phone services' peers on the HTTP port and their game-server side:
// the store ("/store/": products, payments that come back purchased with a
// receipt, the unfinished transactions, finishing), the messaging app
// ("/messaging/send", answered with the app's return URL), and on the game
// port the purchase reports (10190 -> 10191: a receipt the store issued is
// credited once, as its top-up package of the client's store table gives:
// diamonds, the bonus or the first purchase's extra, and a role's first
// top-up's rewards; one already credited answers 3, one never issued 2), the
// messaging-app share done (10130, recorded), the first-binding reward
// (11810 -> 11811, after the world's reward letter, once per account) and the share reward (11812 -> 11813; a share type
// already rewarded answers 2; a new one pays the role level x 10 + 1000 coins,
// 10109, while the role has paying shares left, whose new count goes out in
// 10123). A store transaction belongs to the account whose game session
// bought it (each store request names the session: "session", the login
// ticket): only that account lists, finishes and redeems it, and its receipt
// is random. Requests it cannot read are answered 400 on
// HTTP and left unanswered (one log line) on the game port. Every message of
// the game side is logged by its id; receipts never are.

#include "Log.h"
#include "WorldState.h"
#include "net/FrameServer.h"
#include "net/HttpServer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Json {
class Value;
}

namespace devserver {

class SharingService {
public:
    /// Files a letter in an account's mailbox (the mail service's).
    using LetterSink =
            std::function<void(const AccountEntry&, const MailLetter&, peernet::FrameServer::Replier&)>;

    /// Credits a store purchase to an account: the package of the product
    /// (null when the client's tables hold none) and the product's diamonds;
    /// gives the pushes that tell the client, in their order.
    using StoreCredit = std::function<std::vector<Broadcast>(AccountEntry&, const SdkPayItem*, uint32_t)>;

    /// The account whose game session `session` is (the login ticket of its
    /// latest login, still valid), 0 for none.
    using SessionOwner = std::function<uint32_t(const std::string& session)>;

    /// `owners`: how the store knows whose a request is; without it every
    /// store request is refused as without a session.
    SharingService(const World& world, LogSink log, LetterSink letters = nullptr, StoreCredit credit = nullptr,
                   SessionOwner owners = nullptr);
    /// The accounts of the world by name (for the owners of the world's
    /// unfinished purchases).
    void resolveOwners(const std::function<uint32_t(const std::string& account)>& accidOf);

    /// Whether the HTTP path is one of its peers'.
    static bool handles(const std::string& path);
    peernet::HttpReply handle(const peernet::HttpRequest& request);

    /// Answers a game-port frame of the logged-in account (its state lock held).
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);

private:
    struct Transaction {
        std::string id;
        std::string product;
        std::string receipt;
        bool finished = false;
        /// The account whose session bought it: the only one that sees,
        /// finishes and redeems it.
        uint32_t owner = 0;
    };
    peernet::HttpReply store(const std::string& what, const std::string& body);
    /// The store's answers for the account `owner` (not 0).
    peernet::HttpReply storeFor(uint32_t owner, const std::string& what, const Json::Value& in);
    peernet::HttpReply messaging(const std::string& body);
    const StoreProduct* product(const std::string& id) const;
    /// Keeps a new transaction; beyond its owner's bound the owner's oldest
    /// finished one goes, and its receipt with it. False (nothing kept) when
    /// every one the owner has is unfinished: a purchase is refused rather
    /// than one paid for lost, and no buyer's purchases crowd out another's.
    bool keep(Transaction transaction);

    const World& m_world;
    LogSink m_log;
    mutable std::mutex m_mutex;
    std::vector<Transaction> m_transactions;
    std::set<std::string> m_credited;
    LetterSink m_letters;
    StoreCredit m_credit;
    SessionOwner m_owners;
    /// Share types rewarded, by account id.
    std::set<std::pair<uint32_t, uint16_t>> m_rewardedShares;
    /// Accounts whose binding reward letter was sent.
    std::set<uint32_t> m_bindingRewarded;
    int m_nextTransaction = 1;
};

}  // namespace devserver
