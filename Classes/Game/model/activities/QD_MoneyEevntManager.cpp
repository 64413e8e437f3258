/*
 * Holds the list of activities, two energy records and one sign-in record, and keeps them in step
 * with the server. The request methods send a message and return at once; replies and pushes come
 * back through onServerMsgRecv, which picks a handler by message id. Handlers read into locals
 * before changing a record, and return false when the body ends too early, which the dispatcher
 * logs. The list reply creates bare activities, the info reply fills in their details, and the
 * draw and progress messages then adjust single values, ignoring ids that are not loaded.
 */
#include "model/activities/QD_MoneyEevntManager.h"

#include <string>
#include <unordered_set>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/NewArray.h"
#include "model/base/QD_Message.h"
#include "platform/CCCommon.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "support/CCUserDefault.h"
#include "model/activities/QD_EventReward.h"
#include "model/activities/QD_MoneyEevntData.h"
#include "model/activities/QD_MoneyEevntUnit.h"
#include "model/activities/QD_MoneyEventEnergy.h"
#include "model/activities/QD_MoneySignEmperor.h"

namespace {

QD_MoneyEevntManager* g_moneyEventManager = nullptr;
// While this is null, the request time of the sign-in info comes from std::time.
std::time_t (*g_moneyEventDeviceClock)() = nullptr;

/// The replies, in the order they are registered.
constexpr uint16_t kMoneyEventReplies[] = {
    QD_MoneyEevntManager::kListReply,        QD_MoneyEevntManager::kDrawReply,
    QD_MoneyEevntManager::kInfoReply,        QD_MoneyEevntManager::kDrawTimesPush,
    QD_MoneyEevntManager::kTypeValuePush,    QD_MoneyEevntManager::kEnergyReply,
    QD_MoneyEevntManager::kGetEnergyReply,   QD_MoneyEevntManager::kSignEmperorInfoReply,
    QD_MoneyEevntManager::kSignRewardReply,  QD_MoneyEevntManager::kSignUpReply,
};

// User default flags that the constructor sets to false, so each newly made manager starts with
// them cleared.
constexpr const char* kEnergyKeys[] = {"isClickEnergy1_1", "isClickEnergy1_2", "isClickEnergy2_1",
                                       "isClickEnergy2_2"};

/// The currency type ids of cost kinds 1 to 5.
constexpr short kCostCurrencies[] = {20007, 20008, 20006, 21103, 21104};

/// A signed 16-bit count; a negative one (32768 or more on the wire) fails
/// the read, since what follows could not be found.
bool count16(playermsg::WireReader& in, uint16_t& out)
{
    return in.u16(out) && out < 0x8000u;
}

/// The items, generals and costs of one entry, appended to `unit`.
bool readUnitRewards(playermsg::WireReader& in, QD_MoneyEevntUnit* unit)
{
    QD_EventUnitItem* head = nullptr;
    // `tail` points at the link to fill next: first `head`, then the `next` of the newest node.
    // Nodes therefore keep wire order and the first one needs no special case.
    QD_EventUnitItem** tail = &head;
    auto append = [&tail](short typeId, short level, short rank, short count) {
        *tail = new QD_EventUnitItem{typeId, level, rank, count, nullptr};
        tail = &(*tail)->next;
    };
    // The list is handed over first, so a failure below frees it with the unit.
    bool ok = true;
    // Failures in the two loops clear `ok` instead of returning, because nodes already made must
    // still reach setItemList() below.
    uint16_t items = 0;
    if (!count16(in, items)) ok = false;
    for (uint16_t i = 0; ok && i < items; ++i) {
        uint16_t type = 0, count = 0;
        uint8_t level = 0, rank = 0;
        ok = in.u16(type) && in.u8(level) && in.u8(rank) && in.u16(count);
        if (ok) append(static_cast<short>(type), level, rank, static_cast<short>(count));
    }
    uint16_t generals = 0;
    if (ok && !count16(in, generals)) ok = false;
    for (uint16_t i = 0; ok && i < generals; ++i) {
        uint16_t rank = 0, level = 0, type = 0;
        ok = in.u16(rank) && in.u16(level) && in.u16(type);
        // General records come in the order rank, level, type, unlike items, which start with the
        // type. They have no count, so -1 is stored in its place.
        if (ok) append(static_cast<short>(type), static_cast<short>(level), static_cast<short>(rank), -1);
    }
    unit->setItemList(head);
    if (!ok) return false;

    uint16_t costs = 0;
    if (!count16(in, costs)) return false;
    for (uint16_t i = 0; i < costs; ++i) {
        uint8_t kind = 0;
        if (!in.u8(kind)) return false;
        auto* cost = new QD_EventReward();
        unit->getCostList()->addObject(cost);
        // The list has retained the cost, so dropping the creation reference leaves the list as
        // owner. Since this happens before the remaining fields are read, the early returns below
        // leak nothing.
        cost->release();
        if (kind >= 1 && kind <= 5) {
            uint32_t amount = 0;
            if (!in.u32(amount)) return false;
            // Kinds are numbered from 1 and the table from 0: kind 3 takes index 2, which is
            // 20006.
            cost->setItemType(kCostCurrencies[kind - 1]);
            cost->setNum(static_cast<int>(amount));
        } else if (kind == 6 || kind == 7) {
            // Kinds 6 and 7 share one layout, a 16-bit type and a 16-bit number where the
            // currencies have a 32-bit amount; the kind itself decides the general flag.
            uint16_t type = 0, number = 0;
            if (!in.u16(type) || !in.u16(number)) return false;
            cost->setItemType(static_cast<short>(type));
            cost->setNum(number);
            cost->setIsGer(kind == 7 ? 1 : 0);
        }
        // Any other kind carries nothing more: a cost of nothing.
    }
    return true;
}

/// One entry of a detail reply; null (nothing kept) when cut short.
QD_MoneyEevntUnit* readUnit(playermsg::WireReader& in)
{
    uint16_t drawId = 0, maxTimes = 0, already = 0, can = 0;
    std::string text;
    uint32_t coin = 0, roleExp = 0, gerExp = 0, gold = 0, reputation = 0;
    if (!(in.u16(drawId) && in.text(text) && in.u16(maxTimes) && in.u16(already) && in.u16(can) && in.u32(coin) &&
          in.u32(roleExp) && in.u32(gerExp) && in.u32(gold) && in.u32(reputation)))
        return nullptr;
    // Allocated once the fixed fields are complete, so the return above has nothing to free.
    // Unlike QD_LevelMatchUnit::create, the result is not autoreleased: the caller owns a
    // reference and must release it.
    auto* unit = new QD_MoneyEevntUnit();
    unit->setDrawID(drawId);
    unit->setText(text);
    unit->setMaxDrawTimes(static_cast<short>(maxTimes));
    unit->setAlreadyDrawTimes(already);
    unit->setCanDrawTimes(can);
    unit->setCoin(static_cast<int>(coin));
    unit->setRoleExp(static_cast<int>(roleExp));
    unit->setGerExp(static_cast<int>(gerExp));
    unit->setGold(static_cast<int>(gold));
    unit->setReputation(static_cast<int>(reputation));
    if (!readUnitRewards(in, unit)) {
        unit->release();
        return nullptr;
    }
    return unit;
}

}  // namespace

