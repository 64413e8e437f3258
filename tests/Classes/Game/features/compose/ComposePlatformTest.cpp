// The compose tables: slots, predicted product, the auto input search, the
// compose request and the replies with their animation.

#include <gtest/gtest.h>

#include <vector>

#include "CCBDocument.h"
#include "CCBJson.h"
#include "ComposeFixture.h"
#include "ui/widgets/JN_LayerRewardMoreCard.h"
#include "features/player/QD_LayerGerDetail.h"
#include "features/compose/ComposeUint.h"
#include "sprite_nodes/CCSprite.h"
#include "ui/frame/NSGameHelperUi.h"
#include "features/compose/JN_LayerComposePlatform.h"
#include "features/compose/JN_LayerComposeRule.h"
#include "features/compose/JN_LayerSelectMaterial.h"
#include "features/compose/JN_RandomComposePlatformEx.h"
#include "features/bag/QD_LayerListOther.h"

namespace {

using composetest::Bytes;
using composetest::ComposeTest;
using composetest::deliver;

// Drives the formula and random compose tables through their click handlers and through hand-built
// server messages. A table fills its slots from the player's generals and items, sends request
// 13201, and gets back a result code in 13202 or the products in 13203 (generals) and 13204
// (equipment). Products lock the table until the effect ends, so tests pump frames until isBusy()
// clears before they look for the cards. Player data has to be set before the table is created, as
// a formula table fills itself at creation, and connect() comes before a press whose request is
// checked.
class ComposePlatform : public ComposeTest {
protected:
    JN_LayerComposePlatform* random(int kind)
    {
        // Formula id 0 asks for a random table. A null result is passed on so that the caller can
        // assert on it, and otherwise the scene owns the table.
        JN_LayerComposePlatform* platform = JN_LayerComposePlatform::create(0, kind);
        if (platform) scene->addChild(platform);
        return platform;
    }
    static std::string label(JN_LayerComposePlatform* platform, const char* member)
    {
        return text(platform->getLabel(member));
    }
    static std::vector<uint64_t> inputs(JN_LayerComposePlatform* platform)
    {
        std::vector<uint64_t> out;
        // Reads all the slots whatever the table's size, so a formula of three materials gives two
        // trailing zeros.
        for (int i = 0; i < JN_LayerComposePlatform::kSlots; ++i) out.push_back(platform->getSlot(i).uid);
        return out;
    }
    /// Generals of `type` with uids from `firstUid`.
    static std::vector<Ger> generals(uint64_t firstUid, uint16_t type, int count, uint16_t rank = 0)
    {
        std::vector<Ger> out;
        // For example, generals(10, 51, 4) gives uids 10 to 13, all of type 51 and level 1.
        for (int i = 0; i < count; ++i) out.push_back({firstUid + i, type, rank, 1});
        return out;
    }
    /// Presses compose and checks the one 13201 sent: a random general compose
    /// of the five uids from `firstUid`, in slot order.
    void expectRandomGeneralsSent(JN_LayerComposePlatform* platform, uint64_t firstUid)
    {
        connect();
        platform->onComposeClicked(nullptr, 0);
        auto sent = requests(13201);
        // A failed assertion here returns from this helper only; the calling test carries on.
        ASSERT_EQ(1u, sent.size());
        Bytes expected;
        // The body is mode 2 for random, formula id 0, kind 1, a count of five and then the uids
        // as 64-bit numbers. A formula compose uses mode 1 and its own id.
        expected.u8(2).u16(0).u8(1).u16(5);
        for (uint64_t uid = firstUid; uid < firstUid + 5; ++uid) expected.u64(uid);
        EXPECT_EQ(expected.data, sent[0].body);
    }
    static void ownAll(std::vector<std::vector<Ger>> groups)
    {
        std::vector<Ger> every;
        // The groups are joined first because own() replaces the whole list, so one call per group
        // would leave just the last.
        for (auto& group : groups) every.insert(every.end(), group.begin(), group.end());
        own(every);
    }
};

TEST_F(ComposePlatform, AFilledSlotShowsItsIconInItsOwnColourAfterTheSlotsWereShownEmpty)
{
    // The colour is state shared by all units, so it is reset here and again at the end to keep
    // this test independent of the others' order.
    ComposeUint::resetSharedColourForTests();
    const auto rgb = [](engine::CCSprite* icon) {
        const engine::ccColor3B c = icon->getColor();
        return std::vector<int>{c.r, c.g, c.b};
    };
    const std::vector<int> grey{68, 68, 68};
    ComposeUint empty;
    empty.icon = engine::CCSprite::create();
    // create() returns an autoreleased sprite, and this reference keeps it for the unit until
    // releaseAll().
    empty.icon->retain();
    ComposeUint filled;
    filled.icon = engine::CCSprite::create();
    filled.icon->retain();
    // The table first shows every slot empty, then fills one.
    empty.setActivated(false);
    filled.setActivated(false);
    EXPECT_EQ(rgb(empty.icon), grey);
    filled.setActivated(true);
    EXPECT_EQ(rgb(filled.icon), (std::vector<int>{255, 255, 255}));
    // Looking at the first unit again after the second was activated catches a change of colour
    // that leaks from one unit to another.
    EXPECT_EQ(rgb(empty.icon), grey) << "the empty slot stays grey";
    empty.releaseAll();
    filled.releaseAll();
    ComposeUint::resetSharedColourForTests();
}

TEST_F(ComposePlatform, CreationRefusesFewMaterialsAndForeignKinds)
{
    EXPECT_EQ(nullptr, JN_LayerComposePlatform::create(3703, 1)) << "one material";
    EXPECT_EQ(nullptr, JN_LayerComposePlatform::create(3704, 1)) << "kind 3";
    EXPECT_EQ(nullptr, JN_LayerComposePlatform::create(0, 3));
    EXPECT_EQ(nullptr, JN_RandomComposePlatformEx::create(3));
    // Kind 3 is refused for a random table just above, yet it does no harm here: the formula's own
    // type 1 takes its place.
    JN_LayerComposePlatform* formula = shown(JN_LayerComposePlatform::create(3701, 3));
    ASSERT_NE(nullptr, formula);
    EXPECT_EQ(1, formula->getPlatformType()) << "three materials: gui_main_compose3";
    EXPECT_EQ(1, formula->getType()) << "the kind comes from the formula";
    EXPECT_EQ(4, random(2)->getPlatformType());
}

TEST_F(ComposePlatform, ARandomTableShowsTheNextStarAndTheCostOnceAMaterialIsIn)
{
    // These items are of star 3, so the table promises star 4 and charges the 2000 listed for
    // equipment of star 3 in the random costs.
    bag({{11, 1001}, {12, 1001}});
    JN_LayerComposePlatform* platform = random(2);
    ASSERT_NE(nullptr, platform);
    EXPECT_EQ("0", label(platform, "target_item_cost"));
    EXPECT_FALSE(visible(platform->getLabel("ttf_target_star")));
    EXPECT_FALSE(visible(platform->getLabel("ttf_target_name")));
    // Called directly, as a picker would after a pick. One material is enough for star and cost to
    // appear, while the product stays "+?".
    platform->onNodeSelected(11, 2);
    EXPECT_EQ("4星", label(platform, "ttf_target_star"));
    EXPECT_TRUE(visible(platform->getLabel("ttf_target_star")));
    EXPECT_EQ("2000", label(platform, "target_item_cost"));
    EXPECT_EQ("装备+?", label(platform, "ttf_target_name"));
}

TEST_F(ComposePlatform, AFormulaTablePrefillsItsMaterialsAndPredictsTheRank)
{
    // 3701 needs kind 10 twice and kind 12; 5 stands in the line-up.
    own({{1, 10, 7, 5}, {2, 10, 3, 2}, {3, 12, 5, 1}, {5, 10, 0, 1}});
    lineUp({{5, 1, {}}});
    JN_LayerComposePlatform* platform = JN_LayerComposePlatform::create(3701, 3);
    ASSERT_NE(nullptr, platform);
    scene->addChild(platform);
    EXPECT_EQ((std::vector<uint64_t>{2, 1, 3, 0, 0}), inputs(platform)) << "lowest level first, one copy per slot";
    // The ranks add up to 15 and are divided by 5, although the formula has three materials, which
    // gives rank 3.
    EXPECT_EQ("渊灵+3", label(platform, "ttf_target_name")) << "(7 + 3 + 5) / 5";
    EXPECT_EQ("5星", label(platform, "ttf_target_star"));
    EXPECT_EQ("1", label(platform, "target_item_level"));
    EXPECT_EQ("5000", label(platform, "target_item_cost"));
    // The product shows its own picture in its own quality frame, not a
    // grey, empty slot.
    const ComposeUint& product = platform->getProductSlot();
    ASSERT_NE(nullptr, product.icon);
    EXPECT_TRUE(visible(product.icon));
    const engine::ccColor3B colour = product.icon->getColor();
    EXPECT_FALSE(colour.r == 68 && colour.g == 68 && colour.b == 68) << "not tinted grey";
    engine::CCSprite* fiveStars = engine::CCSprite::create();
    // The reference sprite gets its frame from the shared helper for five stars. Texture and
    // rectangle are both compared, since different frames can lie on one texture.
    NSGameHelper::setHeadFrame(fiveStars, 5, 0, 0);
    ASSERT_NE(nullptr, product.frame);
    EXPECT_TRUE(fiveStars->getTexture() == product.frame->getTexture() &&
                fiveStars->getTextureRect().equals(product.frame->getTextureRect()))
        << "the frame of a five-star general";

    connect();
    platform->onComposeClicked(nullptr, 0);
    auto sent = requests(13201);
    ASSERT_EQ(1u, sent.size());
    Bytes expected;
    // Mode 1, formula 3701, kind 1 and a count of three, then the uids in slot order. The two
    // unused slots are neither counted nor sent.
    expected.u8(1).u16(3701).u8(1).u16(3).u64(2).u64(1).u64(3);
    EXPECT_EQ(expected.data, sent[0].body);
}

TEST_F(ComposePlatform, AfterAFormulaComposeTheTableNamesWhatWasMadeUntilItIsFilledAgain)
{
    own({{1, 10, 7, 5}, {2, 10, 3, 2}, {3, 12, 5, 1}});
    JN_LayerComposePlatform* platform = JN_LayerComposePlatform::create(3701, 3);
    ASSERT_NE(nullptr, platform);
    scene->addChild(platform);
    EXPECT_EQ("渊灵+3", label(platform, "ttf_target_name")) << "(7 + 3 + 5) / 5";
    // The server takes the materials and makes a rank-4 渊灵.
    own({});
    // One product of type 20, whose last byte is the rank, 4. It differs from the predicted 3 on
    // purpose, so the label can only be right if it comes from the reply.
    deliver(platform, 13203, Bytes().u16(1).u16(20).u8(1).u8(4));
    ASSERT_TRUE(pumpUntil([&] { return first<JN_LayerRewardMoreCard>(platform) != nullptr; }));
    EXPECT_EQ((std::vector<uint64_t>{0, 0, 0, 0, 0}), inputs(platform)) << "no materials left";
    // With empty slots the prediction alone would give "+?". The name of what was made stays until
    // the reset below.
    EXPECT_EQ("渊灵+4", label(platform, "ttf_target_name")) << "the product made, not an unknown rank";
    // Emptying the table again leaves the next product's rank open.
    platform->onResetClicked(nullptr, 0);
    EXPECT_EQ("渊灵+?", label(platform, "ttf_target_name"));
}

TEST_F(ComposePlatform, OneCopyOfADoubleMaterialLeavesTheSecondSlotEmpty)
{
    own({{1, 10, 0, 5}, {3, 12, 0, 1}});
    JN_LayerComposePlatform* platform = JN_LayerComposePlatform::create(3701, 3);
    ASSERT_NE(nullptr, platform);
    scene->addChild(platform);
    // Slots keep the order of the formula, so the single copy of type 10 takes slot 0, slot 1
    // stays at uid 0 and type 12 still goes to slot 2.
    EXPECT_EQ((std::vector<uint64_t>{1, 0, 3, 0, 0}), inputs(platform));
    EXPECT_EQ(10, platform->getSlot(1).templateId) << "the empty slot shows what it asks for";
    EXPECT_FALSE(visible(platform->getSlot(1).icon));
    EXPECT_EQ("渊灵+?", label(platform, "ttf_target_name"));
    connect();
    platform->onComposeClicked(nullptr, 0);
    EXPECT_EQ("合成材料不足，请放入足够的合成材料", toastText());
    // Lets a frame pass before counting, so a request sent late would be noticed too.
    frame();
    EXPECT_EQ(0u, requestCount(13201));
}

TEST_F(ComposePlatform, TheFormulaPickerListsTheSlotsMaterialWithItsTitle)
{
    bag({{11, 1001}, {12, 1001, 0, 3}, {13, 1002}});
    JN_LayerComposePlatform* platform = JN_LayerComposePlatform::create(3702, 3);
    ASSERT_NE(nullptr, platform);
    scene->addChild(platform);
    // Slot 2 asks for item 1002, the third material of formula 3702. The two 1001 do not belong in
    // its list.
    platform->goSelectItem(2);
    JN_LayerSelectMaterial* picker = first<JN_LayerSelectMaterial>(platform);
    ASSERT_NE(nullptr, picker);
    EXPECT_EQ("请选择要放入的道具材料", text(picker->getTitle()));
    EXPECT_EQ(13u, picker->getSelectedUid());
    EXPECT_TRUE(picker->getCandidates().empty()) << "the only 1002 is in its slot";
    EXPECT_EQ(platform, picker->getDelegate());
}

TEST_F(ComposePlatform, AutoInputFillsTheLowestStarWithFive)
{
    struct Case {
        const char* what;
        std::vector<std::vector<Ger>> owned;
        int presses;
        std::vector<uint64_t> filled;
        const char* toast;
    };
    // Kinds: 51 star 1, 52 star 2, 12 star 3, 10 and 11 star 4.
    const Case cases[] = {
        {"an empty table takes the lowest star with five",
         {generals(10, 51, 4), generals(20, 12, 6)}, 1, {20, 21, 22, 23, 24}, ""},
        {"a complete table moves on to the next star with five",
         {generals(20, 12, 5), generals(30, 10, 5)}, 2, {30, 31, 32, 33, 34}, ""},
        {"with no other star it comes back and says so",
         {generals(20, 12, 5)}, 2, {20, 21, 22, 23, 24}, "其他星级材料不足"},
        {"at most four of every star", {generals(10, 51, 4), generals(20, 12, 4)}, 1, {0, 0, 0, 0, 0}, "材料不足"},
    };
    // Popups are cleared at the start and the table is removed at the end of every round, so toast
    // and slots belong to the case at hand.
    for (const Case& c : cases) {
        clearPopups();
        ownAll(c.owned);
        JN_LayerComposePlatform* platform = random(1);
        ASSERT_NE(nullptr, platform);
        for (int i = 0; i < c.presses; ++i) platform->onAutoInputClicked(nullptr);
        EXPECT_EQ(c.filled, inputs(platform)) << c.what;
        EXPECT_EQ(c.toast, toastText()) << c.what;
        platform->removeFromParentAndCleanup(true);
    }
}

TEST_F(ComposePlatform, APartTableThatCannotBeCompletedIsEmptiedWithItsStar)
{
    // Once uid 20 is in, the table needs four more of star 3 and just two are left. It is emptied,
    // toasts the shortage and searches on past the higher stars round to star 1, which has five.
    ownAll({generals(20, 12, 3), generals(10, 51, 5)});
    JN_LayerComposePlatform* platform = random(1);
    ASSERT_NE(nullptr, platform);
    platform->onNodeSelected(20, 1);
    platform->onAutoInputClicked(nullptr);
    EXPECT_EQ("3星材料不足", toastText());
    EXPECT_EQ((std::vector<uint64_t>{10, 11, 12, 13, 14}), inputs(platform)) << "the search went on round the stars";
}

TEST_F(ComposePlatform, ARandomComposeSendsTheFiveInSlotOrder)
{
    ownAll({generals(40, 51, 5)});
    JN_LayerComposePlatform* platform = random(1);
    platform->onAutoInputClicked(nullptr);
    expectRandomGeneralsSent(platform, 40);
}

TEST_F(ComposePlatform, AResultCodeToastsAndKeepsTheInputs)
{
    ownAll({generals(40, 51, 5)});
    JN_LayerComposePlatform* platform = random(1);
    platform->onAutoInputClicked(nullptr);
    // Kept to compare against after every code, since a failed compose must not cost the player
    // the chosen materials.
    const std::vector<uint64_t> before = inputs(platform);
    struct Case {
        std::vector<uint8_t> body;
        // Codes 5 and 10 have a text. Code 11 and an empty body show nothing, and none of the four
        // may change the slots or lock the table.
        const char* toast;
    } cases[] = {{{5}, "合成失败，金币不足"}, {{10}, "合成失败，炼金工厂守护神不能参与合成"}, {{11}, ""}, {{}, ""}};
    for (const Case& c : cases) {
        clearPopups();
        Bytes body;
        body.raw(c.body);
        deliver(platform, 13202, body);
        EXPECT_EQ(c.toast, toastText());
        EXPECT_EQ(before, inputs(platform));
        EXPECT_FALSE(platform->isBusy());
    }
}

TEST_F(ComposePlatform, ProductsPlayTheAnimationThenShowTheCardsAndEmptyTheTable)
{
    ownAll({generals(40, 51, 5)});
    JN_LayerComposePlatform* platform = random(1);
    platform->onAutoInputClicked(nullptr);
    Bytes products;
    // Two products: type 12 with rank 3 and type 10 with rank 0. The count at the front has to
    // match the entries that follow.
    products.u16(2).u16(12).u8(1).u8(3).u16(10).u8(2).u8(0);
    deliver(platform, 13203, products);
    EXPECT_TRUE(platform->isBusy());
    EXPECT_TRUE(visible(platform->getEffect()));
    ASSERT_EQ(2u, platform->getResults()->count());
    ASSERT_FALSE(audio.effects.empty());
    EXPECT_EQ("sounds/compose.wav", audio.effects.back());
    // Every button waits while the animation runs.
    platform->onResetClicked(nullptr, 0);
    platform->onAutoInputClicked(nullptr);
    EXPECT_EQ(40u, platform->getSlot(0).uid);
    ASSERT_TRUE(pumpUntil([&] { return !platform->isBusy(); }));
    EXPECT_FALSE(visible(platform->getEffect()));
    JN_LayerRewardMoreCard* cards = first<JN_LayerRewardMoreCard>(platform);
    ASSERT_NE(nullptr, cards);
    // The slots empty even though the fixture still owns the generals, as a random table does not
    // fill itself again.
    EXPECT_EQ((std::vector<uint64_t>{0, 0, 0, 0, 0}), inputs(platform));
    EXPECT_EQ("0", label(platform, "target_item_cost"));
}

TEST_F(ComposePlatform, TheSuccessToastHasFadedWhenTheProductCardsShow)
{
    // The server tells the success (13202 code 0) just before the products:
    // the compose effect outlasts the toast, so the cards show on their own.
    ownAll({generals(40, 51, 5)});
    JN_LayerComposePlatform* platform = random(1);
    platform->onAutoInputClicked(nullptr);
    // Code 0 brings the success toast, which is checked at once so that its absence later means it
    // has faded and not that it never came.
    deliver(platform, 13202, Bytes().u8(0));
    EXPECT_EQ("合成成功", toastText());
    deliver(platform, 13203, Bytes().u16(1).u16(12).u8(1).u8(3));
    ASSERT_TRUE(pumpUntil([&] { return first<JN_LayerRewardMoreCard>(platform) != nullptr; }));
    EXPECT_EQ("", toastText());
}

TEST_F(ComposePlatform, AFormulaComposedFromTheBagsFormulaPageHandsItsCardsToThePage)
{
    QD_LayerListOther* page = QD_LayerListOther::create();
    ASSERT_NE(nullptr, page);
    scene->addChild(page);
    JN_LayerComposePlatform* platform = JN_LayerComposePlatform::create(3701, 3);
    ASSERT_NE(nullptr, platform);
    // Pushed through the page instead of added to the scene. This makes the table the page's sub
    // layer, the place the cards take over when the effect ends.
    page->pushLayer(platform, false);
    platform->retain();  // it leaves the scene when the page takes its cards
    deliver(platform, 13203, Bytes().u16(1).u16(20).u8(1).u8(0));
    ASSERT_TRUE(pumpUntil([&] { return !platform->isBusy(); }));
    auto* cards = dynamic_cast<JN_LayerRewardMoreCard*>(page->getSubLayer());
    ASSERT_NE(nullptr, cards) << "the cards take the platform's place on the page";
    EXPECT_EQ(page, cards->getParent());
    EXPECT_EQ(nullptr, platform->getParent());
    EXPECT_EQ(nullptr, first<JN_LayerRewardMoreCard>(platform));
    platform->release();
}

TEST_F(ComposePlatform, EquipmentProductsNameTheTableEquipmentAndAShortReplyStillEnds)
{
    JN_LayerComposePlatform* platform = random(2);
    Bytes cut;
    // The count claims 65535 products, but the body holds one, and that one lacks its last byte.
    // Reading has to stop at the end of the data and drop the partial entry instead of trusting
    // the count.
    cut.u16(65535).u16(1003).u16(0).u8(1);
    deliver(platform, 13204, cut);
    EXPECT_EQ("装备", label(platform, "ttf_target_name"));
    EXPECT_EQ("", label(platform, "ttf_target_star"));
    EXPECT_EQ(0u, platform->getResults()->count()) << "a product cut short is dropped";
    // Even with no product the effect runs out and unlocks the table, and no empty card window
    // opens.
    ASSERT_TRUE(pumpUntil([&] { return !platform->isBusy(); }));
    EXPECT_EQ(nullptr, first<JN_LayerRewardMoreCard>(platform));
}

TEST_F(ComposePlatform, TheRulesOpenOverTheTable)
{
    JN_LayerComposePlatform* platform = random(1);
    platform->onRuleClicked(nullptr, 0);
    EXPECT_NE(nullptr, first<JN_LayerComposeRule>(platform));
    EXPECT_NE(nullptr, shown(JN_LayerComposeRule::create(1)));
}

TEST_F(ComposePlatform, TheProductOpensTheDetailOfThePredictedFormOrSaysARandomOneIsNotKnownYet)
{
    // The ranks add up to 57, and 57 / 5 rounds down to 11. That is past 10, where the second form
    // begins, so the detail carries the second form's name.
    own({{1, 10, 19, 5}, {2, 10, 19, 2}, {3, 12, 19, 1}});
    JN_LayerComposePlatform* platform = shown(JN_LayerComposePlatform::create(3701, 3));
    ASSERT_NE(nullptr, platform);
    platform->onProductClicked(nullptr);
    QD_LayerGerDetail* detail = first<QD_LayerGerDetail>(scene);
    ASSERT_NE(nullptr, detail);
    EXPECT_EQ(4, detail->getZOrder());
    EXPECT_EQ("玄渊灵", text(detail->getNameLabel())) << "rank (19 x 3) / 5 = 11: the second form";
    random(1)->onProductClicked(nullptr);
    // Counted over the whole scene, where the detail of the formula table is still open: one means
    // that the random table added none.
    EXPECT_EQ(1u, all<QD_LayerGerDetail>(scene).size()) << "a random table has no product detail";
    EXPECT_EQ(JN_LayerComposePlatform::kRandomProductText, toastText()) << "and says so";
}

TEST_F(ComposePlatform, AMaterialGoneSinceTheFillIsStillSentAsTheSlotShowsIt)
{
    ownAll({generals(40, 51, 5)});
    JN_LayerComposePlatform* platform = random(1);
    platform->onAutoInputClicked(nullptr);
    Bytes gone;
    // Message 10430 removes generals: a count, then the uids. Uid 42 is the third of 40 to 44 and
    // so sits in slot 2.
    gone.u16(1).u64(42);
    deliver(QD_GerManager::getInstance(), 10430, gone);
    // Refreshes the window after the loss. It does not check the slots against the owned generals,
    // so the request still carries 42 and the answer is left to the server.
    platform->onResetWnd();
    EXPECT_EQ(42u, platform->getSlot(2).uid) << "the slot keeps it until emptied";
    expectRandomGeneralsSent(platform, 40);
}

TEST_F(ComposePlatform, APickerOverAGoneMaterialStillOpens)
{
    ownAll({generals(40, 51, 3)});
    JN_LayerComposePlatform* platform = random(1);
    platform->onNodeSelected(40, 1);
    Bytes gone;
    gone.u16(1).u64(40);
    // The general in slot 0 is gone before its picker opens, so its star can no longer be looked
    // up.
    deliver(QD_GerManager::getInstance(), 10430, gone);
    platform->goSelectItemRandom(0);
    JN_LayerSelectMaterial* picker = first<JN_LayerSelectMaterial>(platform);
    ASSERT_NE(nullptr, picker) << "the star of a gone input is 0: every free general";
    EXPECT_EQ(40u, picker->getSelectedUid());
    // Uids 41 and 42 are listed. The gone 40 is still the selected uid but is not offered as a
    // candidate.
    EXPECT_EQ(2u, picker->getCandidates().size());
}

TEST_F(ComposePlatform, ASubLayoutWithoutTheTimelineEndsTheAnimationOnTheNextFrame)
{
    // The random sub-layout with only its effect node and no timelines.
    const char* json = R"({ "root": { "class": "CCNode", "children": [
        { "class": "CCNode", "member": "eff" } ] } })";
    ccb::Document document;
    std::string error;
    ASSERT_TRUE(ccb::compileJson(json, document, &error)) << error;
    const std::vector<uint8_t> bytes = ccb::encode(document);
    // Written before the table is created, since the sub-layout is loaded during creation. With no
    // timeline in it, nothing would ever report the end of the animation.
    writable.write("Res/ccbfiles/gui_main_compose5_1.ccbi", std::string(bytes.begin(), bytes.end()));
    JN_LayerComposePlatform* platform = random(1);
    ASSERT_NE(nullptr, platform);
    Bytes products;
    products.u16(1).u16(12).u8(1).u8(0);
    deliver(platform, 13203, products);
    // The table locks all the same when products arrive, so the end has to come from the table and
    // not from a timeline.
    EXPECT_TRUE(platform->isBusy());
    frame();
    frame();
    EXPECT_FALSE(platform->isBusy()) << "the table never stays locked";
    EXPECT_NE(nullptr, first<JN_LayerRewardMoreCard>(platform));
}

