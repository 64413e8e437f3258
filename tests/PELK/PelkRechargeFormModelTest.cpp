// The recharge form's tables and checks by channel type: rows, amount row,
// card lengths, picker amounts, banner, leave-log action types, the amount
// and card checks, the money text and the success sentence.

#include "ViewControllers/RechargeCenter/PelkRechargeFormModel.h"

#include <gtest/gtest.h>

#include "ClientSettings.h"

namespace {

using Model = PelkRechargeFormModel;
using Texts = std::vector<std::string>;

// Calls the functions of PelkRechargeFormModel directly, with no screen and no server, and
// compares the results with literal tables keyed by channel type. The first two tests pin what a
// form shows and logs for a type, the next two the checks on what the player enters, and the last
// the closing sentence. Typed text goes through amountFromText first; amountProblem and moneyText
// then work on the number it gives. Only the last test changes shared state, the client settings,
// and it resets them before and after.
TEST(PelkRechargeFormModel, RowsAmountRowCardLengthsAndActionTypesByType)
{
    EXPECT_EQ(Model::rechargeText(0), (Texts{"充值金额：", "请输入充值金额"}));
    EXPECT_EQ(Model::rechargeText(5), (Texts{"充值金额：", "请输入充值金额"}));
    EXPECT_EQ(Model::rechargeText(4), (Texts{"充值卡号：", "请输入17位充值卡号", "充值密码：", "请输入18位充值密码",
                                             "充值金额：", "请选择充值金额"}));
    EXPECT_EQ(Model::rechargeText(3)[1], "请输入15位充值卡号");
    EXPECT_EQ(Model::rechargeText(3)[3], "请输入19位充值密码");
    struct Case {
        int type, amountIndex, number, password;
        const char* action;
    };
    // Types 3 and 4 take a card, so their amount sits in row 2, below number and password. Types 7
    // and -1 get zeros and an empty action rather than an error.
    const Case cases[] = {{0, 0, 0, 0, "CALI"},  {1, 0, 0, 0, "CUNION"}, {2, 0, 0, 0, "CTEN"}, {3, 2, 15, 19, "CYEE"},
                          {4, 2, 17, 18, "CYEE"}, {5, 0, 0, 0, "CKKFUN"}, {7, 0, 0, 0, ""},     {-1, 0, 0, 0, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(Model::amountIndex(c.type), c.amountIndex) << c.type;
        EXPECT_EQ(Model::cardNumberLength(c.type), c.number) << c.type;
        EXPECT_EQ(Model::cardPasswordLength(c.type), c.password) << c.type;
        EXPECT_EQ(Model::actionType(c.type), c.action) << c.type;
    }
}

TEST(PelkRechargeFormModel, PickerAmountsAndBannerByType)
{
    using Amounts = std::vector<int>;
    EXPECT_EQ(Model::pickerAmounts(1), (Amounts{10, 50, 100, 200, 500, 1000, 2000, 5000}));
    EXPECT_EQ(Model::pickerAmounts(3), (Amounts{20, 30, 50, 100, 300, 500}));
    EXPECT_EQ(Model::pickerAmounts(4), (Amounts{10, 20, 30, 50, 100, 300, 500}));
    EXPECT_EQ(Model::pickerAmounts(5), (Amounts{5, 10, 20, 50, 100, 200}));
    EXPECT_EQ(Model::pickerAmounts(9), (Amounts{10, 20, 30, 50, 100, 200}));
    EXPECT_EQ(Model::bannerText(0), "<font size=17 color='#686868'>您选择了 </font><font size=17 "
                                    "color='#F97621'>“支付宝”</font><font size=17 color='#686868'> 支付</font>");
    EXPECT_NE(Model::bannerText(5).find("“话费”"), std::string::npos);
    EXPECT_NE(Model::bannerText(1).find("“银联”"), std::string::npos);
    EXPECT_EQ(Model::bannerText(6), "");
}

TEST(PelkRechargeFormModel, AmountsAreReadAsTheFieldShowsThemAndCheckedAgainstTheLimits)
{
    struct Case {
        const char* text;
        double amount;
        const char* problem;
        const char* money;
    };
    // Reading stops at the first character that does not fit, so "30元" gives 30 and "abc" gives 0.
    // 1e999 is too large for a double and comes back as the finite 1e300, which the upper limit
    // then refuses. 99999 itself still passes. A null money marks an amount that is refused and so
    // has no money text to compare.
    const Case cases[] = {
        {"50", 50, "", "50.000000"},
        {"99999", 99999, "", "99999.000000"},
        {"100000", 100000, "请输入小于99999元的金额", nullptr},
        {"0", 0, "请输入金额", nullptr},
        {"", 0, "请输入金额", nullptr},
        {"abc", 0, "请输入金额", nullptr},
        {"-5", -5, "请输入金额", nullptr},
        {"50.5", 50.5, "", "50.500000"},
        {"30元", 30, "", "30.000000"},
        {"1e9", 1e9, "请输入小于99999元的金额", nullptr},
        {"1e999", 1e300, "请输入小于99999元的金额", nullptr},
        {"nan", 0, "请输入金额", nullptr},
        {"0x20", 0, "请输入金额", nullptr},
        {" 12", 12, "", "12.000000"},
    };
    for (const Case& c : cases) {
        const double amount = Model::amountFromText(c.text);
        EXPECT_EQ(amount, c.amount) << c.text;
        EXPECT_EQ(Model::amountProblem(amount), c.problem) << c.text;
        if (c.money) {
            EXPECT_EQ(Model::moneyText(amount), c.money) << c.text;
        }
    }
}

TEST(PelkRechargeFormModel, CardsNeedTheirTypesExactLengths)
{
    const std::string n17(17, '1'), p18(18, '2'), n15(15, '3'), p19(19, '4');
    struct Case {
        int type;
        std::string number, password;
        bool fits;
    };
    // The refused type 4 rows spoil one field each, so a failure points at that field. Number and
    // password of type 4 do not fit type 3, and type 0, which has no card, refuses even a
    // well-formed pair.
    const Case cases[] = {
        {4, n17, p18, true},
        {4, std::string(16, '1'), p18, false},
        {4, n17, std::string(19, '2'), false},
        {4, std::string(14, '1'), p18, false},
        {4, std::string(20, '1'), p18, false},
        {3, n15, p19, true},
        {3, n17, p18, false},
        {0, n17, p18, false},
        // Characters, not bytes: 16 digits and one two-byte character.
        {4, std::string(16, '1') + "é", p18, true},
        // A character beyond the BMP counts two, as the field counts it.
        {4, std::string(15, '1') + "\xF0\x9F\x98\x80", p18, true},
    };
    for (const Case& c : cases) EXPECT_EQ(Model::cardFits(c.type, c.number, c.password), c.fits) << c.type << " " << c.number;
}

TEST(PelkRechargeFormModel, TheSuccessTextNamesTheServersHotLineOrTheSettingsOne)
{
    client::ClientSettings::resetShared();
    EXPECT_EQ(Model::successText("400-123"),
              "充值正在进行中，请稍后在游戏中查看，一般1-10分钟到账。如未到账，请联系客服，客服热线：400-123。祝您游戏愉快！");
    EXPECT_EQ(Model::successText(""),
              "充值正在进行中，请稍后在游戏中查看，一般1-10分钟到账。如未到账，请联系客服，客服热线：400-000-0000。祝您游戏愉快！");
    // An empty hotline from the server falls back to the setting, which is read at the call, so
    // the new number shows at once.
    client::ClientSettings::shared().sdkServiceHotline = "800-1";
    EXPECT_NE(Model::successText("").find("客服热线：800-1。"), std::string::npos);
    client::ClientSettings::resetShared();
}

}  // namespace