QD_MoneyEevntManager* QD_MoneyEevntManager::getInstance()
{
    if (!g_moneyEventManager) g_moneyEventManager = new QD_MoneyEevntManager();
    return g_moneyEventManager;
}

bool QD_MoneyEevntManager::hasInstance() { return g_moneyEventManager != nullptr; }

void QD_MoneyEevntManager::destroyInstance()
{
    if (!g_moneyEventManager) return;
    QD_MoneyEevntManager* manager = g_moneyEventManager;
    g_moneyEventManager = nullptr;
    // If this runs while a reply is being handled, onServerMsgRecv still holds a reference, so the
    // destructor waits for its closing release().
    manager->release();
}

QD_MoneyEevntManager::QD_MoneyEevntManager() : m_pEventList(modelbase::newArray())
{
    for (QD_MoneyEventEnergy*& record : m_pEnergy) record = new QD_MoneyEventEnergy();
    m_pSignEmperor = new QD_MoneySignEmperor();
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    for (const char* key : kEnergyKeys) defaults->setBoolForKey(key, false);
    SocketClient* socket = SocketClient::getInstance();
    for (uint16_t id : kMoneyEventReplies)
        socket->registerResponseObject(
            id, static_cast<engine::NodeDataSelector>(&QD_MoneyEevntManager::onServerMsgRecv), this);
}

