/*
 * Builds the sentences for World King fight records from templates in a config table. ownSentence
 * and globalSentence choose a row and its arguments, fill fetches the pattern, and fillPattern
 * checks its conversions before formatting, so a template that does not fit gives an empty string.
 * ageText stands apart and words the age of a record.
 */
#include "model/worldking/detail/RecordSentence.h"

#include <cstring>

#include "Common/QD_GameInfo.h"
#include "model/base/CheckedFormat.h"
#include "model/base/NSGameHelper.h"
#include "platform/CCCommon.h"
#include "model/worldking/JN_WorldKingConfigure.h"
#include "model/worldking/JN_WorldKingTitle.h"

namespace worldkingtext {

namespace {

constexpr const char* kTable = "email_content.xml";
constexpr long long kRecordDay = 86400;

using checkedformat::Arg;

/// Row `index` filled with `args` when its conversions are `kinds`; else empty.
std::string fill(unsigned short index, const char* kinds, const std::vector<Arg>& args)
{
    const std::string pattern = QD_GameInfo::GetConfigValue(kTable, index, "des");
    if (pattern.empty()) return {};
    std::string text = fillPattern(pattern, kinds, args);
    if (text.empty()) engine::CCLog("[Error]:record template %u does not take its arguments; no sentence", index);
    return text;
}

Arg name(const std::string& text) { return Arg::text(NSGameHelper::escapeRichText(text)); }

}  // namespace

std::string fillPattern(std::string pattern, const char* kinds, const std::vector<Arg>& args)
{
    if (!conversionsMatch(pattern, kinds)) return {};
    NSGameHelper::convertToRbfString(pattern);
    return checkedformat::format(pattern, args);
}

// Compares the letter right after each percent sign with the next of kinds, so a width such as %2d
// is refused. "%s: %d%%" with "sd" finds s and d, skips the doubled percent and passes with 2 of
// 2.
bool conversionsMatch(const std::string& pattern, const char* kinds)
{
    const size_t wanted = std::strlen(kinds);
    size_t found = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        if (i + 1 >= pattern.size()) return false;
        const char next = pattern[i + 1];
        // Steps over the second character, so the end of %% does not start another conversion.
        ++i;
        if (next == '%') continue;
        if (found >= wanted || next != kinds[found]) return false;
        ++found;
    }
    return found == wanted;
}

std::string ownSentence(int atkOrDef, bool won, const std::string& enemy, int newRank)
{
    unsigned short index = 0;
    // A side other than 1 is worded as a defence.
    if (atkOrDef == 1) index = won ? kAttackWon : kAttackLost;
    else index = won ? kDefendWon : kDefendLost;
    return fill(index, "sd", {name(enemy), Arg::number(newRank)});
}

std::string globalSentence(int type, const std::string& attacker, const std::string& defender, int streak)
{
    if (type != 0) return fill(kOtherLine, "sssd", {name(attacker), name(defender), name(defender), Arg::number(streak)});
    JN_WorldKingTitle* title = nullptr;
    JN_WorldKingConfigure::getInstance()->queryTitleByNumber(static_cast<unsigned short>(streak), &title);
    // The title stays null when the streak is below every title's number.
    const std::string titleName = title ? title->getTitle() : kUnknownTitle;
    return fill(kStreakLine, "sssds",
                {name(attacker), name(defender), name(attacker), Arg::number(streak), Arg::text(titleName)});
}

std::string ageText(long long now, long long timestamp)
{
    const long long age = now - timestamp;
    // Counts elapsed whole days, not calendar days: 86399 seconds still reads as today, 200000
    // gives 2. A timestamp ahead of now makes the age negative and also reads as today.
    if (age < kRecordDay) return "今日";
    return std::to_string(age / kRecordDay) + "天前";
}

}  // namespace worldkingtext
