#pragma once

// The live state behind both protocol sides: the world read at start, the
// accounts created while running (they live until the server stops), the
// login tickets issued over HTTP, and what was recorded. Accounts made while
// running are bounded: beyond the bound the oldest not in play goes, as the
// posts and texts do. Every member is
// guarded by `mutex`; callers lock it for the whole of one request.

#include "SettingsHandOff.h"
#include "WorldData.h"

#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <vector>

namespace devserver {

/// One account with what the login checks need.
struct AccountEntry {
    Account account;
    /// What the client digests into its login key: MD5(password + password
    /// salt) for a registered account, the password itself for a guest.
    std::string passwordKey;
    /// The ticket of the last accepted HTTP login; empty before one.
    std::string ticket;
    uint32_t validTime = 0;
    /// An account of the publisher SDK, made at its first SDK login: its name
    /// is the SDK's (a name space of its own beside the game's accounts) and
    /// its password key the token of its latest SDK login.
    bool sdkSession = false;
    /// Made while running (a guest, a created account, an SDK account),
    /// not read from the world file: the oldest of them go beyond a bound.
    bool madeWhileRunning = false;
};

class WorldState {
public:
    WorldState(World world, Salts salts);

    /// Guards everything below.
    std::mutex mutex;

    const World& world() const { return m_world; }
    const Salts& salts() const { return m_salts; }

    /// The game account of that name (not the SDK's).
    AccountEntry* findByName(const std::string& name);
    /// The account of the publisher SDK's account of that name.
    AccountEntry* findSdkAccount(const std::string& name);
    AccountEntry* findById(uint32_t accid);
    /// Adds a game account made while running with a fresh account id; the
    /// reference stays valid until the account goes beyond the bound.
    AccountEntry& addAccount(const std::string& name, const std::string& passwordKey, bool guest);
    /// After an SDK login: the SDK account's entry (made at its first login)
    /// takes `token` as the key its session login is checked with.
    AccountEntry& openSdkSession(const std::string& name, const std::string& token);
    /// Tells whether an account is in play (logged in on a connection): such
    /// an account is never dropped to make room. Set by the game service.
    void setAccountInUse(std::function<bool(const AccountEntry&)> inUse) { m_inUse = std::move(inUse); }
    /// Accounts made while running that are kept at most; beyond them the
    /// oldest not in play goes.
    static constexpr size_t kMaxMadeAccounts = 1000;
    /// A new guest: name "guest<n>", a random password.
    AccountEntry& addGuest();
    /// Issues a new login ticket for the account and returns it.
    const std::string& issueTicket(AccountEntry& entry);
    /// Whether a role of this name exists on any account.
    bool roleNameTaken(const std::string& name) const;
    /// The account whose role has this name, or null.
    AccountEntry* findByRoleName(const std::string& name);
    /// A fresh unique id for a general.
    uint64_t nextGeneralUid() { return ++m_lastGeneralUid; }

    /// Requests recorded by path ("select", "record_dev", "active"): their decoded queries.
    std::vector<std::pair<std::string, std::string>> recorded;

private:
    World m_world;
    Salts m_salts;
    /// Drops the oldest account made while running that is not in play, once
    /// they fill the bound.
    void makeRoom();

    /// A list: dropping an account leaves the others where they are.
    std::list<AccountEntry> m_accounts;
    size_t m_made = 0;
    std::function<bool(const AccountEntry&)> m_inUse;
    uint32_t m_lastAccid = 0;
    uint64_t m_lastGeneralUid = 0;
    unsigned m_guests = 0;
};

/// Random lower-case hex text of `length` digits from the system's random source.
std::string randomHex(size_t length);

}  // namespace devserver
