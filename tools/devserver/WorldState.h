#pragma once

// The live state behind both protocol sides: the world read at start, the
// accounts created while running (they live until the server stops), the
// login tickets issued over HTTP, and what was recorded. Every member is
// guarded by `mutex`; callers lock it for the whole of one request.

#include "ClientSettings.h"
#include "WorldData.h"

#include <deque>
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
    /// Made by the publisher SDK's registration: its publisher login hands
    /// the game only the name, so the session login takes the name alone.
    bool sdkSession = false;
};

class WorldState {
public:
    WorldState(World world, Salts salts);

    /// Guards everything below.
    std::mutex mutex;

    const World& world() const { return m_world; }
    const Salts& salts() const { return m_salts; }

    AccountEntry* findByName(const std::string& name);
    AccountEntry* findById(uint32_t accid);
    /// Adds an account with a fresh account id; the reference stays valid.
    AccountEntry& addAccount(const std::string& name, const std::string& passwordKey, bool guest);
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
    std::deque<AccountEntry> m_accounts;
    uint32_t m_lastAccid = 0;
    uint64_t m_lastGeneralUid = 0;
    unsigned m_guests = 0;
};

/// Random lower-case hex text of `length` digits from the system's random source.
std::string randomHex(size_t length);

}  // namespace devserver
