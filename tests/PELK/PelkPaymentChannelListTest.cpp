// The recharge chooser's reading of the channel-list reply: success by the
// last result code, the kept texts, the channel entries and the filter by
// amount.

#include "ViewControllers/RechargeCenter/PelkPaymentChannelList.h"

#include <gtest/gtest.h>

#include <json/reader.h>

namespace {

// The reader's verdict is not checked here, so a literal passed in must be well-formed JSON for
// its expectation to mean anything.
Json::Value parse(const std::string& text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

// Reduces a list to its type numbers in list order, so one comparison covers both which entries
// remain and how they are ordered.
std::vector<int> typesOf(const PelkPaymentChannelList& list)
{
    std::vector<int> types;
    for (const PelkPaymentChannel& c : list.channels) types.push_back(c.type);
    return types;
}

TEST(PelkPaymentChannelList, TheLastResultCodeDecidesSuccess)
{
    // The codes 1,0 pass and 0,1 fail, because the last element counts. An empty array has no last
    // code, and a code given as text does not count as 0. A reply whose root is an array must be
    // refused without looking up a member in it.
    const std::pair<const char*, bool> cases[] = {
        {R"({"result":[0]})", true},      {R"({"result":[1,0]})", true},  {R"({"result":[0,1]})", false},
        {R"({"result":[-1]})", false},    {R"({"result":[]})", false},    {R"({"result":"0"})", false},
        {R"({"result":["0"]})", false},   {R"({})", false},               {R"([0])", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PelkPaymentChannelList::fromReply(parse(c.first)).ok, c.second) << c.first;
}

TEST(PelkPaymentChannelList, KeepsTheHelpTheHotLineAndTheEntriesInOrder)
{
    // Four of the eight entries survive: 4, 0, 9 and the final 1. Text "1", the fraction 2.5 and
    // the bare 7 drop out, while a missing or non-text description costs an entry nothing but its
    // text.
    const PelkPaymentChannelList list = PelkPaymentChannelList::fromReply(parse(
        R"({"result":[0],"payServerDesc":"<b>帮助</b>","tel":"400-1","paies":[
            {"type":4,"desc":"移动"},{"type":0,"desc":"支付宝"},{"type":9},{"desc":"no type"},{"type":"1"},
            {"type":2.5},7,{"type":1,"desc":{"x":1}}]})"));
    ASSERT_TRUE(list.ok);
    EXPECT_EQ(list.payServerDesc, "<b>帮助</b>");
    EXPECT_EQ(list.tel, "400-1");
    EXPECT_EQ(typesOf(list), (std::vector<int>{4, 0, 9, 1})) << "entries without an integer type are left out";
    EXPECT_EQ(list.channels[0].desc, "移动");
    EXPECT_EQ(list.channels[3].desc, "") << "a description that is not text";

    // Success hangs on the result alone: fields of the wrong shape turn empty and leave ok true.
    const PelkPaymentChannelList bare =
        PelkPaymentChannelList::fromReply(parse(R"({"result":[0],"paies":{"type":0},"tel":5})"));
    EXPECT_TRUE(bare.ok);
    EXPECT_TRUE(bare.channels.empty()) << "\"paies\" that is not a list";
    EXPECT_EQ(bare.tel, "");
    EXPECT_EQ(bare.payServerDesc, "");

    const PelkPaymentChannelList failed =
        PelkPaymentChannelList::fromReply(parse(R"({"result":[1],"paies":[{"type":0}],"tel":"400"})"));
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.channels.empty()) << "a failure keeps nothing";
}

TEST(PelkPaymentChannelList, TheAmountDropsCardsThatCannotPayItAndTheTextMessageAlwaysGoes)
{
    // Type 3 goes at 10 while type 4 stays; at 5, 40 and 1000 both go. Zero and negative amounts
    // keep both.
    const Json::Value reply = parse(
        R"({"result":[0],"paies":[{"type":0},{"type":1},{"type":2},{"type":3},{"type":4},{"type":5},{"type":8}]})");
    const std::pair<int, std::vector<int>> cases[] = {
        {0, {0, 1, 2, 3, 4, 8}},  {-5, {0, 1, 2, 3, 4, 8}}, {10, {0, 1, 2, 4, 8}}, {20, {0, 1, 2, 3, 4, 8}},
        {30, {0, 1, 2, 3, 4, 8}}, {40, {0, 1, 2, 8}},       {1000, {0, 1, 2, 8}}, {500, {0, 1, 2, 3, 4, 8}},
        {5, {0, 1, 2, 8}},        {100, {0, 1, 2, 3, 4, 8}},
    };
    for (const auto& c : cases) {
        // The filter changes the list in place, so a fresh one is built per amount; otherwise type
        // 3, removed at 10, would be missing at 20.
        PelkPaymentChannelList list = PelkPaymentChannelList::fromReply(reply);
        list.filterForAmount(c.first);
        EXPECT_EQ(typesOf(list), c.second) << "amount " << c.first;
    }

    // Two neighbouring entries of type 5 must both go, which catches a removal loop that skips the
    // element after an erased one.
    PelkPaymentChannelList onlyText =
        PelkPaymentChannelList::fromReply(parse(R"({"result":[0],"paies":[{"type":5},{"type":5}]})"));
    EXPECT_FALSE(onlyText.channels.empty()) << "the server offered channels";
    onlyText.filterForAmount(0);
    EXPECT_TRUE(onlyText.channels.empty());
}

TEST(PelkPaymentChannelList, EachTypeHasItsTitleAndIcon)
{
    // Types 6 and -1 give empty texts rather than an error. Type 5 keeps its title and icon
    // although the filter removes it.
    const std::tuple<int, const char*, const char*> cases[] = {
        {0, "支付宝", "pelk_recharge_s_zfb.png"},     {1, "银联卡", "pelk_recharge_s_yl.png"},
        {2, "财付通", "pelk_recharge_s_cft.png"},     {3, "联通充值卡", "pelk_recharge_s_lt.png"},
        {4, "移动充值卡", "pelk_recharge_s_yd.png"}, {5, "话费支付", "pelk_recharge_s_sjdx.png"},
        {6, "", ""},                                  {-1, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PelkPaymentChannelList::titleForType(std::get<0>(c)), std::get<1>(c)) << std::get<0>(c);
        EXPECT_EQ(PelkPaymentChannelList::iconForType(std::get<0>(c)), std::get<2>(c)) << std::get<0>(c);
    }
}

}  // namespace
