/*
 * Holds the per-type texts, lengths and amounts of the recharge form and the checks run before an
 * order is sent. The functions keep no state and mostly choose by channel type. For an order the
 * amount goes through them in sequence: amountFromText reads the field, amountProblem accepts or
 * refuses the number, and moneyText writes it for the server. cardFits adds the length check of
 * the prepaid cards.
 */
#include "ViewControllers/RechargeCenter/PelkRechargeFormModel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ClientSettings.h"

namespace {

constexpr int kUnicomCardForm = 3;
constexpr int kMobileCardForm = 4;
constexpr double kLargestAmount = 99999;

// Both tables are indexed by channel type, which isChannel checks before each lookup. The two
// prepaid cards share one action type.
const char* const kChannelWords[] = {"支付宝", "银联", "财付通", "联通充值卡", "移动充值卡", "话费"};
const char* const kActionTypes[] = {"CALI", "CUNION", "CTEN", "CYEE", "CYEE", "CKKFUN"};

bool isChannel(int type) { return type >= 0 && type <= 5; }

/// UTF-16 units of UTF-8 text: one per character, two beyond the BMP.
size_t utf16Length(const std::string& text)
{
    size_t units = 0;
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) ++units;      // a character starts here
        if ((byte & 0xF8) == 0xF0) ++units;      // four bytes: a surrogate pair
    }
    return units;
}

}  // namespace

// Gives six texts for a prepaid card and two for the rest, so for a non-card type row 0 alone may
// be read.
std::vector<std::string> PelkRechargeFormModel::rechargeText(int type)
{
    if (type == kUnicomCardForm) {
        return {"充值卡号：", "请输入15位充值卡号", "充值密码：", "请输入19位充值密码", "充值金额：", "请选择充值金额"};
    }
    if (type == kMobileCardForm) {
        return {"充值卡号：", "请输入17位充值卡号", "充值密码：", "请输入18位充值密码", "充值金额：", "请选择充值金额"};
    }
    return {"充值金额：", "请输入充值金额"};
}

int PelkRechargeFormModel::amountIndex(int type) { return type == kUnicomCardForm || type == kMobileCardForm ? 2 : 0; }

int PelkRechargeFormModel::cardNumberLength(int type)
{
    return type == kUnicomCardForm ? 15 : type == kMobileCardForm ? 17 : 0;
}

int PelkRechargeFormModel::cardPasswordLength(int type)
{
    return type == kUnicomCardForm ? 19 : type == kMobileCardForm ? 18 : 0;
}

// The card cases repeat the values of PelkPaymentChannelList's card lists. A value changed in one
// place belongs in the other too, or the picker and the channel filter disagree.
std::vector<int> PelkRechargeFormModel::pickerAmounts(int type)
{
    switch (type) {
    case 0:
    case 1:
    case 2: return {10, 50, 100, 200, 500, 1000, 2000, 5000};
    case kUnicomCardForm: return {20, 30, 50, 100, 300, 500};
    case kMobileCardForm: return {10, 20, 30, 50, 100, 300, 500};
    case 5: return {5, 10, 20, 50, 100, 200};
    default: return {10, 20, 30, 50, 100, 200};
    }
}

std::string PelkRechargeFormModel::bannerText(int type)
{
    if (!isChannel(type)) return "";
    return std::string("<font size=17 color='#686868'>您选择了 </font><font size=17 color='#F97621'>“") +
           kChannelWords[type] + "”</font><font size=17 color='#686868'> 支付</font>";
}

std::string PelkRechargeFormModel::actionType(int type) { return isChannel(type) ? kActionTypes[type] : ""; }

// Marks out the number first and hands just that part to strtod, so strtod's wider syntax does not
// apply. "12.5e2x" yields "12.5e2", which is 1250; "1.2.3" stops at the second point and yields
// 1.2.
double PelkRechargeFormModel::amountFromText(const std::string& text)
{
    // Leading blanks, then the longest decimal number (no hexadecimal, no
    // "inf" or "nan" words: only digits, one point and an exponent).
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    size_t end = i;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    bool digits = false, point = false;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || (text[end] == '.' && !point))) {
        if (text[end] == '.') point = true;
        else digits = true;
        ++end;
    }
    // A lone sign or point is no number.
    if (!digits) return 0;
    // The exponent counts only when a digit follows: "5e" and "5e+" both stay 5.
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        size_t exp = end + 1;
        if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) ++exp;
        if (exp < text.size() && text[exp] >= '0' && text[exp] <= '9') {
            end = exp;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        }
    }
    const double value = std::strtod(text.substr(i, end - i).c_str(), nullptr);
    if (std::isnan(value)) return 0;
    // Beyond any amount: the largest finite number still reads as too large.
    if (std::isinf(value)) return value > 0 ? 1e300 : -1e300;
    return value;
}

std::string PelkRechargeFormModel::amountProblem(double amount)
{
    // Written as a negation so that a NaN is refused too.
    if (!(amount > 0)) return "请输入金额";
    if (amount > kLargestAmount) return "请输入小于99999元的金额";
    return "";
}

std::string PelkRechargeFormModel::moneyText(double amount)
{
    char text[64];
    // Passing through float gives the text float precision. Even the largest float has 39 digits
    // before the point, so with six decimals the 64 bytes suffice.
    std::snprintf(text, sizeof text, "%f", static_cast<double>(static_cast<float>(amount)));
    return text;
}

bool PelkRechargeFormModel::cardFits(int type, const std::string& number, const std::string& password)
{
    const int numberLength = cardNumberLength(type);
    // A length of 0 marks a type that is no prepaid card. Without this test two empty texts would
    // match the zero lengths and pass.
    if (numberLength == 0) return false;
    return utf16Length(number) == static_cast<size_t>(numberLength) &&
           utf16Length(password) == static_cast<size_t>(cardPasswordLength(type));
}

std::string PelkRechargeFormModel::successText(const std::string& contactTel)
{
    const std::string& tel = contactTel.empty() ? client::ClientSettings::shared().sdkServiceHotline : contactTel;
    return "充值正在进行中，请稍后在游戏中查看，一般1-10分钟到账。如未到账，请联系客服，客服热线：" + tel +
           "。祝您游戏愉快！";
}
