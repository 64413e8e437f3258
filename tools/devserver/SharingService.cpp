/*
 * Plays a store and a messaging app over HTTP and answers the game frames that follow from them. A
 * purchase made over HTTP issues a random receipt bound to the session's account; the client then
 * reports that receipt in frame 10190, which credits the role once, and "finish" takes the
 * purchase off the unfinished list. Transactions, credited receipts and the rewards already given
 * are shared between the HTTP and the frame side, so both work on them under m_mutex. Purchases
 * left open in the world data join the same list through resolveOwners.
 */
#include "SharingService.h"

#include "JsonPeer.h"

#include "BodyReader.h"
#include "GameService.h"
#include "RoleWallet.h"

#include <json/json.h>

#include <algorithm>
#include <memory>
#include <sstream>

namespace devserver {
namespace {

/// Store transactions kept at most for one account, as the posts and texts
/// are bounded.
constexpr size_t kMaxTransactions = 100;
/// A receipt: 160 random bits as hex, nothing anyone could guess.
constexpr size_t kReceiptLength = 40;

// Answers store requests whose owner comes out as 0: a session that is absent, not a text or
// unknown, or a service built without an owner lookup.
peernet::HttpReply refuseWithoutSession() {
    Json::Value out(Json::objectValue);
    out["error"] = "no game session";
    peernet::HttpReply reply = jsonpeer::jsonReply(out);
    reply.status = 403;
    return reply;
}

}  // namespace

using jsonpeer::badRequest;
using jsonpeer::jsonReply;
using jsonpeer::readObject;

// The letter, credit and owner callbacks may be empty, as each is tested before its call; the log
// is called untested and must be set.
SharingService::SharingService(const World& world, LogSink log, LetterSink letters, StoreCredit credit,
                               SessionOwner owners)
    : m_world(world), m_log(std::move(log)), m_letters(std::move(letters)), m_credit(std::move(credit)),
      m_owners(std::move(owners)) {}

// Meant to run once: keep does not look for duplicates, so a second run would list the same
// purchases again. Purchases beyond an account's limit are dropped, since keep's result is not
// looked at.
void SharingService::resolveOwners(const std::function<uint32_t(const std::string& account)>& accidOf) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const StoreUnfinished& purchase : m_world.store.unfinished) {
        const uint32_t owner = accidOf(purchase.account);
        if (owner == 0) continue;  // the world's reader names only its own accounts
        keep({purchase.id, purchase.product, purchase.receipt, false, owner});
    }
}

// The caller holds m_mutex. The limit counts per owner, finished transactions included: with 100
// kept, the owner's oldest finished one makes room, and if all 100 are unfinished the new one is
// refused and nothing changes.
bool SharingService::keep(Transaction transaction) {
    const auto owned = [&](const Transaction& t) { return t.owner == transaction.owner; };
    if (static_cast<size_t>(std::count_if(m_transactions.begin(), m_transactions.end(), owned)) >= kMaxTransactions) {
        const auto gone = std::find_if(m_transactions.begin(), m_transactions.end(),
                                       [&](const Transaction& t) { return owned(t) && t.finished; });
        if (gone == m_transactions.end()) return false;
        // A receipt no longer kept is one never issued: it is not credited again.
        m_credited.erase(gone->receipt);
        // The receipt has to be taken out of m_credited before this, because the erase invalidates
        // the iterator it is read through.
        m_transactions.erase(gone);
    }
    m_transactions.push_back(std::move(transaction));
    return true;
}

bool SharingService::handles(const std::string& path) {
    return path.rfind("/store/", 0) == 0 || path.rfind("/messaging/", 0) == 0;
}

// Reads only the world data and takes no lock, so it can be called while m_mutex is held.
const StoreProduct* SharingService::product(const std::string& id) const {
    for (const StoreProduct& p : m_world.store.products)
        if (p.id == id) return &p;
    return nullptr;
}

peernet::HttpReply SharingService::handle(const peernet::HttpRequest& request) {
    const std::string path = request.path();
    if (request.method != "POST") return badRequest("POST only");
    // 7 is the length of "/store/", so "/store/finish" is passed on as "finish".
    if (path.rfind("/store/", 0) == 0) return store(path.substr(7), request.body);
    if (path == "/messaging/send") return messaging(request.body);
    return badRequest("no such peer path");
}

peernet::HttpReply SharingService::store(const std::string& what, const std::string& body) {
    Json::Value in;
    if (auto refused = readObject(body, in)) return *refused;
    // storeFor treats whatever it does not recognise as "finish", so unknown names have to be
    // stopped here.
    if (what != "products" && what != "payments" && what != "transactions" && what != "finish")
        return badRequest("no such store path");
    // The store's catalogue is anyone's; a purchase and what follows it are
    // the buyer's own.
    if (what == "products") return storeFor(0, what, in);
    const Json::Value& session = in["session"];
    // The owner is looked up before m_mutex is taken, so this callback does not run under the
    // service's lock. Without a callback every purchase request is refused, while the catalogue
    // still answers.
    const uint32_t owner = session.isString() && m_owners ? m_owners(session.asString()) : 0;
    if (owner == 0) {
        m_log("store: " + what + " refused: no game session");
        return refuseWithoutSession();
    }
    return storeFor(owner, what, in);
}

