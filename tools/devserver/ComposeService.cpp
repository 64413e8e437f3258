/*
 * Serves the compose event: it tells the client the event's data and turns owned generals or
 * equipment into one new piece. `answer` handles the information request itself and passes a
 * compose request to `compose`, which parses, checks the materials, picks the product and checks
 * the coin before it touches the role. A refusal therefore sends one result code and leaves the
 * role as it was. After that the order is fixed: coin, materials and formula item go, then the new
 * piece is added, each with its push, followed by the result and the message showing the piece.
 */
#include "ComposeService.h"

#include "BodyReader.h"
#include "GameService.h"
#include "RoleWallet.h"
#include "detail/RoleHelpers.h"
#include "SystemClock.h"

#include <algorithm>
#include <map>
#include <vector>

namespace devserver {
namespace {

constexpr uint16_t kComposeInfoRequest = 13207;
constexpr uint16_t kComposeInfoReply = 13208;
constexpr uint16_t kComposeRequest = 13201;
constexpr uint16_t kComposeResult = 13202;
constexpr uint16_t kGeneralsMade = 13203;
constexpr uint16_t kEquipmentMade = 13204;

// Result codes of 13202.
constexpr uint8_t kComposeDone = 0;
constexpr uint8_t kBadFormula = 1;
constexpr uint8_t kNoMaterial = 2;
constexpr uint8_t kWrongMaterials = 3;
constexpr uint8_t kNoFormulaItem = 4;
constexpr uint8_t kNoCoin = 5;
constexpr uint8_t kWrongCount = 6;
constexpr uint8_t kMixedStars = 7;
constexpr uint8_t kTopStar = 8;
constexpr uint8_t kExperienceCard = 9;

constexpr uint8_t kFormulaMode = 1;
constexpr uint8_t kRandomMode = 2;
constexpr uint8_t kGenerals = 1;
constexpr uint8_t kEquipment = 2;
// Serves three purposes: the most materials a request may name, the exact number the random mode
// needs, and the divisor for the product's rank.
constexpr uint16_t kMaxMaterials = 5;

// Generals, bag items and worn items share one number space, so all three lists are searched. A
// role with none of them gets 1.
uint64_t nextComposedUid(const Role& role) {
    uint64_t top = 0;
    for (const General& g : role.generals) top = std::max(top, g.uid);
    for (const Item& i : role.items) top = std::max(top, i.uid);
    for (const WornItem& i : role.worn) top = std::max(top, i.uid);
    return top + 1;
}

/// One material found on the role: its template, star and rank.
struct Material {
    // Star 0 stands for a template missing from the event's star tables; `compose` refuses it.
    uint16_t id = 0;
    uint8_t star = 0;
    uint16_t rank = 0;
};

void writeStars(BodyWriter& out, const std::vector<uint8_t>& stars) {
    out.u16(stars.size());
    for (uint8_t star : stars) out.u8(star);
}

}  // namespace

// The start time is taken once, here, so the end of the lucky period stays the same for every
// request. An empty `now` falls back to the system clock.
ComposeService::ComposeService(const World& world, LogSink log, std::function<uint32_t()> now)
    : m_world(world), m_log(std::move(log)), m_started(now ? now() : systemNow()) {}

bool ComposeService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                            AccountEntry* account) {
    if (frame.id == kComposeRequest) {
        if (account == nullptr || !account->account.role) {
            m_log("tcp 13201 before a role is logged in, not answered");
            // True marks the frame as handled although no reply is sent.
            return true;
        }
        compose(*account->account.role, frame.body, replier);
        return true;
    }
    if (frame.id != kComposeInfoRequest) return false;
    if (!frame.body.empty()) {
        m_log("tcp " + std::to_string(frame.id) + " with a body of " + std::to_string(frame.body.size()) +
              " bytes where none belongs, not answered");
        return true;
    }
    const ComposeEvent& event = m_world.compose;
    BodyWriter out;
    // An end time, not a duration: a start at 1000000 with 3600 lucky seconds sends 1003600. A
    // duration of 0 sends 0.
    out.u32(event.luckySeconds != 0 ? m_started + event.luckySeconds : 0).string(event.content);
    writeStars(out, event.luckyGeneralStars);
    writeStars(out, event.luckyEquipmentStars);
    replier.send(kComposeInfoReply, out.bytes());
    return true;
}