QD_MoneyEevntManager::~QD_MoneyEevntManager()
{
    if (SocketClient::isAlive())
        for (uint16_t id : kMoneyEventReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    m_pEventList->release();
    for (QD_MoneyEventEnergy* record : m_pEnergy) record->release();
    m_pSignEmperor->release();
}

QD_MoneyEevntData* QD_MoneyEevntManager::getEventDataByActivityID(unsigned short id) const
{
    for (unsigned int i = 0; i < m_pEventList->count(); ++i) {
        auto* data = static_cast<QD_MoneyEevntData*>(m_pEventList->objectAtIndex(i));
        if (data->getActivityID() == id) return data;
    }
    return nullptr;
}

bool QD_MoneyEevntManager::removeEventData(unsigned short id)
{
    QD_MoneyEevntData* data = getEventDataByActivityID(id);
    if (!data) return false;
    // The list's reference is dropped here, which may free the record, so callers must not go on
    // using a pointer they have not retained. m_bHasChange is not touched.
    m_pEventList->removeObject(data);
    return true;
}

QD_MoneyEventEnergy* QD_MoneyEevntManager::getEventEnergyByIndex(int index) const
{
    return index == 0 || index == 1 ? m_pEnergy[index] : nullptr;
}

// ---- requests

bool QD_MoneyEevntManager::cs_activity_get_list()
{
    playermsg::send(kListRequest, kListReply);
    return true;
}

bool QD_MoneyEevntManager::cs_activity_info(unsigned short activityID)
{
    playermsg::send(kInfoRequest, kInfoReply, [&](SerBuffer& body) { body.WriteUINT16(activityID); });
    return true;
}

bool QD_MoneyEevntManager::cs_activity_draw(unsigned short activityID, unsigned short drawID)
{
    playermsg::send(kDrawRequest, kDrawReply, [&](SerBuffer& body) {
        // The order is part of the message: activity first, then entry. Both are needed, as draw
        // ids are looked up within one activity.
        body.WriteUINT16(activityID);
        body.WriteUINT16(drawID);
    });
    return true;
}

bool QD_MoneyEevntManager::cs_activity_energy()
{
    playermsg::send(kEnergyRequest, kEnergyReply);
    return true;
}

bool QD_MoneyEevntManager::cs_role_get_energy()
{
    playermsg::send(kGetEnergyRequest, kGetEnergyReply);
    return true;
}

void QD_MoneyEevntManager::setDeviceClock(std::time_t (*clock)()) { g_moneyEventDeviceClock = clock; }

bool QD_MoneyEevntManager::cs_activity_sign_emperor_info()
{
    playermsg::send(kSignEmperorInfoRequest, kSignEmperorInfoReply);
    // The time is stamped when the request is sent, not when the answer arrives, so it moves on
    // even if no reply follows.
    m_pSignEmperor->setLastRequestTime(g_moneyEventDeviceClock ? g_moneyEventDeviceClock() : std::time(nullptr));
    return true;
}

bool QD_MoneyEevntManager::cs_activity_sign_get_reward()
{
    playermsg::send(kSignRewardRequest, kSignRewardReply);
    return true;
}

bool QD_MoneyEevntManager::cs_activity_sign_up()
{
    // Shown while the answer is awaited; sc_activity_sign_up takes it down when the reply comes.
    QD_Message::sharedQD_Message()->showMessage("", 15.0f);
    playermsg::send(kSignUpRequest, kSignUpReply);
    return true;
}

// ---- replies

void QD_MoneyEevntManager::onServerMsgRecv(engine::CCNode*, void* response)
{
    int id = 0;
    SerBuffer* buf = nullptr;
    // Returning here comes before retain(), which keeps the retain and release below in balance.
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), id, buf)) return;
    // Keep the manager alive through a toast's or a pop-up's doing.
    retain();
    // Stays true for an id without a case, so such a message passes without a log line.
    bool whole = true;
    switch (id) {
    case kListReply: whole = sc_activity_get_list(buf); break;
    case kInfoReply: whole = sc_activity_info(buf); break;
    case kDrawReply: whole = sc_activity_draw(buf); break;
    case kDrawTimesPush: whole = sc_activity_draw_times(buf); break;
    case kTypeValuePush: whole = sc_activity_type_value(buf); break;
    case kEnergyReply: whole = sc_activity_energy(buf); break;
    case kGetEnergyReply: whole = sc_role_get_energy(buf); break;
    case kSignEmperorInfoReply: whole = sc_activity_sign_emperor_info(buf); break;
    case kSignRewardReply: whole = sc_activity_sign_get_reward(buf); break;
    case kSignUpReply: whole = sc_activity_sign_up(buf); break;
    default: break;
    }
    if (!whole) engine::CCLog("[Error]:activity reply %d cut short at byte %u; nothing changed", id, buf->m_nReadPos);
    // This can be the last reference, if the manager was destroyed during the handler, so no
    // member may be used after it.
    release();
}