peernet::HttpReply SharingService::storeFor(uint32_t owner, const std::string& what, const Json::Value& in) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Json::Value out(Json::objectValue);
    if (what == "products") {
        if (!in["products"].isArray()) return badRequest("\"products\" must be a list");
        out["products"] = Json::Value(Json::arrayValue);
        out["offers"] = Json::Value(Json::arrayValue);
        for (const Json::Value& id : in["products"]) {
            const StoreProduct* sold = id.isString() ? product(id.asString()) : nullptr;
            // Ids the catalogue lacks are left out without an error, so the reply can be shorter
            // than the request.
            if (sold == nullptr) continue;
            out["products"].append(id.asString());
            // What the store's purchase alert names: the diamonds and, for a
            // top-up package of the client's table, its price in yuan.
            Json::Value offer(Json::objectValue);
            offer["id"] = sold->id;
            offer["title"] = std::to_string(sold->diamonds) + "钻石";
            // Package ids are numbers and product ids texts, so they are compared as text. A
            // package priced 6 gives "￥6.00"; a product with no package gets no "price" at all.
            for (const SdkPayItem& package : m_world.sdk.storePayItems)
                if (std::to_string(package.id) == sold->id) offer["price"] = "￥" + std::to_string(package.price) + ".00";
            out["offers"].append(offer);
        }
        return jsonReply(out);
    }
    if (what == "payments") {
        if (!in["product"].isString()) return badRequest("\"product\" must be a text");
        const std::string id = in["product"].asString();
        Json::Value& t = out["transaction"];
        // The number is used up even if the purchase is then refused, so no two purchases made
        // here share an id.
        t["id"] = "t" + std::to_string(m_nextTransaction++);
        t["product"] = id;
        Transaction transaction{t["id"].asString(), id, secretHex(kReceiptLength), false, owner};
        const bool sold = product(id) != nullptr;
        // keep stands last because it stores the transaction: an unknown product or an empty
        // receipt must fail before anything is kept.
        if (!sold || transaction.receipt.empty() || !keep(transaction)) {
            if (sold)
                m_log(transaction.receipt.empty() ? std::string("store: purchase refused: no random bytes for a receipt")
                                                  : "store: purchase refused: " + std::to_string(kMaxTransactions) +
                                                            " transactions of the buyer are unfinished");
            t["state"] = 2;
            t["error"] = 0;
            return jsonReply(out);
        }
        // Nothing is credited yet. The diamonds come when the client reports this receipt in frame
        // 10190.
        t["state"] = 1;
        t["receipt"] = transaction.receipt;
        m_log("store: purchase " + transaction.id);
        return jsonReply(out);
    }
    if (what == "transactions") {
        out["transactions"] = Json::Value(Json::arrayValue);
        for (const Transaction& t : m_transactions) {
            // A purchase stays listed until it is finished, even when already credited, so a
            // client that was interrupted can pick it up again; reporting its receipt twice is
            // answered 3 and pays nothing.
            if (t.finished || t.owner != owner) continue;
            Json::Value item;
            item["id"] = t.id;
            item["state"] = 1;
            item["product"] = t.product;
            item["receipt"] = t.receipt;
            out["transactions"].append(item);
        }
        return jsonReply(out);
    }
    // Only "finish" gets this far. An id that is unknown, already finished or another account's
    // changes nothing and gets the same empty object as a success.
    if (!in["id"].isString()) return badRequest("\"id\" must be a text");
    for (Transaction& t : m_transactions) {
        if (t.id != in["id"].asString() || t.finished || t.owner != owner) continue;
        t.finished = true;
        m_log("store: finished " + t.id);
    }
    return jsonReply(out);
}

peernet::HttpReply SharingService::messaging(const std::string& body) {
    Json::Value in;
    const std::string needs = "a share needs \"appId\" and \"scene\"";
    if (auto refused = readObject(body, in, needs)) return *refused;
    if (!in["appId"].isString() || !in["scene"].isInt()) return badRequest(needs);
    if (!in["textOnly"].isNull() && !in["textOnly"].isBool()) return badRequest("\"textOnly\" must be true or false");
    // A missing "textOnly" reads as false, so such a share needs an image.
    const bool textOnly = in["textOnly"].asBool();
    if (textOnly ? !in["text"].isString() : !in["image"].isString())
        return badRequest("a share needs its text or its image");
    m_log("messaging app: share to scene " + std::to_string(in["scene"].asInt()));
    Json::Value out;
    // The reply hands back an address whose scheme is the caller's own "appId", with errCode 0 for
    // success.
    out["url"] = in["appId"].asString() + "://platformId=wechat&command=sendmessage&errCode=0";
    return jsonReply(out);
}