void ComposeService::compose(Role& role, const Bytes& body, peernet::FrameServer::Replier& replier) {
    const ComposeEvent& data = m_world.compose;
    auto refuse = [&](uint8_t code) { replier.send(kComposeResult, BodyWriter().u8(code).bytes()); };
    BodyReader in(body);
    uint8_t mode = 0, kind = 0;
    uint16_t formulaId = 0, count = 0;
    if (!in.u8(mode) || !in.u16(formulaId) || !in.u8(kind) || !in.u16(count)) return refuse(kWrongCount);
    // The fixed part is 1 + 2 + 1 + 2 = 6 bytes and each uid takes 8, so five materials need
    // exactly 46 bytes; longer bodies are refused like shorter ones.
    if (count == 0 || count > kMaxMaterials || body.size() != 6 + static_cast<size_t>(count) * 8)
        return refuse(kWrongCount);
    std::vector<uint64_t> uids(count);
    // Needs no check, because the size test above guarantees the bytes.
    for (uint64_t& uid : uids) in.u64(uid);
    if ((mode != kFormulaMode && mode != kRandomMode) || (kind != kGenerals && kind != kEquipment))
        return refuse(kBadFormula);
    // Each uid is looked up separately below, so one piece named twice would otherwise count as
    // two materials.
    for (size_t i = 0; i < uids.size(); ++i)
        if (std::find(uids.begin() + static_cast<long>(i) + 1, uids.end(), uids[i]) != uids.end())
            return refuse(kNoMaterial);

    // Every material owned, free and of a known star.
    std::vector<Material> materials;
    for (uint64_t uid : uids) {
        Material m;
        if (kind == kGenerals) {
            auto g = std::find_if(role.generals.begin(), role.generals.end(), [uid](const General& x) { return x.uid == uid; });
            // A general standing in the line-up is refused like one that is not owned.
            if (g == role.generals.end() || std::find(std::begin(role.lineup), std::end(role.lineup), uid) != std::end(role.lineup))
                return refuse(kNoMaterial);
            // Tested before the star lookup, so that a card gets its own code and not the one for
            // wrong materials.
            if (detail::isExperienceCard(g->type)) return refuse(kExperienceCard);
            auto star = data.generalStars.find(g->type);
            m = {g->type, star != data.generalStars.end() ? star->second : uint8_t(0), g->rank};
        } else {
            // Searches the bag only; worn items are kept in `role.worn` and are not considered.
            auto i = std::find_if(role.items.begin(), role.items.end(), [uid](const Item& x) { return x.uid == uid; });
            if (i == role.items.end()) return refuse(kNoMaterial);
            auto star = data.equipmentStars.find(i->id);
            m = {i->id, star != data.equipmentStars.end() ? star->second : uint8_t(0), i->rank};
        }
        if (m.star == 0) return refuse(kWrongMaterials);
        materials.push_back(m);
    }

    uint32_t coin = 0;
    uint16_t product = 0;
    const ComposeEvent::Formula* formula = nullptr;
    if (mode == kFormulaMode) {
        for (const ComposeEvent::Formula& f : data.formulas)
            if (f.id == formulaId) formula = &f;
        if (formula == nullptr || formula->kind != kind) return refuse(kBadFormula);
        if (formula->materials.size() != count) return refuse(kWrongCount);
        // Sorted copies compare the templates regardless of order but with their numbers: 30, 12,
        // 12 matches a formula of 12, 12, 30, while 12, 30, 30 does not.
        std::vector<uint16_t> wanted = formula->materials, given;
        for (const Material& m : materials) given.push_back(m.id);
        std::sort(wanted.begin(), wanted.end());
        std::sort(given.begin(), given.end());
        if (wanted != given) return refuse(kWrongMaterials);
        // The formula is also an item in the bag, whose template id equals the formula's id.
        if (std::none_of(role.items.begin(), role.items.end(), [&](const Item& i) { return i.id == formulaId && i.count > 0; }))
            return refuse(kNoFormulaItem);
        coin = formula->coin;
        product = formula->target;
    } else {
        if (count != kMaxMaterials) return refuse(kWrongCount);
        for (const Material& m : materials)
            if (m.star != materials.front().star) return refuse(kMixedStars);
        const ComposeEvent::Random* row = nullptr;
        for (const ComposeEvent::Random& r : data.random)
            if (r.kind == kind && r.star == materials.front().star) row = &r;
        // No row for this kind and star means nothing can be made from it.
        if (row == nullptr) return refuse(kTopStar);
        coin = row->coin;
        // Products are dealt in turn, not by chance, and the counter is shared by all rows and
        // roles: with 3 products and a counter of 4 the one at index 1 comes next.
        product = row->products[m_draws++ % row->products.size()];
    }
    // The last check; from here on the role is changed and no refusal may follow.
    if (role.coin < coin) return refuse(kNoCoin);

    uint32_t rankSum = 0;
    for (const Material& m : materials) rankSum += m.rank;
    // Rounded down, then capped at 20 for generals and 10 for equipment: five materials of ranks
    // 3, 4, 5, 6 and 8 add up to 26 and give 5.
    const uint8_t rank = static_cast<uint8_t>(std::min<uint32_t>(rankSum / kMaxMaterials, kind == kGenerals ? 20 : 10));

    role.coin -= coin;
    replier.send(10109, BodyWriter().u32(role.coin).bytes());
    BodyWriter gone;
    gone.u16(uids.size());
    for (uint64_t uid : uids) gone.u64(uid);
    if (kind == kGenerals) {
        role.generals.erase(std::remove_if(role.generals.begin(), role.generals.end(),
                                           [&](const General& g) { return std::find(uids.begin(), uids.end(), g.uid) != uids.end(); }),
                            role.generals.end());
        replier.send(10430, gone.bytes());
    } else {
        role.items.erase(std::remove_if(role.items.begin(), role.items.end(),
                                        [&](const Item& i) { return std::find(uids.begin(), uids.end(), i.uid) != uids.end(); }),
                         role.items.end());
        replier.send(10619, gone.bytes());
    }
    if (formula != nullptr) {
        // One formula item is used up.
        for (Item& i : role.items) {
            if (i.id != formulaId || i.count == 0) continue;
            // Only the first stack with something left pays, hence the `break`. The client gets
            // the new count, or a removal when the stack is used up.
            --i.count;
            if (i.count > 0)
                replier.send(10614, BodyWriter().u16(1).u64(i.uid).u16(i.count).bytes());
            else
                replier.send(10619, BodyWriter().u16(1).u64(i.uid).bytes());
            break;
        }
        // Empty stacks are erased after the loop, since erasing inside it would invalidate its
        // iterators.
        role.items.erase(std::remove_if(role.items.begin(), role.items.end(), [](const Item& i) { return i.count == 0; }),
                         role.items.end());
    }
    // Has to be taken before the new piece joins the role's lists.
    const uint64_t uid = nextComposedUid(role);
    if (kind == kGenerals) {
        General g;
        g.uid = uid;
        g.type = product;
        g.rank = rank;
        role.generals.push_back(g);
        BodyWriter made;
        made.u16(1);
        writeGeneral(made, g);
        replier.send(10474, made.bytes());
        replier.send(kComposeResult, BodyWriter().u8(kComposeDone).bytes());
        replier.send(kGeneralsMade, BodyWriter().u16(1).u16(g.type).u8(static_cast<uint8_t>(g.level)).u8(rank).bytes());
    } else {
        Item i;
        i.uid = uid;
        i.id = product;
        i.level = 1;
        i.rank = rank;
        role.items.push_back(i);
        replier.send(10613, BodyWriter().u16(1).u64(i.uid).u16(i.id).u8(i.level).u8(i.rank).u16(i.count).u32(0).u16(0).bytes());
        replier.send(kComposeResult, BodyWriter().u8(kComposeDone).bytes());
        replier.send(kEquipmentMade, BodyWriter().u16(1).u16(i.id).u16(0).u8(i.level).u8(rank).bytes());
    }
    m_log("compose: mode " + std::to_string(mode) + ", kind " + std::to_string(kind) + ", product " +
          std::to_string(product));
}

}  // namespace devserver
