// The ladder manager: the challenge rule through list replies, the player's
// own row, cut lists, the challenge request, fight replies into a kind-2
// battle with its plates, refusals and the purchase prompt.

#include <gtest/gtest.h>

#include <set>

#include "Classes/Game/features/arena/LadderKit.h"
#include "model/player/QD_TeamData.h"

namespace {

using laddertest::ByteVector;
using laddertest::Entry;
using laddertest::entryAt;
using laddertest::fightReply;
using laddertest::listBody;
using mainscenetest::Body;
using mainscenetest::deliver;

// Reply bodies go straight into ladder(), and the tests then read back the rows and the own rank
// it holds. The helpers rely on the player being role 77, which is how the manager's own row is
// told from listed rivals.
class LadderManager : public laddertest::LadderTest {
protected:
    /// Ranks 1 to 20 listed for a player at `own`.
    void listAround(uint16_t own)
    {
        // The player's own rank is left out, so 19 rows are sent and a row with that rank can only
        // come from the manager.
        std::vector<Entry> all;
        for (uint16_t rank = 1; rank <= 20; ++rank)
            if (rank != own) all.push_back(entryAt(rank));
        deliver(ladder(), QD_DataPVPManager::kListReply, listBody(own, all));
    }
    // Gathers the ranks flagged as open to a challenge. A set makes the comparison independent of
    // row order.
    std::set<int> challengeable()
    {
        std::set<int> ranks;
        for (unsigned int i = 0; i < entries(); ++i)
            if (entry(i)->getCanFight()) ranks.insert(entry(i)->getRoleRank());
        return ranks;
    }
    static std::set<int> range(int from, int to)
    {
        std::set<int> ranks;
        for (int r = from; r <= to; ++r) ranks.insert(r);
        return ranks;
    }
    /// Whether the last row is the player's own, appended by the manager.
    bool ownRowLast()
    {
        // The size is tested first because entries() - 1 would wrap round on an empty list.
        return entries() > 0 && entry(entries() - 1)->getRoleID() == 77u;
    }
};

// Up to rank 15 the cases open the five places directly above the player: 12 may fight 7 to 11.
// Rank 16 instead opens everyone from 11 down the ladder, and rank 1, with nobody above, opens 2
// to 6. The own row is expected only for ranks 16 and 11.
TEST_F(LadderManager, TheChallengeRuleDecidesWhomEachRankMayFight)
{
    struct Case {
        uint16_t own;
        std::set<int> fightable;
        bool ownRow;
    };
    const Case cases[] = {
            {16, range(11, 20), true},  // everyone from 11 on but himself
            {15, range(10, 14), false},
            {11, range(6, 10), true},
            {12, range(7, 11), false},
            {7, range(2, 6), false},
            {6, range(1, 5), false},
            {1, range(2, 6), false},
    };
    for (const Case& c : cases) {
        listAround(c.own);
        std::set<int> expected = c.fightable;
        // Only rank 16 has itself inside its range (11 to 20). For the other cases the erase
        // removes nothing.
        expected.erase(c.own);
        EXPECT_EQ(expected, challengeable()) << "own rank " << c.own;
        EXPECT_EQ(c.ownRow, ownRowLast()) << "own rank " << c.own;
        EXPECT_EQ(c.own, ladder()->getRoleRank());
    }
    // The rule needs no state; ranks wrap as 16-bit numbers.
    EXPECT_TRUE(QD_DataPVPManager::canFight(9, 4));
    // Five places up is the limit: 9 - 5 = 4 is allowed, 3 is one too far.
    EXPECT_FALSE(QD_DataPVPManager::canFight(9, 3));
    EXPECT_FALSE(QD_DataPVPManager::canFight(9, 9));
    EXPECT_FALSE(QD_DataPVPManager::canFight(9, 12));
    // An own rank of 0 may still fight rank 6, but not itself.
    EXPECT_TRUE(QD_DataPVPManager::canFight(0, 6));
    EXPECT_FALSE(QD_DataPVPManager::canFight(0, 0));
    // The highest 16-bit rank follows the same rule as 16: rank 11 is open to it.
    EXPECT_TRUE(QD_DataPVPManager::canFight(65535, 11));
}

// The appended row is built from local records, not from the reply, so each field is compared with
// the role or team data it mirrors.
TEST_F(LadderManager, TheOwnRowCarriesTheRoleRecordAndCannotBeChallenged)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    // A head is set on the role so that the 0 expected in the own row shows that it was not
    // copied.
    role->setHead(20000105);
    const std::vector<Entry> listed = {entryAt(11), entryAt(12)};
    deliver(ladder(), QD_DataPVPManager::kListReply, listBody(16, listed));
    // Two listed rows plus the own row that rank 16 receives.
    ASSERT_EQ(3u, entries());
    QD_DataPVPRank* own = entry(2);
    EXPECT_EQ(77u, own->getRoleID());
    EXPECT_EQ(0, own->getIsMale());
    EXPECT_EQ(31, own->getRoleLevel());
    EXPECT_EQ(2, own->getRoleTitle());
    EXPECT_EQ("Myra", own->m_sRoleName);
    EXPECT_EQ(QD_TeamData::getInstance()->getFightPower(), own->getRoleFightPower());
    EXPECT_EQ(16, own->getRoleRank());
    EXPECT_EQ(0u, own->getHead()) << "the cell reads the role's own head";
    EXPECT_FALSE(own->getCanFight());

