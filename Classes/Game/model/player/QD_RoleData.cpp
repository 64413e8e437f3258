// The role record: lifetime, requests and the reply dispatcher with every
// role reply except the purchase result (QD_RoleDataPurchases.cpp). The
// tables and lookups are in QD_RoleDataTables.cpp.

#include "model/player/QD_RoleData.h"

#include <cstdlib>
#include <cstring>

#include "Common/SocketClient.h"
#include "Common/NSDataExchange.h"
#include "Common/SocketResponse.h"
#include "OCandCppHelper.h"
#include "model/player/OCandCppHelperTips.h"
#include "cocoa/CCArray.h"
#include "model/base/QD_Message.h"
#include "model/base/QD_Audio.h"
#include "model/player/RoleEventsPort.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "model/base/PayMentViewBridge.h"
#include "support/CCUserDefault.h"

namespace {

// Holds the reference that new gives the record. destroyInstance releases exactly that one, so
// code that retained the record keeps the object alive although this pointer is already null.
QD_RoleData* s_roleData = nullptr;

using playermsg::WireReader;

/// Reads one field of wire type W and, when supplied, stores it through `set`.
template <typename W, typename F>
bool put(WireReader& in, bool (WireReader::*read)(W&), QD_RoleData* role, void (QD_RoleData::*set)(F))
{
    // W is the width on the wire and F the type of the setter, so the cast may change the meaning
    // of large values: a u32 of 4294967295 reaches an int32_t setter such as setCoin as -1.
    W value{};
    // The setter is not called when the read fails, so the field keeps its earlier value instead
    // of dropping to 0.
    if (!(in.*read)(value)) return false;
    (role->*set)(static_cast<F>(value));
    // Tells the caller that the value was stored; sc_role_update_level sends its follow-up request
    // only then.
    return true;
}

// Null counts as an empty text, and the length ends at the first zero byte. Data that may contain
// zero bytes must go through the std::string overload.
void writeRoleText(SerBuffer* data, const char* text)
{
    const char* bytes = text != nullptr ? text : "";
    data->Write(bytes, static_cast<uint32_t>(std::strlen(bytes)));
}

/// Writes every byte of `text`, zero bytes included.
void writeRoleText(SerBuffer* data, const std::string& text)
{
    data->Write(text.data(), static_cast<uint32_t>(text.size()));
}

/// The success box of a top-up: one button, tagged as a toast so the next
/// toast replaces it, on the running scene at z-order 4.
void showPayBox(const char* title, const char* text)
{
    QD_Message::sharedQD_Message()->showMessageAsToast(title, text, "确定", 4);
}

}  // namespace

// The constructor registers this list and the destructor unregisters it, while onServerMsgRecv
// decides what an id does. A new reply therefore needs an entry here and a case there. The size 30
// is also written in the header; with fewer entries than that the rest would be 0 and be
// registered as id 0.
const uint16_t QD_RoleData::kReplyIds[30] = {10107, 10108, 10109, 10110, 10111, 10112, 10113, 10114, 10115, 10116,
                                             10117, 10118, 10119, 10102, 10121, 10106, 10181, 10186, 10191, 10122,
                                             10531, 11802, 10151, 10123, 10125, 12702, 10129, 11958, 10131, 10196};

QD_RoleData* QD_RoleData::getInstance()
{
    // The pointer is set only after the constructor has returned. Nothing the constructor calls
    // may use getInstance(), because it would still find null and start a second record.
    if (s_roleData == nullptr) s_roleData = new QD_RoleData();
    return s_roleData;
}

void QD_RoleData::destroyInstance()
{
    // Without a record this does nothing, so calling it twice in a row is harmless.
    if (s_roleData != nullptr) s_roleData->release();
    s_roleData = nullptr;
}

bool QD_RoleData::hasInstance() { return s_roleData != nullptr; }