bool QD_MoneyEevntManager::sc_activity_get_list(SerBuffer* buf)
{
    playermsg::WireReader in(buf);
    uint16_t count = 0;
    if (!in.u16(count)) return false;
    // The reply is parsed into its own array first and merged afterwards, so a short body leaves
    // the current list alone. With 3, 5, 8 in the list and a reply of 5, 9, 3, 9, the result is 3,
    // 5, 9: 8 leaves, 9 joins once, and the old order of 3 and 5 stands.
    engine::CCArray* incoming = modelbase::newArray();
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t id = 0;
        std::string icon, name;
        if (!(in.u16(id) && in.text(icon) && in.text(name))) {
            incoming->release();
            return false;
        }
        auto* data = new QD_MoneyEevntData();
        data->setActivityID(id);
        data->setIconName(icon);
        data->setName(name);
        incoming->addObject(data);
        data->release();
    }

    // Cleared for every complete reply, so the flag describes the latest one: true if an id left
    // or joined, false if the same ids merely came in another order.
    m_bHasChange = false;
    std::unordered_set<unsigned short> incomingIds;
    for (unsigned int i = 0; i < incoming->count(); ++i)
        incomingIds.insert(static_cast<QD_MoneyEevntData*>(incoming->objectAtIndex(i))->getActivityID());
    // Kept records stay in place with whatever they have loaded; only ids
    // the reply lacks leave, and only ids new to the list join at the end.
    engine::CCArray* next = modelbase::newArray();
    std::unordered_set<unsigned short> keptIds;
    for (unsigned int i = 0; i < m_pEventList->count(); ++i) {
        auto* data = static_cast<QD_MoneyEevntData*>(m_pEventList->objectAtIndex(i));
        if (incomingIds.count(data->getActivityID())) {
            next->addObject(data);
            keptIds.insert(data->getActivityID());
        } else {
            m_bHasChange = true;
        }
    }
    for (unsigned int i = 0; i < incoming->count(); ++i) {
        auto* data = static_cast<QD_MoneyEevntData*>(incoming->objectAtIndex(i));
        // The insert fails both for ids kept from the old list and for an id repeated within the
        // reply, so one test covers both.
        if (!keptIds.insert(data->getActivityID()).second) continue;
        next->addObject(data);
        m_bHasChange = true;
    }
    incoming->release();
    // `next` has already retained the kept records, so releasing the old list gives up its hold on
    // them without freeing them.
    m_pEventList->release();
    m_pEventList = next;
    return true;
}