// Uses the same helpers on the random table that has its own auto pick button for each kind.
class ComposeRandomEx : public ComposePlatform {};

TEST_F(ComposeRandomEx, AutoPickButtonsRetitleThemselvesAndSwitchTheKind)
{
    ownAll({generals(20, 12, 5), generals(30, 10, 5)});
    bag({{11, 1001}, {12, 1001}, {13, 1001}, {14, 1001}, {15, 1001}});
    JN_RandomComposePlatformEx* platform = JN_RandomComposePlatformEx::create(1);
    ASSERT_NE(nullptr, platform);
    scene->addChild(platform);
    engine::extension::CCControlButton* gerButton = buttonTitled(platform, "自动放入精灵");
    engine::extension::CCControlButton* equipButton = buttonTitled(platform, "自动放入装备");
    ASSERT_NE(nullptr, gerButton);
    ASSERT_NE(nullptr, equipButton);
    // The handler retitles the button it is given, so the real button is passed and not a null
    // sender.
    platform->onGerAutopickClicked(gerButton, 0);
    EXPECT_EQ("自动放入精灵", title(gerButton)) << "an empty table leaves its title";
    EXPECT_EQ((std::vector<uint64_t>{20, 21, 22, 23, 24}), inputs(platform));
    // The table is complete now, so this press swaps the five of star 3 for the five of star 4,
    // and the title turns into the one for another batch.
    platform->onGerAutopickClicked(gerButton, 0);
    EXPECT_EQ("换一批精灵", title(gerButton));
    EXPECT_EQ((std::vector<uint64_t>{30, 31, 32, 33, 34}), inputs(platform));

    // Changing the kind takes the generals out, fills in the five items and gives the other button
    // its first title back.
    platform->onEquipAutopickClicked(equipButton, 0);
    EXPECT_EQ(2, platform->getType());
    EXPECT_EQ((std::vector<uint64_t>{11, 12, 13, 14, 15}), inputs(platform)) << "the generals were taken out first";
    EXPECT_EQ("自动放入精灵", title(gerButton));
    Bytes made;
    made.u16(1).u16(1002).u16(0).u8(1).u8(0);
    // All five items share one star, so there is no other batch to move to, yet the title still
    // changes because the table was complete.
    platform->onEquipAutopickClicked(equipButton, 0);
    EXPECT_EQ("换一批装备", title(equipButton));
    deliver(platform, 13204, made);
    // The title is back as soon as the products arrive, without waiting for the effect to end.
    EXPECT_EQ("自动放入装备", title(equipButton));
}

TEST_F(ComposeRandomEx, WithNothingToPutInItSaysSo)
{
    JN_RandomComposePlatformEx* platform = JN_RandomComposePlatformEx::create(1);
    scene->addChild(platform);
    // With no general and no equipment to offer, tapping an empty slot answers with a toast.
    platform->goSelectItemRandom(0);
    EXPECT_EQ("已经没有可放入的材料了", toastText());
}

}  // namespace