QD_RoleData::QD_RoleData()
    : m_pVipConfigs(new engine::CCArray()),
      m_pPayTempletes(new engine::CCArray()),
      m_pFirstPayTempletes(new engine::CCArray())
{
    // Starting values until replies arrive. 10102 overwrites the energy, but it and the pushes
    // 10116 and 10117 carry only the ladder and plunder counts, not their maxima, so both stay at
    // 15 through those replies.
    m_nEnergy = 200;
    m_nPVPTimesMax = 15;
    m_nPlunderTimesMax = 15;
    SocketClient* socket = SocketClient::getInstance();
    for (uint16_t id : kReplyIds)
        socket->registerResponseObject(id, static_cast<engine::NodeDataSelector>(&QD_RoleData::onServerMsgRecv), this);
    // The VIP and top-up tables are read at their first lookup.
    loadLevelLimit();
}

QD_RoleData::~QD_RoleData()
{
    // Takes back each registration made with `this` in the constructor. It is skipped when the
    // client no longer reports itself alive, so the two singletons may go in either order.
    if (SocketClient::isAlive())
        for (uint16_t id : kReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    // Gives up the one reference per list that the constructor's new created.
    m_pVipConfigs->release();
    m_pPayTempletes->release();
    m_pFirstPayTempletes->release();
}

int QD_RoleData::getCurrency(kmCurrency_Type kind) const
{
    switch (kind) {
    case kmCurrency_Gold: return m_nGold;
    case kmCurrency_Coin: return m_nCoin;
    case kmCurrency_Reputation: return m_nReputation;
    case kmCurrency_GoldUsed: return m_nGoldUsed;
    // Reached by a number outside 1 to 4 cast to the enum. The caller cannot tell this 0 from an
    // empty currency.
    default: return 0;
    }
}

// --- Requests ---

void QD_RoleData::cs_role_info() { playermsg::send(10101, 10102); }
void QD_RoleData::cs_role_setting() { playermsg::send(10124, 10125); }
void QD_RoleData::cs_role_buy_coin_value() { playermsg::send(10128, 10129); }
void QD_RoleData::cs_invite_info() { playermsg::send(11801, 11802); }

// Sending changes nothing in the record. The two flags follow only when 10151 confirms the change
// with result 1, in sc_role_push_setting.
void QD_RoleData::cs_role_push_setting(uint8_t kind, uint16_t value)
{
    playermsg::send(10150, 10151, [&](SerBuffer& data) {
        data.WriteUINT8(kind);
        data.WriteUINT16(value);
    });
}

void QD_RoleData::cs_role_change_location()
{
    // The same id stands for request and reply because no answer is expected; 10159 is not in
    // kReplyIds either, so the dispatcher is not registered for it.
    playermsg::send(kChangeLocationRequest, kChangeLocationRequest,
                    [](SerBuffer& data) { writeRoleText(&data, NSDataExchange::g_LocationName.c_str()); });
}

void QD_RoleData::cs_role_pay_ios(const char* receipt, const char* text)
{
    // The string built here ends at the first zero byte of the receipt, and null becomes an empty
    // receipt. A receipt with zero bytes inside has to be passed as a std::string from the start.
    cs_role_pay_ios(std::string(receipt != nullptr ? receipt : ""), text);
}

void QD_RoleData::cs_role_pay_ios(const std::string& receipt, const char* text)
{
    // The caller owns this C string and frees it below. A null result needs no special case:
    // writeRoleText turns it into an empty text and std::free ignores it.
    char* mac = SocketClient::getMacAddress();
    // The lambda refers to receipt, text and mac without copying them, so it has to run before
    // send returns; mac is freed straight afterwards. The order of the writes is the layout of the
    // message.
    playermsg::send(10190, 10191, [&](SerBuffer& data) {
        writeRoleText(&data, receipt);
        data.WriteUINT32(1001);
        writeRoleText(&data, text);
        writeRoleText(&data, mac);
        data.WriteUINT8(0);
    });
    std::free(mac);
}

// --- Dispatch ---

void QD_RoleData::onServerMsgRecv(engine::CCNode*, void* response)
{
    // The selector passes an untyped pointer, so this cast relies on every sender for the
    // registered ids handing over a SocketResponse.
    auto* reply = static_cast<SocketResponse*>(response);
    if (reply == nullptr) return;
    SerBuffer* buf = reply->getData();
    // Has to run before any field is read: it takes the message id off the buffer, and the body
    // starts behind it.
    const uint16_t id = playermsg::openReply(buf);
    WireReader in(buf);
    // Replies with one or two plain fields are stored right here through `in`. The others get the
    // buffer and make their own WireReader, which goes on from the buffer's current position, so a
    // case must not read a field that its handler expects to find.
    switch (id) {
    case 10102: sc_role_info(buf); break;
    case 10106: sc_role_buy_energy(buf); break;
    case 10107: sc_role_update_level(buf); break;
    case 10108: put(in, &WireReader::u64, this, &QD_RoleData::setEXP); break;
    case 10109: put(in, &WireReader::u32, this, &QD_RoleData::setCoin); break;
    case 10110: put(in, &WireReader::u32, this, &QD_RoleData::setReputation); break;
    case 10111: put(in, &WireReader::u32, this, &QD_RoleData::setGold); break;
    case 10112: put(in, &WireReader::u32, this, &QD_RoleData::setGoldBoune); break;
    case 10113: put(in, &WireReader::u8, this, &QD_RoleData::setVipLevel); break;
    case 10114: sc_role_update_energy(buf); break;
    // The count comes first and the second of the next recovery after it. The record does not
    // count down by itself; both change only when the server sends them.
    case 10115:
        put(in, &WireReader::u8, this, &QD_RoleData::setDiscoveryTimes);
        put(in, &WireReader::u32, this, &QD_RoleData::setNextDscvTime);
        break;
    case 10116:
        put(in, &WireReader::u8, this, &QD_RoleData::setPVPTimes);
        put(in, &WireReader::u32, this, &QD_RoleData::setNextPvpcvTime);
        break;
    case 10117:
        put(in, &WireReader::u8, this, &QD_RoleData::setPlunderTimes);
        put(in, &WireReader::u32, this, &QD_RoleData::setNextPlundercvTime);
        break;
    case 10118: put(in, &WireReader::u8, this, &QD_RoleData::setRandomPVPTime); break;
    case 10119: put(in, &WireReader::u8, this, &QD_RoleData::setSinglePVPTime); break;
    case 10121: put(in, &WireReader::u8, this, &QD_RoleData::setTitle); break;
    case 10122: put(in, &WireReader::u8, this, &QD_RoleData::setEnCounterFreeNum); break;
    case 10123: put(in, &WireReader::u8, this, &QD_RoleData::setWeiboCount); break;
    case 10125: sc_role_setting(buf); break;
    case 10129: put(in, &WireReader::u32, this, &QD_RoleData::setBuyConinValue); break;
    // The body is a pay info id followed by the same fields as 10196. The second reader in
    // sc_role_pay_ZZ continues behind the id. If the id could not be read, the call is left out,
    // so the messages on screen stay and no result is evaluated.
    case 10131:
        put(in, &WireReader::u32, this, &QD_RoleData::setPayInfoId);
        if (in.ok()) sc_role_pay_ZZ(buf);
        break;
    case 10151: sc_role_push_setting(buf); break;
    case 10186: sc_role_base_config(buf); break;
    case 10191: sc_role_pay_ios(buf); break;
    case 10196: sc_role_pay_ZZ(buf); break;
    case 10531: sc_explore_free(buf); break;
    case 11802: sc_invite_info(buf); break;
    // The body is not read. While no rebateRefresh hook is set, the push has no effect.
    case 11958: {
        // The gift-money event asks for its activities again while it runs.
        if (const auto& refresh = roleevents::hooks().rebateRefresh) refresh();
        break;
    }
    case 12702: sc_role_update_challengegodtimes(buf); break;
    default: break;  // 10181 and anything else: nothing
    }
}

// --- Replies ---

void QD_RoleData::sc_role_info(SerBuffer* buf)
{
    // From now on the store hands its transactions to the observer, which
    // reports their receipts to this server.
    PayMentViewBridge* store = PayMentViewBridge::sharedPayMentView();
    // Runs before the first field is read, so it also happens for a reply that turns out to be
    // short.
    store->checkList();
    WireReader in(buf);
    // The fields carry no tags, so the order of the reads is the format: one read added, removed
    // or given another width shifts all that follow.
    put(in, &WireReader::u32, this, &QD_RoleData::setUID);
    std::string text;
    if (in.text(text)) {
        // The name must be stored first, because checkIsNewUser compares m_name with the name
        // saved on the device.
        m_name = text;
        // An empty name is no player to compare the stored one with.
        if (!m_name.empty()) checkIsNewUser();
    }
    put(in, &WireReader::u8, this, &QD_RoleData::setSex);
    if (in.text(text)) m_strRoleText = text;
    put(in, &WireReader::u32, this, &QD_RoleData::setClan);
    put(in, &WireReader::u16, this, &QD_RoleData::setLevel);
    put(in, &WireReader::u64, this, &QD_RoleData::setEXP);
    put(in, &WireReader::u32, this, &QD_RoleData::setCoin);
    put(in, &WireReader::u32, this, &QD_RoleData::setReputation);
    put(in, &WireReader::u32, this, &QD_RoleData::setGold);
    put(in, &WireReader::u32, this, &QD_RoleData::setGoldBoune);
    put(in, &WireReader::u32, this, &QD_RoleData::setGoldUsed);
    put(in, &WireReader::u8, this, &QD_RoleData::setVipLevel);
    put(in, &WireReader::u32, this, &QD_RoleData::setGoldPay);
    put(in, &WireReader::u16, this, &QD_RoleData::setEnergy);
    put(in, &WireReader::u16, this, &QD_RoleData::setEnergyBuyTimes);
    put(in, &WireReader::u32, this, &QD_RoleData::setNextEnergyTime);
    put(in, &WireReader::u8, this, &QD_RoleData::setDiscoveryTimes);
    put(in, &WireReader::u32, this, &QD_RoleData::setNextDscvTime);
    put(in, &WireReader::u8, this, &QD_RoleData::setPVPTimes);
    put(in, &WireReader::u8, this, &QD_RoleData::setPlunderTimes);
    put(in, &WireReader::u8, this, &QD_RoleData::setRandomPVPTime);
    put(in, &WireReader::u8, this, &QD_RoleData::setSinglePVPTime);
    put(in, &WireReader::u8, this, &QD_RoleData::setTitle);
    put(in, &WireReader::u8, this, &QD_RoleData::setEnCounterFreeNum);
    uint8_t flag = 0;
    // Only the value 1 switches these two flags on, so a 2 would count as off. The flag of field
    // 40 below differs: there any value but 0 counts as true.
    if (in.u8(flag)) setisPvpPushopen(flag == 1);
    if (in.u8(flag)) setisPushNightMute(flag == 1);
    put(in, &WireReader::u16, this, &QD_RoleData::setDiscoveryBuyTimes);
    put(in, &WireReader::u16, this, &QD_RoleData::setPvpBuyTimes);
    put(in, &WireReader::u16, this, &QD_RoleData::setPlunderBuyTimes);
    put(in, &WireReader::u16, this, &QD_RoleData::setCoinBuyTimes);
    put(in, &WireReader::u8, this, &QD_RoleData::setWeiboCount);
    put(in, &WireReader::u32, this, &QD_RoleData::setNextPvpcvTime);
    put(in, &WireReader::u32, this, &QD_RoleData::setNextPlundercvTime);
    put(in, &WireReader::u16, this, &QD_RoleData::setChallengeGodTimes);
    put(in, &WireReader::u16, this, &QD_RoleData::setChallengePayTimes);
    put(in, &WireReader::u32, this, &QD_RoleData::setLastWeiXinShareSec);
    put(in, &WireReader::u32, this, &QD_RoleData::setHead);
    put(in, &WireReader::u32, this, &QD_RoleData::setPayInfoId);
    if (!in.u8(flag)) return;  // field 40 missing: processing ends here
    setPveHasFailed(flag != 0);
    uint8_t kingLeft = 0;
    uint32_t kingRestore = 0;
    // The results of these two reads are ignored on purpose of the zero defaults: once field 40
    // has arrived the hook is called in any case, with 0 for a value that is missing.
    in.u8(kingLeft);
    in.u32(kingRestore);
    roleevents::Hooks& hooks = roleevents::hooks();
    if (hooks.worldKingInfo) hooks.worldKingInfo(kingLeft, static_cast<int>(kingRestore));
}

void QD_RoleData::checkIsNewUser()
{
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    // Only the last name is kept on the device. A first start finds no matching name and counts as
    // new, and going from player A to B and back to A resets the switches both times.
    if (defaults->getStringForKey("UserName") != m_name) {
        defaults->setBoolForKey("musicOff", false);
        defaults->setBoolForKey("soundOff", false);
        defaults->setBoolForKey("adventure", true);
        defaults->setBoolForKey("LockScreen", true);
        defaults->setStringForKey("UserName", m_name);
        // Saves the name together with the reset switches, so the next start with the same name
        // finds a match and keeps what the player has changed since.
        defaults->flush();
    }
    // From here on the code runs for known players too, at each 10102 that brings a name. Music
    // and effects are saved as "off" switches and therefore negated: the reset value false opens
    // both.
    QD_Audio* audio = QD_Audio::getInstance();
    audio->setBackGrondOpen(!defaults->getBoolForKey("musicOff"));
    audio->setEffectsoundOpen(!defaults->getBoolForKey("soundOff"));
    OCandCppHelper::setLockSceen(defaults->getBoolForKey("LockScreen"));
    OCandCppHelperTips::removeAllMessage();
}

void QD_RoleData::sc_role_update_level(SerBuffer* buf)
{
    WireReader in(buf);
    // A stored level is followed by request 10128, whose reply 10129 renews BuyConinValue. A push
    // without a readable level sends nothing.
    if (put(in, &WireReader::u16, this, &QD_RoleData::setLevel)) cs_role_buy_coin_value();
}

void QD_RoleData::sc_role_update_energy(SerBuffer* buf)
{
    WireReader in(buf);
    // Stored as sent, without clipping to the maximum from 10186.
    put(in, &WireReader::u16, this, &QD_RoleData::setEnergy);
    put(in, &WireReader::u32, this, &QD_RoleData::setNextEnergyTime);
}

void QD_RoleData::sc_role_setting(SerBuffer* buf)
{
    WireReader in(buf);
    uint16_t count = 0;
    // Without a count the earlier settings and their length stay as they are.
    if (!in.u16(count)) return;
    // The bytes are gathered here and then replace all ten entries at once, so nothing of a longer
    // earlier list survives. A count of 3 gives length 3 and seven zeros, a count of 12 gives
    // length 10, and a count of 5 with only two bytes behind it gives length 2.
    uint8_t kept[sizeof(m_settings)] = {};
    uint16_t length = 0;
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t value = 0;
        if (!in.u8(value)) break;
        // Only ten entries are held; the rest are read and dropped.
        if (length < sizeof(kept)) kept[length++] = value;
    }
    std::memcpy(m_settings, kept, sizeof(m_settings));
    m_nSettinglength = length;
}