bool QD_MoneyEevntManager::sc_activity_info(SerBuffer* buf)
{
    // Messages are cleared before anything is read, so a waiting message goes away even when the
    // reply is cut short or names an unknown activity.
    QD_Message::sharedQD_Message()->removeALLMessage();
    playermsg::WireReader in(buf);
    uint16_t id = 0;
    if (!in.u16(id)) return false;
    QD_MoneyEevntData* data = getEventDataByActivityID(id);
    if (!data) return true;  // not ours: the rest stays unread

    uint8_t type = 0;
    std::string description;
    uint16_t count = 0;
    if (!(in.u8(type) && in.text(description) && count16(in, count))) return false;
    engine::CCArray* units = modelbase::newArray();
    for (uint16_t i = 0; i < count; ++i) {
        QD_MoneyEevntUnit* unit = readUnit(in);
        if (!unit) {
            units->release();
            return false;
        }
        units->addObject(unit);
        unit->release();
    }
    uint32_t start = 0, stop = 0, value = 0;
    uint8_t permanent = 0, trailing = 0;
    // Times and progress follow the entries on the wire, so the record cannot be updated until
    // this point without risking a half-applied reply. The last byte is not used, but a reply
    // without it still counts as cut short.
    if (!(in.u32(start) && in.u32(stop) && in.u32(value) && in.u8(permanent) && in.u8(trailing))) {
        units->release();
        return false;
    }
    data->setType(type);
    // An empty description leaves the one already stored.
    if (!description.empty()) data->setDescription(description);
    data->replaceUnits(units);
    units->release();
    data->setStartTime(static_cast<int>(start));
    // A permanent activity is stored with stop time -1, which fits the rule that a stop time below
    // 1 means permanent; the stop time sent with it is dropped.
    data->setStopTime(permanent == 1 ? -1 : static_cast<int>(stop));
    data->setTypeValue(value);
    return true;
}

bool QD_MoneyEevntManager::sc_activity_draw(SerBuffer* buf)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    playermsg::WireReader in(buf);
    uint8_t result = 0;
    if (!in.u8(result)) return false;
    if (result != 1) {
        // Comes after removeALLMessage(), which would otherwise be clearing messages with the
        // toast already up. A failed draw changes no counts and its remaining bytes stay unread.
        QD_Message::toast("领取失败");
        return true;
    }
    uint16_t id = 0, drawId = 0, already = 0, can = 0;
    if (!(in.u16(id) && in.u16(drawId) && in.u16(already) && in.u16(can))) return false;
    QD_MoneyEevntData* data = getEventDataByActivityID(id);
    QD_MoneyEevntUnit* unit = data ? data->getUnitByID(drawId) : nullptr;
    // An unknown activity or entry still counts as a whole reply, so nothing is logged.
    if (!unit) return true;
    unit->setAlreadyDrawTimes(already);
    unit->setCanDrawTimes(can);
    return true;
}

bool QD_MoneyEevntManager::sc_activity_draw_times(SerBuffer* buf)
{
    playermsg::WireReader in(buf);
    uint16_t id = 0, drawId = 0, can = 0;
    if (!(in.u16(id) && in.u16(drawId) && in.u16(can))) return false;
    QD_MoneyEevntData* data = getEventDataByActivityID(id);
    // The push carries just the draws still open, so the count of draws already made stays as it
    // was.
    if (QD_MoneyEevntUnit* unit = data ? data->getUnitByID(drawId) : nullptr) unit->setCanDrawTimes(can);
    return true;
}

bool QD_MoneyEevntManager::sc_activity_type_value(SerBuffer* buf)
{
    playermsg::WireReader in(buf);
    uint16_t id = 0;
    uint32_t value = 0;
    if (!(in.u16(id) && in.u32(value))) return false;
    // The value is a new total that replaces the old one, not an amount to add.
    if (QD_MoneyEevntData* data = getEventDataByActivityID(id)) data->setTypeValue(value);
    return true;
}

