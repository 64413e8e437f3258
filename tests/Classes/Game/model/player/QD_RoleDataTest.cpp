// The role record: the role info reply field by field and cut at every field
// boundary, the new-user check, the pushes, the top-up verdicts and the
// requests as the fake game server receives them.

#include "model/player/QD_RoleData.h"

#include <gtest/gtest.h>

#include <functional>
#include <algorithm>
#include <string>
#include <vector>

#include "Common/platform/linux/LocalNotificationStore.h"
#include "Common/NSDataExchange.h"
#include "OCandCppHelper.h"
#include "Classes/Game/ui/frame/RoleDataFixture.h"
#include "support/LogCapture.h"
#include "cocoa/CCString.h"

namespace {

using playertest::Bytes;
using playertest::deliver;
using roletest::text;

/// One field of 10102: how it is written, and how the record shows it.
struct Field {
    int width;  // bytes of an integer; 0 for a string
    // Used when width is not 0; a string field takes its text from str instead. The value has to
    // fit the width, as write() would otherwise cut it.
    uint64_t value;
    std::string str;
    // Numbers and strings are both shown as text, so a single comparison serves all fields.
    std::function<std::string(QD_RoleData*)> shown;
    // Kept apart from value because the record may change what it stores: the last field is sent
    // as 2 and shown as 1.
    std::string want;
};

std::string n(uint64_t v) { return std::to_string(v); }

// Wraps a const getter of any integer type. The type is deduced from the member pointer, so fields
// of different widths fit into one list.
template <typename T>
std::function<std::string(QD_RoleData*)> num(T (QD_RoleData::*get)() const)
{
    // The cast widens before printing, so a bool shows as 0 or 1. A negative value would show as a
    // huge number and fail the comparison.
    return [get](QD_RoleData* r) { return n(static_cast<uint64_t>((r->*get)())); };
}

/// The 40 record fields of 10102 in wire order (41 and 42 go to the world king).
std::vector<Field> roleInfoFields()
{
    // The order is the wire order, and both the full body and the cut test are built from it, so a
    // new field has to go in at its exact place. The EXP value needs more than 32 bits, which
    // exposes a reader that takes only four bytes.
    return {
        {4, 0x01020304, "", num(&QD_RoleData::getUID), n(0x01020304)},
        {0, 0, "Ivo", [](QD_RoleData* r) { return std::string(r->getName()); }, "Ivo"},
        {1, 1, "", num(&QD_RoleData::getSex), "1"},
        {0, 0, "motto", [](QD_RoleData* r) { return r->m_strRoleText; }, "motto"},
        {4, 7, "", num(&QD_RoleData::getClan), "7"},
        {2, 31, "", num(&QD_RoleData::getLevel), "31"},
        {8, 0x0102030405ull, "", num(&QD_RoleData::getEXP), n(0x0102030405ull)},
        {4, 123456, "", num(&QD_RoleData::getCoin), "123456"},
        {4, 777, "", num(&QD_RoleData::getReputation), "777"},
        {4, 500, "", num(&QD_RoleData::getGold), "500"},
        {4, 50, "", num(&QD_RoleData::getGoldBoune), "50"},
        {4, 9, "", num(&QD_RoleData::getGoldUsed), "9"},
        {1, 5, "", num(&QD_RoleData::getVipLevel), "5"},
        {4, 1000, "", num(&QD_RoleData::getGoldPay), "1000"},
        {2, 88, "", num(&QD_RoleData::getEnergy), "88"},
        {2, 2, "", num(&QD_RoleData::getEnergyBuyTimes), "2"},
        {4, 1700000000, "", num(&QD_RoleData::getNextEnergyTime), "1700000000"},
        {1, 12, "", num(&QD_RoleData::getDiscoveryTimes), "12"},
        {4, 1700000100, "", num(&QD_RoleData::getNextDscvTime), "1700000100"},
        {1, 4, "", num(&QD_RoleData::getPVPTimes), "4"},
        {1, 6, "", num(&QD_RoleData::getPlunderTimes), "6"},
        {1, 3, "", num(&QD_RoleData::getRandomPVPTime), "3"},
        {1, 2, "", num(&QD_RoleData::getSinglePVPTime), "2"},
        {1, 4, "", num(&QD_RoleData::getTitle), "4"},
        {1, 1, "", num(&QD_RoleData::getEnCounterFreeNum), "1"},
        {1, 1, "", num(&QD_RoleData::getisPvpPushopen), "1"},
        {1, 1, "", num(&QD_RoleData::getisPushNightMute), "1"},
        {2, 3, "", num(&QD_RoleData::getDiscoveryBuyTimes), "3"},
        {2, 4, "", num(&QD_RoleData::getPvpBuyTimes), "4"},
        {2, 5, "", num(&QD_RoleData::getPlunderBuyTimes), "5"},
        {2, 6, "", num(&QD_RoleData::getCoinBuyTimes), "6"},
        {1, 2, "", num(&QD_RoleData::getWeiboCount), "2"},
        {4, 1700000200, "", num(&QD_RoleData::getNextPvpcvTime), "1700000200"},
        {4, 1700000300, "", num(&QD_RoleData::getNextPlundercvTime), "1700000300"},
        {2, 8, "", num(&QD_RoleData::getChallengeGodTimes), "8"},
        {2, 3, "", num(&QD_RoleData::getChallengePayTimes), "3"},
        {4, 1699999999, "", num(&QD_RoleData::getLastWeiXinShareSec), "1699999999"},
        {4, 30001023, "", num(&QD_RoleData::getHead), "30001023"},
        {4, 42, "", num(&QD_RoleData::getPayInfoId), "42"},
        {1, 2, "", num(&QD_RoleData::getPveHasFailed), "1"},  // any non-zero value is a loss
    };
}

// Appends one field in its wire form. A width other than 0, 1, 2 or 4 falls to the default and is
// written as eight bytes.
void write(Bytes& bytes, const Field& field)
{
    switch (field.width) {
    case 0: text(bytes, field.str); break;
    case 1: bytes.u8(field.value); break;
    case 2: bytes.u16(field.value); break;
    case 4: bytes.u32(field.value); break;
    default: bytes.u64(field.value); break;
    }
}

/// The whole 10102 body: 40 record fields, then 3 world-king fights and 3600 s.
Bytes roleInfo()
{
    Bytes bytes;
    for (const Field& field : roleInfoFields()) write(bytes, field);
    // The two closing values are not in the field list because the record passes them on and does
    // not show them itself.
    return bytes.u8(3).u32(3600);
}

// Adds nothing to the shared fixture; it groups the tests of the record under their own name.
class RoleRecord : public roletest::RoleTest {};

TEST_F(RoleRecord, StartsEmptyExceptEnergyAndTheTwoCaps)
{
    // Energy is the one field of the reply that does not start at zero; other tests use this 200
    // to see that nothing was changed.
    EXPECT_EQ(200, role()->getEnergy());
    EXPECT_EQ(15, role()->getPVPTimesMax());
    EXPECT_EQ(15, role()->getPlunderTimesMax());
    EXPECT_EQ(0, role()->getEnergyMax());
    for (const Field& field : roleInfoFields()) {
        // Energy is recognised by its expected text, so no other field in the list may use 88 as
        // its value.
        if (field.want == "88") continue;  // Energy, above
        const std::string shown = field.shown(role());
        // Number fields start as 0 and string fields as empty, so either one passes.
        EXPECT_TRUE(shown == "0" || shown.empty()) << field.want << " starts as " << shown;
    }
    EXPECT_EQ(0, role()->getSettinglength());
    EXPECT_EQ(0, role()->getCurrency(kmCurrency_Gold));
}

TEST_F(RoleRecord, RoleInfoFillsEveryFieldAndTheWorldKingInfo)
{
    deliver(role(), 10102, roleInfo());
    for (const Field& field : roleInfoFields()) EXPECT_EQ(field.want, field.shown(role()));
    ASSERT_EQ(1u, roleevents::calls().worldKing.size());
    // The first part is the number of fights, kept in one byte, the second the restore time in
    // seconds.
    EXPECT_EQ(std::make_pair(uint8_t{3}, 3600), roleevents::calls().worldKing[0]);
    EXPECT_EQ(500, role()->getCurrency(kmCurrency_Gold));
    EXPECT_EQ(123456, role()->getCurrency(kmCurrency_Coin));
    EXPECT_EQ(777, role()->getCurrency(kmCurrency_Reputation));
    EXPECT_EQ(9, role()->getCurrency(kmCurrency_GoldUsed));
    // The cast makes a currency kind that the getter does not know, which must answer 0.
    EXPECT_EQ(0, role()->getCurrency(static_cast<kmCurrency_Type>(5)));
}

// Shows that the reply is taken field by field: what arrived whole is stored, even when the rest
// is missing.
TEST_F(RoleRecord, RoleInfoCutAtEveryFieldKeepsTheFieldsItCouldNotSupply)
{
    const std::vector<Field> fields = roleInfoFields();
    // Cut k: the first k fields whole, then field k+1 missing its last byte
    // (a one-byte field is simply missing).
    for (size_t k = 0; k <= fields.size() + 1; ++k) {
        // Each cut starts with a new record and an empty call list. Otherwise the values of the
        // cut before would hide a field that was not read.
        QD_RoleData::destroyInstance();
        roleevents::reset();
        Bytes bytes;
        for (size_t i = 0; i < k && i < fields.size(); ++i) write(bytes, fields[i]);
        if (k < fields.size()) {
            Bytes next;
            write(next, fields[k]);
            // Dropping one byte leaves half of a two-byte number, three bytes of a four-byte one,
            // or a string without its last character. None of these may be stored.
            bytes.raw(next.data).cut(1);
        } else if (k == fields.size()) {
            bytes.u8(3).u16(0);  // fights whole, restore time cut inside
        } else {
            bytes.u8(3).u32(3600);
        }
        // The values are taken before the delivery because they are what a missing field must
        // keep. With 14 whole fields, GoldPay shows 1000 while the cut Energy stays at 200.
        std::vector<std::string> before;
        for (const Field& field : fields) before.push_back(field.shown(role()));
        deliver(role(), 10102, bytes);
        for (size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(i < k ? fields[i].want : before[i], fields[i].shown(role())) << "cut " << k << " field " << i + 1;
        if (k < fields.size()) {
            // The world king hears nothing until all 40 record fields have been read.
            EXPECT_TRUE(roleevents::calls().worldKing.empty()) << "cut " << k;
        } else {
            ASSERT_EQ(1u, roleevents::calls().worldKing.size()) << "cut " << k;
            EXPECT_EQ(3, roleevents::calls().worldKing[0].first);
            // Once the fights are there the call is made even without a whole restore time, which
            // is then passed on as 0.
            EXPECT_EQ(k == fields.size() ? 0 : 3600, roleevents::calls().worldKing[0].second);
        }
    }
}

TEST_F(RoleRecord, NewPlayerResetsTheSwitchesAndTheSamePlayerKeepsThem)
{
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    // A different stored name makes the reply below look like a new player. The four switches are
    // set to the opposite of what a reset gives, so each change can be seen.
    defaults->setStringForKey("UserName", "Liora");
    defaults->setBoolForKey("musicOff", true);
    defaults->setBoolForKey("soundOff", true);
    defaults->setBoolForKey("adventure", false);
    defaults->setBoolForKey("LockScreen", false);
    LocalNotification reminder;
    reminder.key = "tili_tips";
    reminder.body = "x";
    reminder.fireTime = 4102444800;
    // The reminder has to be stored for certain, or the empty list checked later would prove
    // nothing.
    ASSERT_TRUE(LocalNotificationStore::inWritableFolder().schedule(reminder));

    // The body ends after the name, which is enough: the user check depends on the name and not on
    // a complete reply.
    deliver(role(), 10102, text(Bytes().u32(1), "Ivo"));
    EXPECT_EQ("Ivo", defaults->getStringForKey("UserName"));
    EXPECT_FALSE(defaults->getBoolForKey("musicOff"));
    EXPECT_FALSE(defaults->getBoolForKey("soundOff"));
    EXPECT_TRUE(defaults->getBoolForKey("adventure"));
    EXPECT_TRUE(defaults->getBoolForKey("LockScreen"));
    // The reset must reach the running audio as well as the stored switches. The senses are
    // opposite: musicOff false means that the background music is on.
    EXPECT_TRUE(QD_Audio::getInstance()->getBackGroundOpen());
    EXPECT_TRUE(QD_Audio::getInstance()->getEffectsoundOpen());
    EXPECT_TRUE(OCandCppHelper::isLockSceenDisabled());
    // Reminders left by the previous player must not reach the new one.
    EXPECT_TRUE(LocalNotificationStore::inWritableFolder().load().empty());
    // The switches were written to the file, not only kept in memory.
    engine::CCUserDefault::purgeSharedUserDefault();
    // The shared object has to be fetched again, as purging drops the one the old pointer refers
    // to. The new one reads its values from the file.
    defaults = engine::CCUserDefault::sharedUserDefault();
    EXPECT_EQ("Ivo", defaults->getStringForKey("UserName"));

    // Stands for choices that the player made after the reset. With the same name in the next
    // reply they must survive.
    defaults->setBoolForKey("musicOff", true);
    defaults->setBoolForKey("LockScreen", false);
    deliver(role(), 10102, text(Bytes().u32(1), "Ivo"));
    EXPECT_TRUE(defaults->getBoolForKey("musicOff"));
    // Keeping a switch is not enough; it must also be applied. The music goes off, while the
    // untouched sound stays on.
    EXPECT_FALSE(QD_Audio::getInstance()->getBackGroundOpen());
    EXPECT_TRUE(QD_Audio::getInstance()->getEffectsoundOpen());
    EXPECT_FALSE(OCandCppHelper::isLockSceenDisabled());

    // An empty name skips the check altogether.
    deliver(role(), 10102, text(Bytes().u32(1), ""));
    EXPECT_STREQ("", role()->getName());
    // The empty name is stored in the record, but the remembered player stays Ivo, so the next
    // real reply is compared with him.
    EXPECT_EQ("Ivo", defaults->getStringForKey("UserName"));
}

TEST_F(RoleRecord, RegistersItsThirtyRepliesInOrder)
{
    const std::vector<uint16_t> expected = {10107, 10108, 10109, 10110, 10111, 10112, 10113, 10114, 10115, 10116,
                                            10117, 10118, 10119, 10102, 10121, 10106, 10181, 10186, 10191, 10122,
                                            10531, 11802, 10151, 10123, 10125, 12702, 10129, 11958, 10131, 10196};
    // Whole lists are compared, so a missing, added or moved id fails. A new reply has to be
    // entered here at the same place.
    EXPECT_EQ(expected, std::vector<uint16_t>(std::begin(QD_RoleData::kReplyIds), std::end(QD_RoleData::kReplyIds)));
    deliver(role(), 10181, Bytes().u32(99));
    // The id 10181 is registered, yet its number must not end up in the energy.
    EXPECT_EQ(200, role()->getEnergy());
}

TEST_F(RoleRecord, PushesStoreTheirFields)
{
    struct Case {
        uint16_t id;
        Bytes body;
        std::function<std::string(QD_RoleData*)> shown;
        std::string want;
    };
    // The rows build on each other, as one record serves them all, so their order matters. A row
    // marked as nothing expects the value that an earlier row stored. The second 10114 has no
    // time, yet its energy is taken. For 12702 the two counts are added in 16 bits: 65535 + 1
    // wraps to 0.
    const Case cases[] = {
        {10108, Bytes().u64(1ull << 40), num(&QD_RoleData::getEXP), n(1ull << 40)},
        {10109, Bytes().u32(99), num(&QD_RoleData::getCoin), "99"},
        {10110, Bytes().u32(98), num(&QD_RoleData::getReputation), "98"},
        {10111, Bytes().u32(97), num(&QD_RoleData::getGold), "97"},
        {10112, Bytes().u32(96), num(&QD_RoleData::getGoldBoune), "96"},
        {10113, Bytes().u8(7), num(&QD_RoleData::getVipLevel), "7"},
        {10114, Bytes().u16(120).u32(5000), num(&QD_RoleData::getNextEnergyTime), "5000"},
        {10114, Bytes().u16(121), num(&QD_RoleData::getEnergy), "121"},
        {10115, Bytes().u8(9).u32(6000), num(&QD_RoleData::getNextDscvTime), "6000"},
        {10116, Bytes().u8(8).u32(7000), num(&QD_RoleData::getPVPTimes), "8"},
        {10117, Bytes().u8(5).u32(8000), num(&QD_RoleData::getNextPlundercvTime), "8000"},
        {10118, Bytes().u8(4), num(&QD_RoleData::getRandomPVPTime), "4"},
        {10119, Bytes().u8(3), num(&QD_RoleData::getSinglePVPTime), "3"},
        {10121, Bytes().u8(6), num(&QD_RoleData::getTitle), "6"},
        {10122, Bytes().u8(2), num(&QD_RoleData::getEnCounterFreeNum), "2"},
        {10123, Bytes().u8(1), num(&QD_RoleData::getWeiboCount), "1"},
        {10129, Bytes().u32(12345), num(&QD_RoleData::getBuyConinValue), "12345"},
        {10186, Bytes().u8(120).u8(20), num(&QD_RoleData::getEnergyMax), "120"},
        {10186, Bytes().u8(100).u8(30), num(&QD_RoleData::getDiscoveryTimesMax), "30"},
        {10151, Bytes().u8(1).u8(2).u16(1), num(&QD_RoleData::getisPushNightMute), "1"},
        {10151, Bytes().u8(1).u8(1).u16(0), num(&QD_RoleData::getisPvpPushopen), "0"},
        {10151, Bytes().u8(2).u8(2).u16(0), num(&QD_RoleData::getisPushNightMute), "1"},  // result 2: nothing
        {10151, Bytes().u8(1).u8(3).u16(0), num(&QD_RoleData::getisPushNightMute), "1"},  // kind 3: nothing
        {10151, Bytes().u8(1).u8(2), num(&QD_RoleData::getisPushNightMute), "1"},         // short: nothing
        {12702, Bytes().u16(65535).u16(1).u8(4).u8(30), num(&QD_RoleData::getChallengeGodTimes), "0"},
        {12702, Bytes().u16(2).u16(3).u8(4).u8(30), num(&QD_RoleData::getChallengeEachPayPrice), "30"},
        {12702, Bytes().u16(9), num(&QD_RoleData::getChallengeFreeTimes), "2"},  // one count only: nothing
        {10131, Bytes().u32(77), num(&QD_RoleData::getPayInfoId), "77"},
    };
    // The switch must be on beforehand, or the row that turns it off would pass without any
    // change.
    role()->setisPvpPushopen(true);
    for (const Case& c : cases) {
        deliver(role(), c.id, c.body);
        EXPECT_EQ(c.want, c.shown(role())) << c.id;
    }
}

TEST_F(RoleRecord, SettingsKeepTenBytesAndInviteCodeFallsBackToABlank)
{
    Bytes settings;
    // The length says 12 and twelve bytes follow, but the record holds ten. Each byte equals its
    // position plus one, so index 9 must show 10.
    settings.u16(12);
    for (uint8_t i = 1; i <= 12; ++i) settings.u8(i);
    deliver(role(), 10125, settings);
    EXPECT_EQ(10, role()->getSettinglength());
    EXPECT_EQ(10, role()->getSettings()[9]);
    deliver(role(), 10125, Bytes().u16(3).u8(7).u8(8));  // one byte short: the two read are kept
    // The stored length is the number of bytes read and not the 3 announced, so a caller that
    // trusts it stays within this push.
    EXPECT_EQ(2, role()->getSettinglength());
    EXPECT_EQ(8, role()->getSettings()[1]);

    // The push holds two flags, the invite number, the code and the first pay reward count, in
    // this order.
    deliver(role(), 11802, text(Bytes().u8(1).u8(1).u16(5), "ABC").u16(2));
    EXPECT_TRUE(role()->getisBindWeibo());
    EXPECT_TRUE(role()->getisInputInviteCode());
    EXPECT_EQ(5, role()->getInvireNum());
    EXPECT_EQ("ABC", role()->m_strInviteCode);
    EXPECT_EQ(2, role()->getGetFirstPayRewardNum());
    // The code claims ten bytes and has one. Fields before it are taken, the code becomes a blank,
    // and the reward count after it keeps its old 2.
    deliver(role(), 11802, Bytes().u8(0).u8(0).u16(6).u16(10).u8('x'));  // string cut short
    EXPECT_EQ(" ", role()->m_strInviteCode);
    EXPECT_EQ(6, role()->getInvireNum());
    EXPECT_EQ(2, role()->getGetFirstPayRewardNum());
    // An empty code becomes a blank too, but it was read whole, so the count behind it is taken.
    deliver(role(), 11802, text(Bytes().u8(0).u8(0).u16(6), "").u16(4));
    EXPECT_EQ(" ", role()->m_strInviteCode);
    EXPECT_EQ(4, role()->getGetFirstPayRewardNum());
}

TEST_F(RoleRecord, ExploreFreePush)
{
    // The one byte is the result; these two results are refusals, and each has its own toast.
    deliver(role(), 10531, Bytes().u8(3));
    EXPECT_EQ("不能再激活了", toastText());
    deliver(role(), 10531, Bytes().u8(2));
    EXPECT_EQ("钻石不足", toastText());
}

TEST_F(RoleRecord, ReceiptVerdictsFinishTheReceiptAndTellThePlayer)
{
    // The connection comes first, because a purchase sends its receipt to the server as soon as
    // the store reports it.
    connect();
    MyStoreObserver* store = MyStoreObserver::instance();
    // A purchase whose receipt went to the server and awaits its verdict.
    auto awaiting = [&](const char* receipt) {
        // Clears what the case before left behind, so that the pending count is 0 or 1 for this
        // purchase alone.
        store->resetForTests();
        StoreTransaction purchase;
        purchase.identifier = "t";
        purchase.state = StoreTransaction::Purchased;
        purchase.receipt = receipt;
        // Reports the purchase the way the store would. It then stays pending until a verdict
        // finishes it.
        store->updatedTransactions({purchase});
    };
    struct Case {
        uint8_t result;
        // Whether the verdict closes the purchase in the store. If it does not, the receipt stays
        // available for another try.
        bool finished;
        const char* text;
    };
    const Case cases[] = {
        {2, true, "充值收据非法."},
        {4, true, "充值收据非法."},
        {3, true, "重复的充值收据"},
        {9, false, "充值验证失败,请重启客户端尝试验证"},
    };
    for (const Case& c : cases) {
        awaiting("RECEIPT-1");
        clearPopups();
        // The reply repeats the receipt, by which the waiting purchase is found.
        deliver(role(), 10191, text(Bytes().u8(c.result), "RECEIPT-1"));
        // Results 2, 3 and 4 are final and leave nothing pending. Result 9 leaves the purchase
        // open, as its text asks the player to restart and verify again.
        EXPECT_EQ(c.finished ? 0u : 1u, store->pendingTransactions().size()) << int(c.result);
        EXPECT_EQ(std::make_pair(std::string(), std::string(c.text)), boxTexts()) << int(c.result);
    }

    clearPopups();
    awaiting("RECEIPT-2");
    // With result 1 the receipt is followed by the new total of diamonds bought and by the flag
    // for a first top-up.
    deliver(role(), 10191, text(Bytes().u8(1), "RECEIPT-2").u32(600).u8(0));
    EXPECT_TRUE(store->pendingTransactions().empty());
    EXPECT_EQ(600, role()->getGoldPay());
    // Success is shown under the toast tag, while the failures above used the normal box tag.
    EXPECT_EQ(std::make_pair(std::string(), std::string("充值成功!")), boxTexts(popup::kToastTag));

    // A receipt that cannot be read finishes nothing.
    awaiting("x");
    // The single byte that arrives equals the waiting receipt, so a reader that ignored the
    // announced length of 40 would wrongly finish the purchase.
    deliver(role(), 10191, Bytes().u8(2).u16(40).u8('x'));
    EXPECT_EQ(1u, store->pendingTransactions().size());
}

TEST_F(RoleRecord, TopUpResultShowsTheFirstTopUpOrSuccessBox)
{
    // The description in the pay table is the text of the first top-up box, so the table is needed
    // even though no package is bought.
    table("shop/pay.xml", "pays", "<pay desc=\"Six hundred diamonds\" id=\"9\"/>\n");
    deliver(role(), 10196, Bytes().u8(1).u32(300).u8(1));
    EXPECT_EQ(300, role()->getGoldPay());
    QD_MessageBox2* shown = box(popup::kToastTag);
    ASSERT_NE(nullptr, shown);
    // The box must lie at the given depth in the scene, so the z-order is part of what is checked.
    EXPECT_EQ(4, shown->getZOrder());
    EXPECT_EQ(std::make_pair(std::string("首充大礼包"), std::string("Six hundred diamonds")),
              boxTexts(popup::kToastTag));
    ASSERT_NE(nullptr, shown->getOkButton());
    EXPECT_STREQ("确定", shown->getOkButton()->getTitleForState(1)->getCString());

    // With the flag at 0 the plain success box appears. It replaces the first one, so one child
    // remains under the tag.
    deliver(role(), 10196, Bytes().u8(1).u32(400).u8(0));
    EXPECT_EQ(1, childrenTagged(popup::kToastTag));
    EXPECT_EQ(std::make_pair(std::string(), std::string("充值成功!")), boxTexts(popup::kToastTag));

    deliver(role(), 10196, Bytes().u8(2));
    EXPECT_EQ("订单无效", toastText());
    deliver(role(), 10196, Bytes().u8(3));
    EXPECT_EQ("订单重复", toastText());

    // The pay info id first, then a top-up result.
    clearPopups();
    // After the id, 10131 continues exactly like 10196: result, total and first top-up flag.
    deliver(role(), 10131, Bytes().u32(55).u8(1).u32(900).u8(0));
    EXPECT_EQ(55u, role()->getPayInfoId());
    EXPECT_EQ(900, role()->getGoldPay());
    EXPECT_EQ("充值成功!", boxTexts(popup::kToastTag).second);

    // Cut before the first flag: GoldPay is taken, no box.
    clearPopups();
    deliver(role(), 10196, Bytes().u8(1).u32(950));
    EXPECT_EQ(950, role()->getGoldPay());
    EXPECT_EQ(0, childrenTagged(popup::kToastTag));
}

TEST_F(RoleRecord, RequestsGoOutWithTheirBodies)
{
    connect();
    // The capture starts before the first request, so that it covers both the sending of the
    // receipt and the verdict further down.
    testsupport::LogCapture log;
    role()->cs_role_pay_ios("receipt-bytes", "unkown");
    // A level push stores the level and answers with a request of its own, the 10128 checked
    // below.
    deliver(role(), 10107, Bytes().u16(12));
    EXPECT_EQ(12, role()->getLevel());
    deliver(role(), 10107, Bytes().u8(1));  // short: nothing, no request
    role()->cs_role_push_setting(2, 1);
    role()->cs_role_info();
    // The location is a global shared with other tests, so its old value is put back right after
    // the request.
    const std::string located = NSDataExchange::g_LocationName;
    NSDataExchange::g_LocationName = "广东深圳";
    role()->cs_role_change_location();
    NSDataExchange::g_LocationName = located;
    // Seven calls are made, two of them deliveries. The short push and the setting of the level
    // themselves send nothing beyond the one 10128, which leaves five frames.
    const auto got = receivedFrames(5);
    ASSERT_EQ(5u, got.size());

    EXPECT_EQ(10190, got[0].id);
    Bytes head;
    // The expected start of the body: the receipt, a four-byte 1001, then the second argument
    // exactly as it was passed in.
    text(head, "receipt-bytes").u32(1001);
    text(head, "unkown");
    ASSERT_GT(got[0].body.size(), head.data.size() + 3);
    EXPECT_EQ(head.data, std::vector<uint8_t>(got[0].body.begin(), got[0].body.begin() + head.data.size()));
    const size_t rest = head.data.size();
    // Strings are preceded by a two-byte length, high byte first. It is read by hand here because
    // the address depends on the machine.
    const size_t length = (got[0].body[rest] << 8) | got[0].body[rest + 1];
    // The body must end right after the address and one last byte: two for the length, the address
    // itself and one more.
    ASSERT_EQ(rest + 2 + length + 1, got[0].body.size());
    const std::string address(got[0].body.begin() + rest + 2, got[0].body.begin() + rest + 2 + length);
    // The returned text belongs to the caller and is released with free() below. Null stands for a
    // machine without an address and equals an empty string on the wire.
    char* mac = SocketClient::getMacAddress();
    EXPECT_EQ(mac != nullptr ? std::string(mac) : std::string(), address);
    std::free(mac);
    if (!address.empty()) {
        // The address goes out as twelve lower-case hex digits without separators.
        EXPECT_EQ(12u, address.size());
        EXPECT_TRUE(std::all_of(address.begin(), address.end(),
                                [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
            << address;
    }
    EXPECT_EQ(0, got[0].body.back());
    // The verdict contains the receipt as well, so the log check after it covers both directions.
    deliver(role(), 10191, text(Bytes().u8(2), "receipt-bytes"));
    EXPECT_FALSE(log.contains("receipt-bytes")) << "the store receipt is never logged";
    if (!address.empty()) {
        EXPECT_FALSE(log.contains(address)) << "nor the device address";
    }

    EXPECT_EQ(10128, got[1].id);
    EXPECT_TRUE(got[1].body.empty());
    EXPECT_EQ(10150, got[2].id);
    // The first argument goes out as one byte, the second as two.
    EXPECT_EQ(Bytes().u8(2).u16(1).data, got[2].body);
    EXPECT_EQ(10101, got[3].id);
    EXPECT_EQ(10159, got[4].id);
    Bytes place;
    text(place, "广东深圳");
    EXPECT_EQ(place.data, got[4].body);
}

TEST_F(RoleRecord, PurchaseAndTopUpResultsCutShortApplyNothingHalfway)
{
    // The complete body has six bytes. The loop stops one short of that, so no pass holds a valid
    // purchase.
    const Bytes bought = Bytes().u8(1).u8(1).u16(40).u16(2);
    for (size_t keep = 0; keep < bought.data.size(); ++keep) {
        deliver(role(), 10106,
                Bytes().raw(std::vector<uint8_t>(bought.data.begin(), bought.data.begin() + keep)));
        // One record serves all passes, so a value stored by any cut would also fail the passes
        // after it.
        EXPECT_EQ(200, role()->getEnergy()) << keep;
        EXPECT_EQ(0, role()->getEnergyBuyTimes()) << keep;
    }
    const Bytes paid = Bytes().u8(1).u32(300).u8(0);
    for (size_t keep = 0; keep < paid.data.size(); ++keep) {
        // A box left by an earlier pass would otherwise be counted against this one.
        clearPopups();
        deliver(role(), 10196, Bytes().raw(std::vector<uint8_t>(paid.data.begin(), paid.data.begin() + keep)));
        // Five bytes are the result and the whole total, so 300 is stored from there on. The total
        // is not held back for the missing flag; the box is.
        EXPECT_EQ(keep >= 5 ? 300 : 0, role()->getGoldPay()) << keep;
        EXPECT_EQ(0, childrenTagged(popup::kToastTag)) << keep;
    }
}

}  // namespace
