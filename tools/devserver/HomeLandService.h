#pragma once

// The Home Land side of the game server: per account while the server runs,
// the stead the data gives it (an empty stead when the data has none), its
// machines, pet, counts and log lines, played by the client's own Home Land
// table (seeds, unlock prices, products). It answers the stead (20205), a
// friend's stead (20207), unlocking (20209), uprooting (20211), harvesting
// (20213), sowing (20215), the pet (20218), gene fusion (20220), charging a
// friend's machine (20223) and the logs (20226, 20228); and every second it
// pushes 20217 for each sown machine whose growing time has passed. A refused
// request gets 20204 with its code; a body cut short, or one where none
// belongs, is logged and left unanswered.

#include "Log.h"
#include "PlayerPush.h"
#include "WorldState.h"
#include "net/FrameServer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace devserver {

class BodyWriter;

class HomeLandService {
public:
    /// The server clock; by default the system clock.
    using Clock = std::function<uint32_t()>;
    using Push = PlayerPush;

    /// `world` is not owned and outlives the service.
    HomeLandService(const World& world, LogSink log, Clock clock = nullptr);

    /// Answers the Home Land requests of the logged-in account. False for an
    /// id it does not handle.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);

    /// Every second: the 20217 push of each player's machine that has ripened.
    void tick(const std::vector<const AccountEntry*>& players, std::vector<Push>& out);

private:
    struct Machine {
        uint8_t number = 0;
        uint16_t seed = 0;
        uint32_t end = 0;
        uint32_t harvest = 0;
        uint32_t addEnergy = 0;
        uint32_t stop = 0;
        uint8_t productTimes = 0;
    };
    struct Log {
        HomeLandLog line;
        uint32_t when = 0;
    };
    struct SteadState {
        /// Whether the data gives the account a stead.
        bool open = false;
        uint8_t energyTimes = 0;
        uint8_t matingTimes = 0;
        uint32_t matingCool = 0;
        uint8_t matingAdd = 0;
        uint16_t petType = 0;
        uint64_t petUid = 0;
        uint16_t petQuality = 0;
        uint16_t petLevel = 0;
        std::vector<Machine> machines;
        std::vector<Log> logs;
    };

    /// The stead of an account (by id and name), made from the data at its first use.
    SteadState& state(uint32_t accid, const std::string& name);
    SteadState* ownState(AccountEntry* account);
    /// The data's account of a role id with a role, or null.
    const Account* accountOfRole(uint32_t roleId) const;
    /// The stead of another role with one, or null after refusing the
    /// request (3 one's own, 26 no such role, 4 no stead).
    SteadState* friendOf(AccountEntry* account, uint32_t roleId, peernet::FrameServer::Replier& replier);
    static Machine* machineOf(SteadState& stead, uint8_t number);
    const HomeLandSeed* seedOf(uint16_t item) const;
    /// What a harvest of the seed's kind yields at the owner's level.
    uint32_t baseProduct(uint8_t seedType, uint16_t level) const;

    static void writeMachine(BodyWriter& w, const Machine& m);
    Bytes steadBody(const SteadState* stead, const std::string& name) const;
    static Bytes logBody(const SteadState* stead);

    void friendStead(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void unlock(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void uproot(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void harvest(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void sow(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void changePet(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void fuse(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void charge(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void friendLog(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);

    /// True (and a log line) when the request carries a body it should not.
    bool refuseBody(const peernet::Frame& frame);
    /// Logs a request whose body was cut short.
    void cutShort(const peernet::Frame& frame, const char* missing);

    const World& m_world;
    LogSink m_log;
    Clock m_clock;
    std::map<uint32_t, SteadState> m_steads;
};

}  // namespace devserver
