#include "HomeLandService.h"

#include "BodyReader.h"
#include "GameService.h"

#include <chrono>

namespace devserver {
namespace {

uint32_t nowSeconds() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

/// The error code of a machine number the stead lacks.
constexpr uint8_t kNoSuchMachine = 7;

}  // namespace

HomeLandService::HomeLandService(const World& world, LogSink log) : m_world(world), m_log(std::move(log)) {}

bool HomeLandService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                             AccountEntry* account) {
    switch (frame.id) {
        case 20205:
            if (!refuseBody(frame)) replier.send(20206, steadBody(account));
            return true;
        case 20226:
            if (!refuseBody(frame)) replier.send(20227, logBody(account));
            return true;
        case 20211: uproot(frame, replier, account); return true;
        default: return false;
    }
}

void HomeLandService::uproot(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                             AccountEntry* account) {
    BodyReader reader(frame.body);
    uint8_t number = 0;
    if (!reader.u8(number)) {
        m_log("tcp 20211 without its machine number, not answered");
        return;
    }
    Machine* machine = nullptr;
    if (account != nullptr && account->account.role) {
        for (Machine& m : state(*account).machines)
            if (m.number == number) machine = &m;
    }
    if (machine == nullptr) {
        replier.send(20204, BodyWriter().u8(kNoSuchMachine).bytes());
        return;
    }
    // The seed and whatever it had grown are gone; the machine stays unlocked.
    *machine = Machine{};
    machine->number = number;
    replier.send(20212, BodyWriter().u8(number).bytes());
}

bool HomeLandService::refuseBody(const peernet::Frame& frame) {
    if (frame.body.empty()) return false;
    m_log("tcp " + std::to_string(frame.id) + " with a body of " + std::to_string(frame.body.size()) +
          " bytes where none belongs, not answered");
    return true;
}

HomeLandService::SteadState& HomeLandService::state(const AccountEntry& account) {
    auto found = m_steads.find(account.account.accid);
    if (found != m_steads.end()) return found->second;
    SteadState& s = m_steads[account.account.accid];
    for (const HomeLandStead& stead : m_world.homeland.steads)
        if (stead.account == account.account.name) s.data = &stead;
    if (s.data == nullptr) return s;
    const uint32_t now = nowSeconds();
    for (const HomeLandMachine& m : s.data->machines) {
        Machine machine;
        machine.number = m.number;
        machine.seed = m.seed;
        machine.end = m.seed != 0 && m.ripeIn > 0 ? now + m.ripeIn : 0;
        machine.harvest = m.harvest;
        machine.addEnergy = m.addEnergy;
        machine.productTimes = m.productTimes;
        s.machines.push_back(machine);
    }
    for (const HomeLandLog& l : s.data->logs) s.logs.push_back(Log{l, now > l.ago ? now - l.ago : 0});
    return s;
}

Bytes HomeLandService::steadBody(const AccountEntry* account) {
    // Information: name, energy times, mating times, mating cool second,
    // mating add, pet type, pet uid, pet quality, pet level, last refresh;
    // then u16 count x machines.
    BodyWriter w;
    const Role* role = account != nullptr && account->account.role ? &*account->account.role : nullptr;
    const SteadState* s = role != nullptr ? &state(*account) : nullptr;
    const HomeLandStead* data = s != nullptr ? s->data : nullptr;
    w.string(role != nullptr ? role->name : "");
    if (data == nullptr) {
        w.u8(0).u8(0).u32(0).u8(0).u16(0).u64(0).u16(0).u16(0).u32(0).u16(0);
        return w.bytes();
    }
    w.u8(data->energyTimes).u8(data->matingTimes).u32(0).u8(data->matingAdd);
    w.u16(data->petType).u64(data->petUid).u16(data->petQuality).u16(data->petLevel).u32(0);
    w.u16(s->machines.size());
    for (const Machine& m : s->machines)
        w.u8(m.number).u16(m.seed).u32(m.end).u32(m.harvest).u32(m.addEnergy).u32(m.stop).u8(m.productTimes);
    return w.bytes();
}

Bytes HomeLandService::logBody(const AccountEntry* account) {
    // u16 count x {name, type, machine, monster name, add, trigger time}, oldest first.
    BodyWriter w;
    const SteadState* s = account != nullptr && account->account.role ? &state(*account) : nullptr;
    if (s == nullptr) return w.u16(0).bytes();
    w.u16(s->logs.size());
    for (const Log& l : s->logs)
        w.string(l.line.name).u8(l.line.type).u8(l.line.machine).string(l.line.monster).u8(l.line.add).u32(l.when);
    return w.bytes();
}

}  // namespace devserver