// Returns false only for frame ids not handled here. An unreadable frame still returns true: it
// counts as taken, though no reply goes out.
bool SharingService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                            AccountEntry* account) {
    Role* role = account != nullptr && account->account.role ? &*account->account.role : nullptr;
    BodyReader in(frame.body);
    switch (frame.id) {
        case 10190: {
            std::string receipt;
            uint32_t kind = 0;
            std::string order;
            std::string address;
            uint8_t reserved = 0;
            // The reads follow the order of the fields in the body, and each moves the reader on,
            // so they cannot be rearranged. A role that is not null also means account is not
            // null, which the code below relies on.
            if (!in.string(receipt) || !in.u32(kind) || !in.string(order) || !in.string(address) ||
                !in.u8(reserved) || role == nullptr) {
                m_log("10190: unreadable purchase report (or no role); not answered");
                return true;
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            // Another account's receipt is one never issued to this role.
            const Transaction* issued = nullptr;
            for (const Transaction& t : m_transactions)
                if (t.receipt == receipt && t.owner == account->account.accid) issued = &t;
            if (issued == nullptr) {
                replier.send(10191, BodyWriter().u8(2).string(receipt).bytes());
                return true;
            }
            // The receipt is marked before the credit is given, so a repeated report ends here
            // with 3 instead of paying again.
            if (!m_credited.insert(receipt).second) {
                replier.send(10191, BodyWriter().u8(3).string(receipt).bytes());
                return true;
            }
            const StoreProduct* bought = product(issued->product);
            const uint32_t diamonds = bought != nullptr ? bought->diamonds : 0;
            // Taken before the credit, which raises goldPay; read afterwards, a first payment
            // would no longer show 0.
            const bool firstPay = role->goldPay == 0;
            if (m_credit) {
                const auto package = std::find_if(
                        m_world.sdk.storePayItems.begin(), m_world.sdk.storePayItems.end(),
                        [&](const SdkPayItem& p) { return std::to_string(p.id) == issued->product; });
                const SdkPayItem* known = package != m_world.sdk.storePayItems.end() ? &*package : nullptr;
                // The callback runs with m_mutex held, so it must not call back into methods here
                // that lock it. Its package is null when the product is not in the top-up table,
                // and its pushes go out ahead of the 10191 reply.
                for (const Broadcast& push : m_credit(*account, known, diamonds)) replier.send(push.id, push.body);
            } else {
                // Without a callback the diamonds count both as paid and as balance: a role at
                // goldPay 0 buying 60 ends at 60, and 10191 carries 60 with the first-payment flag
                // 1.
                role->goldPay += diamonds;
                role->gold += diamonds;
            }
            m_log("10190: purchase credited");
            replier.send(10191,
                         BodyWriter().u8(1).string(receipt).u32(role->goldPay).u8(firstPay ? 1 : 0).bytes());
            return true;
        }
        case 10130:
            m_log("10130: a messaging-app timeline share");
            return true;
        case 11810: {
            m_log("11810: the first-binding reward is mailed");
            std::lock_guard<std::mutex> lock(m_mutex);
            // The insert comes last so that an account is marked only when a letter is really
            // handed over. Later requests send no second letter but are still answered 1.
            if (m_world.sharing.hasBindLetter && m_letters && account != nullptr &&
                m_bindingRewarded.insert(account->account.accid).second)
                m_letters(*account, m_world.sharing.bindLetter, replier);
            replier.send(11811, BodyWriter().u8(1).bytes());
            return true;
        }
        case 11812: {
            uint16_t type = 0;
            if (!in.u16(type) || account == nullptr) {
                m_log("11812: unreadable share claim; not answered");
                return true;
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            m_log("11812: share reward of type " + std::to_string(type));
            // Each account and type pair is fresh once. It is recorded before the paying shares
            // are looked at, so the 1 in the reply means a new type, not that coins were paid.
            const bool fresh = m_rewardedShares.insert({account->account.accid, type}).second;
            // A share pays the coins its window shows (the role's level x 10
            // + 1000) while the role has paying shares left today.
            Role* role = account->account.role ? &*account->account.role : nullptr;
            if (fresh && role != nullptr && role->shares > 0) {
                --role->shares;
                // A role of level 30 gains 30 x 10 + 1000 = 1300. The count was lowered first, so
                // 10123 tells the client what is left after this share.
                gainCurrencies(*role, uint32_t{role->level} * 10 + 1000, 0, 0, replier);
                replier.send(10123, BodyWriter().u8(role->shares).bytes());
            }
            replier.send(11813, BodyWriter().u8(fresh ? 1 : 2).bytes());
            return true;
        }
        default: return false;
    }
}

}  // namespace devserver