void QD_RoleData::sc_role_push_setting(SerBuffer* buf)
{
    WireReader in(buf);
    uint8_t result = 0;
    uint8_t kind = 0;
    uint16_t value = 0;
    // Nothing changes unless all three fields were read and the server accepted the setting with
    // result 1.
    if (!in.u8(result) || !in.u8(kind) || !in.u16(value) || result != 1) return;
    // As in 10102, only the value 1 means on. Kinds other than 1 and 2 are dropped.
    if (kind == 1) setisPvpPushopen(value == 1);
    else if (kind == 2) setisPushNightMute(value == 1);
}

void QD_RoleData::sc_role_base_config(SerBuffer* buf)
{
    WireReader in(buf);
    // Both maxima are single bytes on the wire. The energy maximum is held in 16 bits, but through
    // this reply it cannot exceed 255.
    put(in, &WireReader::u8, this, &QD_RoleData::setEnergyMax);
    put(in, &WireReader::u8, this, &QD_RoleData::setDiscoveryTimesMax);
}

void QD_RoleData::sc_role_pay_ios(SerBuffer* buf)
{
    QD_Message* messages = QD_Message::sharedQD_Message();
    // Clears the messages before anything is read, so they go even when the result byte is
    // missing.
    messages->removeALLMessage();
    WireReader in(buf);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    std::string receipt;
    switch (result) {
    case 1:
        // The receipt lies between the result and the amount, so it has to be read before
        // payResultSuccess goes on with the same reader. Without it neither the store nor GoldPay
        // is touched.
        if (!in.text(receipt)) return;
        PayMentViewBridge::sharedPayMentView()->removeCoord(receipt);
        payResultSuccess(in);
        break;
    // These refusals are final, so the receipt is removed from the store just as after a success.
    // Result 3 shows the text for a repeated receipt, 2 and 4 the one for an invalid receipt.
    case 2:
    case 4:
    case 3:
        if (!in.text(receipt)) return;
        PayMentViewBridge::sharedPayMentView()->removeCoord(receipt);
        messages->showMessage("", result == 3 ? "重复的充值收据" : "充值收据非法.", "确定");
        break;
    default:
        // The transaction stays open: the next start verifies it again.
        messages->showMessage("", "充值验证失败,请重启客户端尝试验证", "确定");
        break;
    }
}

