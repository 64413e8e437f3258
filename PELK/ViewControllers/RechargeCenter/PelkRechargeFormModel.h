#pragma once

// What the recharge form of each channel type asks for and checks: its input
// rows (label and placeholder), the row of the amount, the prepaid cards'
// number and password lengths, the picker's amounts, the banner, the
// leave log's action type, the amount and card checks and the success text.
// Types as PelkPaymentChannelList gives them (0 Alipay, 1 bank card, 2
// Tenpay, 3 China Unicom card, 4 China Mobile card, 5 text message).

#include <string>
#include <vector>

class PelkRechargeFormModel {
public:
    /// The rows' texts, label and placeholder alternating (row i: 2i, 2i + 1).
    static std::vector<std::string> rechargeText(int type);
    /// The row holding the amount: 2 for the prepaid cards, else 0.
    static int amountIndex(int type);
    /// A prepaid card's number and password lengths; 0 for other types.
    static int cardNumberLength(int type);
    static int cardPasswordLength(int type);
    /// The amounts the picker offers, in yuan.
    static std::vector<int> pickerAmounts(int type);
    /// The banner's rich text naming the chosen channel.
    static std::string bannerText(int type);
    /// The leave log's action type ("CALI", …); "" outside 0 to 5.
    static std::string actionType(int type);

    /// The amount field's text as a number, as the phone reads it: its
    /// leading decimal number ("50.5" is 50.5, "abc" and "" are 0); a
    /// number beyond the float range reads as too large, never as infinity.
    static double amountFromText(const std::string& text);
    /// The toast that refuses an amount ("请输入金额" for 0 or less,
    /// "请输入小于99999元的金额" above 99999); "" when it passes.
    static std::string amountProblem(double amount);
    /// The order's money text: the amount as "%f" ("50.000000").
    static std::string moneyText(double amount);
    /// Whether a prepaid card's number and password have the type's lengths
    /// (in UTF-16 units, as the fields count them); false for other types.
    static bool cardFits(int type, const std::string& number, const std::string& password);
    /// The success sentence with the hot-line: `contactTel` when set, else
    /// the service hot-line of the settings.
    static std::string successText(const std::string& contactTel);
};