    // Entries keep every field in wire order.
    Entry full{4242, 12, "Quill", 44, 3, 0, 987654321012ULL, 20000105};
    // An own rank of 15 gets no own row, so the single entry stands alone. Its power,
    // 987654321012, does not fit 32 bits and would come back changed if read narrower. Rank 12
    // lies within 10 to 14, hence the open challenge.
    deliver(ladder(), QD_DataPVPManager::kListReply, listBody(15, {full}));
    ASSERT_EQ(1u, entries());
    EXPECT_EQ(4242u, entry(0)->getRoleID());
    EXPECT_EQ(0, entry(0)->getIsMale());
    EXPECT_EQ(44, entry(0)->getRoleLevel());
    EXPECT_EQ(3, entry(0)->getRoleTitle());
    EXPECT_EQ("Quill", entry(0)->m_sRoleName);
    EXPECT_EQ(987654321012ULL, entry(0)->getRoleFightPower());
    EXPECT_EQ(12, entry(0)->getRoleRank());
    EXPECT_EQ(20000105u, entry(0)->getHead());
    EXPECT_TRUE(entry(0)->getCanFight());
}

// Tries every shorter length of a valid body. The decoder must drop the old rows first, take the
// own rank as soon as its two bytes are there, and add a row only once all its fields are read.
TEST_F(LadderManager, AListCutAtAnyFieldKeepsTheWholeEntriesBeforeIt)
{
    const ByteVector whole = listBody(16, {entryAt(11), entryAt(12)});
    // Own rank (2), count (2), first entry: 4 + 1 + 1 + 1 + (2 + 7) + 8 + 2 + 4 = 30.
    const size_t firstEnd = 4 + 30;
    for (size_t length = 0; length < whole.size(); ++length) {
        // Each round starts from a known state, own rank 3 and one row, so that stale rows or a
        // stale rank can be told from freshly decoded ones.
        deliver(ladder(), QD_DataPVPManager::kListReply, listBody(3, {entryAt(1)}));
        ByteVector cut(whole.begin(), whole.begin() + length);
        SerBuffer buffer;
        buffer.m_vecData = cut;
        // Called directly rather than through deliver(), because the return value is part of what
        // is checked.
        const bool decoded = ladder()->sc_pvp_get_list(&buffer);
        // With 0 or 1 bytes the own rank cannot be read: the call fails and the old rows are gone,
        // but the earlier rank 3 remains.
        if (length < 2) {
            EXPECT_FALSE(decoded) << length;
            EXPECT_EQ(0u, entries()) << length;
            EXPECT_EQ(3, ladder()->getRoleRank()) << "an unread own rank stays, at " << length;
            continue;
        }
        EXPECT_EQ(16, ladder()->getRoleRank()) << length;
        if (length < 4) {
            // No count: an empty list, which is whole, and the own row.
            EXPECT_TRUE(decoded) << length;
            continue;
        }
        // From 4 bytes on, the count promises two entries, so any cut falls inside one of them and
        // decoding fails. Lengths 4 to 33 leave no row; from 34 on the first entry is complete and
        // kept.
        EXPECT_FALSE(decoded) << length;
        EXPECT_EQ(length < firstEnd ? 0u : 1u, entries()) << "no own row after a cut, at " << length;
    }
    SerBuffer buffer;
    buffer.m_vecData = whole;
    EXPECT_TRUE(ladder()->sc_pvp_get_list(&buffer));
    // Only the complete body gets the own row, after its two entries.
    EXPECT_EQ(3u, entries());
}

