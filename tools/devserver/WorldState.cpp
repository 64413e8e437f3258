/*
 * Holds the accounts in one list and answers lookups by walking it from the front. The constructor
 * copies in the world's accounts and notes the highest ids, so that later ids continue above them.
 * Accounts made afterwards, guest or SDK, go through addAccount, which makes room first and then
 * appends; the callers fill in what sets their kind apart. Tickets come from randomHex, and
 * findBySession accepts them until they expire. Nothing here locks the mutex, so the caller holds
 * it for as long as it uses a returned pointer or reference.
 */
#include "WorldState.h"

#include "SystemClock.h"

#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <random>

namespace devserver {

namespace {

// Writes two digits per byte, high half first: 0x3F gives "3f". `length` may not pass twice the
// byte count, as resize would then pad the text with zero characters.
std::string hexOf(const std::vector<unsigned char>& bytes, size_t length) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    out.resize(length);
    return out;
}

}  // namespace

std::string randomHex(size_t length) {
    // Rounded up for odd lengths: 5 digits take 3 bytes, whose 6 digits are then cut to 5.
    std::vector<unsigned char> bytes((length + 1) / 2);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        // The system source failed; a seeded engine still gives distinct tickets.
        std::random_device device;
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(device());
    }
    return hexOf(bytes, length);
}

// Unlike randomHex this has no second source: when RAND_bytes fails the result is empty, which the
// caller has to tell apart from a key.
std::string secretHex(size_t length) {
    std::vector<unsigned char> bytes((length + 1) / 2);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return std::string();
    return hexOf(bytes, length);
}

WorldState::WorldState(World world, Salts salts) : m_world(std::move(world)), m_salts(std::move(salts)) {
    for (const Account& account : m_world.accounts) {
        AccountEntry entry;
        entry.account = account;
        entry.passwordKey = account.guest ? account.password : md5Hex(account.password + m_salts.password);
        // With ids 3, 10 and 7 in the world this ends at 10, and the next account made gets 11.
        m_lastAccid = std::max(m_lastAccid, account.accid);
        if (account.role) {
            for (const General& g : account.role->generals) m_lastGeneralUid = std::max(m_lastGeneralUid, g.uid);
        }
        m_accounts.push_back(std::move(entry));
    }
}

AccountEntry* WorldState::findByName(const std::string& name) {
    for (AccountEntry& entry : m_accounts) {
        if (!entry.sdkSession && entry.account.name == name) return &entry;
    }
    return nullptr;
}

AccountEntry* WorldState::findSdkAccount(const std::string& name) {
    for (AccountEntry& entry : m_accounts) {
        if (entry.sdkSession && entry.account.name == name) return &entry;
    }
    return nullptr;
}

AccountEntry* WorldState::findById(uint32_t accid) {
    for (AccountEntry& entry : m_accounts) {
        if (entry.account.accid == accid) return &entry;
    }
    return nullptr;
}

AccountEntry* WorldState::findBySession(const std::string& ticket) {
    // An entry without a login still has an empty ticket, so an empty one would match it here.
    if (ticket.empty()) return nullptr;
    const uint32_t now = systemNow();
    for (AccountEntry& entry : m_accounts) {
        if (entry.ticket == ticket && entry.validTime >= now) return &entry;
    }
    return nullptr;
}

// New accounts are appended, so the walk from the front meets the oldest first and passes over
// those of the world file. It stops once the count is below the bound. If no account can go, it
// reaches the end and the new one is added all the same.
void WorldState::makeRoom() {
    for (auto it = m_accounts.begin(); m_made >= kMaxMadeAccounts && it != m_accounts.end();) {
        // A role is a player's: its account is never dropped (what one
        // source may make is bounded where accounts are made instead).
        if (!it->madeWhileRunning || it->account.role || (m_inUse && m_inUse(*it))) {
            ++it;
            continue;
        }
        // Account ids are never given out again, so nothing keyed by this
        // one can reach a later account.
        it = m_accounts.erase(it);
        --m_made;
    }
}

// Room is made before the new entry is in the list, so it cannot be the one dropped. A pointer to
// another account made while running may be dangling after this call.
AccountEntry& WorldState::addAccount(const std::string& name, const std::string& passwordKey, bool guest) {
    makeRoom();
    AccountEntry entry;
    entry.account.name = name;
    entry.account.guest = guest;
    entry.account.accid = ++m_lastAccid;
    entry.passwordKey = passwordKey;
    entry.madeWhileRunning = true;
    m_accounts.push_back(std::move(entry));
    ++m_made;
    return m_accounts.back();
}

AccountEntry& WorldState::openSdkSession(const std::string& name, const std::string& token) {
    AccountEntry* entry = findSdkAccount(name);
    if (entry == nullptr) {
        entry = &addAccount(name, token, false);
        entry->sdkSession = true;
    }
    // Replaced at each login, so the key of the previous SDK login no longer matches.
    entry->passwordKey = token;
    return *entry;
}

AccountEntry& WorldState::addGuest() {
    std::string name;
    // The counter alone is not enough, since a loaded or created account may already bear the
    // name: with "guest1" taken, the first guest becomes "guest2".
    do {
        name = "guest" + std::to_string(++m_guests);
    } while (findByName(name) != nullptr);
    const std::string password = randomHex(12);
    AccountEntry& entry = addAccount(name, password, true);
    entry.account.password = password;
    return entry;
}

AccountEntry* WorldState::guestOf(const std::string& device) {
    // Without this, guests with no device of their own would be found as one; guestFor therefore
    // makes a new guest on each such call.
    if (device.empty() || device == "0") return nullptr;
    for (AccountEntry& entry : m_accounts)
        if (entry.account.guest && !entry.sdkSession && entry.device == device) return &entry;
    return nullptr;
}

AccountEntry& WorldState::guestFor(const std::string& device) {
    if (AccountEntry* known = guestOf(device)) return *known;
    AccountEntry& entry = addGuest();
    if (!device.empty() && device != "0") entry.device = device;
    return entry;
}

const std::string& WorldState::issueTicket(AccountEntry& entry) {
    // Overwrites the earlier ticket, so an account has one valid ticket at a time, good for 24
    // hours.
    entry.ticket = randomHex(32);
    entry.validTime = systemNow() + 24 * 3600;
    return entry.ticket;
}

bool WorldState::roleNameTaken(const std::string& name) const {
    return std::any_of(m_accounts.begin(), m_accounts.end(),
                       [&](const AccountEntry& e) { return e.account.role && e.account.role->name == name; });
}

AccountEntry* WorldState::findByRoleName(const std::string& name) {
    for (AccountEntry& e : m_accounts)
        if (e.account.role && e.account.role->name == name) return &e;
    return nullptr;
}

}  // namespace devserver
