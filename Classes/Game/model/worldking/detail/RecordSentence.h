#pragma once

#include <string>
#include <vector>

#include "model/base/CheckedFormat.h"

// The sentences of the battlefield's record lines. Their templates are rows
// 1101 to 1106 of the description table "email_content.xml", printf-style
// with brace-written markup. A template is filled only when its conversions
// are exactly the ones its row takes, in order ("%%" allowed); any other
// template, like a missing row, gives no sentence (one log line). Players'
// names are escaped before they enter the markup.
namespace worldkingtext {

/// The own-record templates: attacked and lost, attacked and won, defended
/// and won, defended and lost.
constexpr unsigned short kAttackLost = 1101;
constexpr unsigned short kAttackWon = 1102;
constexpr unsigned short kDefendWon = 1103;
constexpr unsigned short kDefendLost = 1104;
/// The global-record templates: a streak with its title, and any other line.
constexpr unsigned short kStreakLine = 1105;
constexpr unsigned short kOtherLine = 1106;
/// The streak title a 1105 line shows when no title fits the streak.
constexpr const char* kUnknownTitle = "未知称号";

/// Whether the conversions of `pattern` are exactly `kinds` in order: 's' for
/// "%s", 'd' for "%d". "%%" is text; any other conversion, a flag, a width
/// or a lone '%' does not match.
bool conversionsMatch(const std::string& pattern, const char* kinds);

/// `pattern` with its braces made angle brackets and filled with `args`
/// when its conversions are `kinds`; else empty.
std::string fillPattern(std::string pattern, const char* kinds, const std::vector<checkedformat::Arg>& args);

/// An own fight: template 1102/1101 when the player attacked (`atkOrDef` 1),
/// else 1103/1104, filled with the enemy's name and the new rank.
std::string ownSentence(int atkOrDef, bool won, const std::string& enemy, int newRank);

/// A global line: type 0 is template 1105 (attacker, defender, attacker,
/// streak, the streak's title or kUnknownTitle), any other type 1106
/// (attacker, defender, defender, streak).
std::string globalSentence(int type, const std::string& attacker, const std::string& defender, int streak);

/// "今日" under a day old (and for a time after `now`), else "%d天前".
std::string ageText(long long now, long long timestamp);

}  // namespace worldkingtext