TEST_F(LadderManager, TheListComesFromTheServer)
{
    // The answer is registered before the request goes out, so it is ready whenever the request
    // arrives.
    server.answer(QD_DataPVPManager::kListRequest, QD_DataPVPManager::kListReply,
                  listBody(16, {entryAt(9), entryAt(14)}));
    ladder()->cs_pvp_get_list();
    // The bound turns a reply that does not arrive into a failed assertion below instead of an
    // endless loop.
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
    // Each turn gives the server up to 10 ms and then runs one frame, until the list has rows.
    while (entries() == 0 && std::chrono::steady_clock::now() < deadline) {
        server.waitForFrames(1, std::chrono::milliseconds(10));
        frame();
    }
    ASSERT_EQ(3u, entries());
    // For own rank 16 the border lies at 11: rank 9 is closed and rank 14 open.
    EXPECT_FALSE(entry(0)->getCanFight());
    EXPECT_TRUE(entry(1)->getCanFight());
}

TEST_F(LadderManager, AChallengeSendsTheTargetAfterTheWaitingIndicator)
{
    ladder()->cs_pvp_fight(1015, 15);
    EXPECT_TRUE(waiting());
    const auto bodies = sentBodies(QD_DataPVPManager::kFightRequest);
    ASSERT_EQ(1u, bodies.size());
    // The request body is the target's role id in 32 bits followed by its rank in 16 bits, with
    // nothing after them.
    EXPECT_EQ(Body().u32(1015).u16(15).bytes, bodies[0]);
}

// setTarget() copies field by field into one lasting object, so pointers obtained from getTarget()
// stay valid and see the new opponent.
TEST_F(LadderManager, TheTargetCopiesAllButHeadAndChallengeFlag)
{
    QD_DataPVPRank* target = ladder()->getTarget();
    // Head and flag get values that differ from the source's 7 and false, so copying either would
    // show.
    target->setHead(99);
    target->setCanFight(true);
    auto* from = QD_DataPVPRank::create();
    from->setRoleFightPower(5555);
    from->setIsMale(1);
    from->setRoleID(808);
    from->setRoleLevel(17);
    from->m_sRoleName = "Tarn";
    // The largest 16-bit rank must survive the copy unchanged.
    from->setRoleRank(65535);
    from->setRoleTitle(4);
    from->setHead(7);
    from->setCanFight(false);
    ladder()->setTarget(from);
    EXPECT_EQ(target, ladder()->getTarget()) << "overwritten in place";
    EXPECT_EQ(5555u, target->getRoleFightPower());
    EXPECT_EQ(1, target->getIsMale());
    EXPECT_EQ(808u, target->getRoleID());
    EXPECT_EQ(17, target->getRoleLevel());
    EXPECT_EQ("Tarn", target->m_sRoleName);
    EXPECT_EQ(65535, target->getRoleRank());
    EXPECT_EQ(4, target->getRoleTitle());
    EXPECT_EQ(99u, target->getHead());
    EXPECT_TRUE(target->getCanFight());
}