void QD_RoleData::sc_role_pay_ZZ(SerBuffer* buf)
{
    QD_Message* messages = QD_Message::sharedQD_Message();
    messages->removeALLMessage();
    WireReader in(buf);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    // No receipt precedes the amount here, so the reader already stands where payResultSuccess
    // needs it. Results other than 1 to 3 only clear the messages.
    if (result == 1) payResultSuccess(in);
    else if (result == 2) messages->showMessage("订单无效");
    else if (result == 3) messages->showMessage("订单重复");
}

void QD_RoleData::payResultSuccess(WireReader& in)
{
    // The reader must stand on the paid total: directly behind the result, or behind the receipt
    // for 10191.
    put(in, &WireReader::u32, this, &QD_RoleData::setGoldPay);
    uint8_t first = 0;
    // When the first-top-up flag is missing, the new total stays stored but no box appears.
    if (!in.u8(first)) return;
    // getPayDesc reads the top-up table if that has not happened yet. The text belongs to the
    // record, so the pointer stays valid during the call.
    if (first == 1) showPayBox("首充大礼包", getPayDesc().c_str());
    else showPayBox("", "充值成功!");
}

void QD_RoleData::sc_explore_free(SerBuffer* buf)
{
    WireReader in(buf);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    // Only the two refusals show a message; any other result is passed over silently, and no field
    // of the record changes here.
    if (result == 3) QD_Message::sharedQD_Message()->showMessage("不能再激活了");
    else if (result == 2) QD_Message::sharedQD_Message()->showMessage("钻石不足");
}