bool QD_MoneyEevntManager::sc_activity_energy(SerBuffer* buf)
{
    playermsg::WireReader in(buf);
    uint16_t count = 0;
    if (!in.u16(count)) return false;
    struct Window {
        uint32_t start = 0, end = 0;
        uint8_t energy = 0, state = 0;
    } windows[2];
    // A count of 5 reads two records; a count of 1 updates the first and leaves the second with
    // its earlier values.
    const int read = count < 2 ? count : 2;  // further records are not read
    for (int i = 0; i < read; ++i)
        if (!(in.u32(windows[i].start) && in.u32(windows[i].end) && in.u8(windows[i].energy) &&
              in.u8(windows[i].state)))
            return false;
    // Applied in a second pass, so that a reply ending inside the second record does not leave the
    // first one changed.
    for (int i = 0; i < read; ++i) {
        m_pEnergy[i]->setStartTime(static_cast<int>(windows[i].start));
        m_pEnergy[i]->setEnTime(static_cast<int>(windows[i].end));
        m_pEnergy[i]->setEnergy(windows[i].energy);
        m_pEnergy[i]->setIsGet(windows[i].state);
    }
    return true;
}

bool QD_MoneyEevntManager::sc_role_get_energy(SerBuffer* buf)
{
    playermsg::WireReader in(buf);
    uint8_t result = 0;
    if (!in.u8(result)) return false;
    // Any other result is complete but changes nothing and shows no message.
    if (result != 1) return true;
    const long long now = SocketClient::getInstance()->getServerTime();
    // The reply does not say which window was claimed, so server time decides: with starts of 1000
    // and 5000, a reply handled at 4999 marks the first and one at 5000 the second. This relies on
    // record 1 being the later window.
    QD_MoneyEventEnergy* claimed = now >= m_pEnergy[1]->getStartTime() ? m_pEnergy[1] : m_pEnergy[0];
    claimed->setIsGet(2);
    return true;
}

bool QD_MoneyEevntManager::sc_activity_sign_emperor_info(SerBuffer* buf)
{
    playermsg::WireReader in(buf);
    uint8_t isSign = 0, signDay = 0, isGetBox = 0, isEmperor = 0;
    std::string name;
    if (!(in.u8(isSign) && in.u8(signDay) && in.u8(isGetBox) && in.u8(isEmperor) && in.text(name))) return false;
    m_pSignEmperor->setIsSign(isSign);
    m_pSignEmperor->setSignDay(signDay);
    m_pSignEmperor->setisGetBox(isGetBox);
    m_pSignEmperor->setIsEmperor(isEmperor);
    if (name.empty()) {
        // The previous emperor's name is left in place, so readers must go by this flag and not by
        // the name.
        m_pSignEmperor->setIsHasEmperor(0);
    } else {
        m_pSignEmperor->setEmperorName(name);
        m_pSignEmperor->setIsHasEmperor(1);
    }
    return true;
}

bool QD_MoneyEevntManager::sc_activity_sign_get_reward(SerBuffer* buf)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    playermsg::WireReader in(buf);
    uint8_t result = 0;
    if (!in.u8(result)) return false;
    switch (result) {
    // Sets the same flag that the info reply fills, so the record is current without another info
    // request.
    case 1: m_pSignEmperor->setisGetBox(1); break;
    case 2: QD_Message::toast("已领取过了"); break;
    case 3: QD_Message::toast("未达到领取条件"); break;
    case 4: QD_Message::toast("未知错误"); break;
    default: break;
    }
    return true;
}

bool QD_MoneyEevntManager::sc_activity_sign_up(SerBuffer* buf)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    playermsg::WireReader in(buf);
    uint8_t result = 0;
    if (!in.u8(result)) return false;
    switch (result) {
    case 1:
        m_pSignEmperor->setIsSign(1);
        // The reply carries no day number, so the stored day is advanced by one, from 6 to 7 for
        // instance. The next info reply overwrites it with the server's own figure.
        m_pSignEmperor->setSignDay(static_cast<unsigned char>(m_pSignEmperor->getSignDay() + 1));
        break;
    case 2: QD_Message::toast("已签过到"); break;
    case 3: QD_Message::toast("未达到签到条件"); break;
    case 4: QD_Message::toast("未知错误"); break;
    default: break;
    }
    return true;
}