// Follows a won fight from the list to the battle scene: choose a target, send the challenge, take
// the reply, and let a frame bring up the pushed scene.
TEST_F(LadderManager, AWonFightPushesAKindTwoBattleWithBothPlatesAndTakesTheRank)
{
    deliver(ladder(), QD_DataPVPManager::kListReply, listBody(20, {entryAt(15)}));
    // The target must be set before the reply comes, since the battle takes the opponent's name,
    // level and result target from it.
    ladder()->setTarget(entry(0));
    ladder()->cs_pvp_fight(entry(0)->getRoleID(), 15);
    deliver(ladder(), QD_DataPVPManager::kFightReply, fightReply(1, 15));
    EXPECT_FALSE(waiting()) << "the reply removes the indicator";
    // A pushed scene becomes the running one only on the next frame, so battle() is asked after
    // it.
    frame();
    QD_SceneGame* layer = battle();
    ASSERT_NE(nullptr, layer);
    EXPECT_EQ(2u, layer->getFight()->kind);
    p_result_ranking* result = layer->getResultRanking();
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(1, result->win);
    // The result keeps rank 20 although the manager already holds 15; the old rank has to be saved
    // before the new one is stored.
    EXPECT_EQ(20, result->oldRank);
    EXPECT_EQ(15, result->newRank);
    EXPECT_EQ(0, result->reputation);
    // The result points at the manager's own target object. A later setTarget() would therefore
    // change the opponent this result shows.
    EXPECT_EQ(ladder()->getTarget(), result->target);
    EXPECT_EQ(15, ladder()->getRoleRank());
    // The opponent stands on the attack side and the player on the defence side, even though the
    // player made the challenge.
    EXPECT_STREQ("Rival15", layer->getAttackName());
    EXPECT_STREQ("Myra", layer->getDefenceName());
    ASSERT_NE(nullptr, layer->getOtherRoleLevelLabel());
    EXPECT_STREQ("30", layer->getOtherRoleLevelLabel()->getString());
    EXPECT_TRUE(layer->getOtherRoleLevelLabel()->isVisible());
    ASSERT_NE(nullptr, layer->getRoleLevelLabel());
    EXPECT_STREQ("31", layer->getRoleLevelLabel()->getString());
}

TEST_F(LadderManager, AnOpponentOfLevelZeroHasNoLevelOnItsPlate)
{
    Entry levelless = entryAt(15);
    levelless.level = 0;
    deliver(ladder(), QD_DataPVPManager::kListReply, listBody(20, {levelless}));
    ladder()->setTarget(entry(0));
    ladder()->cs_pvp_fight(entry(0)->getRoleID(), 15);
    deliver(ladder(), QD_DataPVPManager::kFightReply, fightReply(1, 15));
    frame();
    QD_SceneGame* layer = battle();
    ASSERT_NE(nullptr, layer);
    ASSERT_NE(nullptr, layer->getOtherRoleLevelLabel());
    // The label still exists and is merely hidden, so code may use it without a null check for
    // this case.
    EXPECT_FALSE(layer->getOtherRoleLevelLabel()->isVisible());
    EXPECT_TRUE(layer->getRoleLevelLabel()->isVisible()) << "the player's own level stays";
}

TEST_F(LadderManager, ALostFightKeepsTheRankAndAFlagOfZeroStartsNothing)
{
    deliver(ladder(), QD_DataPVPManager::kListReply, listBody(20, {entryAt(15)}));
    ladder()->setTarget(entry(0));
    deliver(ladder(), QD_DataPVPManager::kFightReply, fightReply(0, 15));
    frame();
    ASSERT_NE(nullptr, battle());
    EXPECT_EQ(0, battle()->getResultRanking()->win);
    // After a loss the result's new rank is 0 and the manager stays at 20; the 0 must not be taken
    // for a rank.
    EXPECT_EQ(0, battle()->getResultRanking()->newRank);
    EXPECT_EQ(20, ladder()->getRoleRank());
    // The battle is left first, so that the second half starts from the home scene and a new push
    // would be noticed.
    director()->popScene();
    ASSERT_TRUE(backHome());

    // The request puts up the waiting indicator, which the reply must remove even when no battle
    // follows.
    ladder()->cs_pvp_fight(1015, 15);
    ASSERT_TRUE(waiting());
    // The first byte, 1, announces a fight, and the zero after it is the flag that there is none
    // to show. Neither a scene nor a box may appear.
    deliver(ladder(), QD_DataPVPManager::kFightReply, Body().u8(1).u16(0).bytes);
    EXPECT_FALSE(waiting());
    frame();
    EXPECT_EQ(scene, running());
    EXPECT_EQ(std::make_pair(std::string(), std::string()), boxTexts());
}

// The rank and the battle may depend only on a completely decoded reply. Even a body short by its
// last byte leaves the player at rank 20 in the home scene.
TEST_F(LadderManager, AFightReplyCutAnywhereStartsNoBattleAndKeepsTheRank)
{
    deliver(ladder(), QD_DataPVPManager::kListReply, listBody(20, {entryAt(15)}));
    const ByteVector whole = fightReply(1, 15);
    for (size_t length = 0; length < whole.size(); ++length) {
        deliver(ladder(), QD_DataPVPManager::kFightReply, ByteVector(whole.begin(), whole.begin() + length));
        // Without a frame a wrongly pushed scene would still be pending and the check would pass
        // unnoticed.
        frame();
        EXPECT_EQ(scene, running()) << length;
        EXPECT_EQ(20, ladder()->getRoleRank()) << length;
    }
}