void QD_RoleData::sc_invite_info(SerBuffer* buf)
{
    WireReader in(buf);
    uint8_t flag = 0;
    // `flag` is used for both answers, and each setter depends on its own read, so a missing
    // second byte does not take over the first one's value.
    if (in.u8(flag)) setisBindWeibo(flag == 1);
    if (in.u8(flag)) setisInputInviteCode(flag == 1);
    put(in, &WireReader::u16, this, &QD_RoleData::setInvireNum);
    std::string code;
    // A code that cannot be read, or an empty one, is kept as one blank.
    m_strInviteCode = in.text(code) && !code.empty() ? code : " ";
    put(in, &WireReader::u16, this, &QD_RoleData::setGetFirstPayRewardNum);
}

void QD_RoleData::sc_role_update_challengegodtimes(SerBuffer* buf)
{
    WireReader in(buf);
    uint16_t freeTimes = 0;
    uint16_t bought = 0;
    // Both counts are needed for the total, so a body that lacks one changes none of the three
    // fields.
    if (!in.u16(freeTimes) || !in.u16(bought)) return;
    // This push carries no total, so it is added up here: 3 free and 2 bought give 5. In 10102 the
    // total arrives as a field of its own, without the free count. The sum is cut to 16 bits.
    setChallengeGodTimes(static_cast<uint16_t>(freeTimes + bought));
    setChallengeFreeTimes(freeTimes);
    setChallengePayTimes(bought);
    put(in, &WireReader::u8, this, &QD_RoleData::setChallengeGerPos);
    put(in, &WireReader::u8, this, &QD_RoleData::setChallengeEachPayPrice);
}