TEST_F(LadderManager, ARankChangedSinceTheListIsToldInABox)
{
    // A first byte of 2 needs no further data: the box text is fixed.
    deliver(ladder(), QD_DataPVPManager::kFightReply, Body().u8(2).bytes);
    EXPECT_EQ(std::make_pair(std::string(""), std::string("发起决斗失败，对方训练师的排位已经变化，请重新选择。")),
              boxTexts());
    // Unknown results show nothing.
    QD_Message::sharedQD_Message()->removeALLMessage();
    deliver(ladder(), QD_DataPVPManager::kFightReply, Body().u8(9).bytes);
    EXPECT_EQ(std::make_pair(std::string(), std::string()), boxTexts());
}

// Result byte 3 leads first to the refill offer and then to the purchase box. Beyond the day's
// limit the VIP level decides between a toast and a charge box.
TEST_F(LadderManager, NoChallengesLeftOffersARefillThenAPurchaseByTheDaysLimit)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(nullptr, main);
    QD_RoleData* role = QD_RoleData::getInstance();
    role->setGold(100000);

    // VIP 8 buys five times a day; four are bought.
    role->setVipLevel(8);
    // Four purchases out of five make the next one the fifth, which is the number the text must
    // show.
    role->setPvpBuyTimes(4);
    role->setPvpRecoveryTimes(5);
    // Kind 3 selects the ladder in the buy limit, the price and the refill offer alike.
    const int limit = role->getNowBuyLimit(3);
    ASSERT_EQ(5, limit);
    deliver(ladder(), QD_DataPVPManager::kFightReply, Body().u8(3).bytes);
    char expected[512];
    // The numbers in order: price, challenges per purchase (5), this purchase's place in the day
    // (4 + 1 = 5) and the daily limit (5).
    std::snprintf(expected, sizeof expected,
                  "训练师，您是否需要花费 %d 钻石，购买 %d 次精灵榜次数?\n这是今日的第%d次购买，当前VIP等级每日购买的次数上限是%d次",
                  role->getNeedGoldByTime(3), 5, 5, 5);
    EXPECT_EQ(std::make_pair(std::string("购买精灵榜次数"), std::string(expected)), boxTexts());
    auto* box = dynamic_cast<QD_MessageBox2*>(running()->getChildByTag(popup::kBoxTag));
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(role, box->getTarget()) << "确定 buys on the role record";

    // The refill offer was asked first, for kind 3; with no feature window
    // in the main scene's slot (as inside the PVP hub), over the main scene.
    const JN_RechargeSystem* refill = JN_RechargeSystem::getInstance();
    ASSERT_EQ(1u, refill->getAskedKinds().size());
    EXPECT_EQ(3, refill->getAskedKinds()[0]);
    ASSERT_EQ(1u, refill->getAskedHosts().size());
    EXPECT_NE(nullptr, refill->getAskedHosts()[0]) << "never asked over nothing";

    // None left: at VIP 16 only a toast, at VIP 15 the charge box.
    QD_Message::sharedQD_Message()->removeALLMessage();
    role->setVipLevel(16);
    // The limit depends on the VIP level, so the level is set first. Purchases equal to the limit
    // leave none for today.
    role->setPvpBuyTimes(static_cast<uint16_t>(role->getNowBuyLimit(3)));
    QD_DataPVPManager::showPurchasePrompt();
    EXPECT_EQ("今日的精灵榜次数已经达到上限", toastText());
    EXPECT_EQ(std::make_pair(std::string(), std::string()), boxTexts());
    // A new level has its own limit, so the purchases are set again to reach it.
    role->setVipLevel(15);
    role->setPvpBuyTimes(static_cast<uint16_t>(role->getNowBuyLimit(3)));
    QD_DataPVPManager::showPurchasePrompt();
    EXPECT_EQ("购买次数达到上限", boxTexts().first);
}

}  // namespace
