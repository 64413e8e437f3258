// Shared UI operations: formats, value lists and text checks. Every result
// is a std::string of its own (no shared static buffer, nothing cut).

#include <climits>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "model/base/NSGameHelper.h"
#include "model/base/PrintedText.h"
#include "label_nodes/CCLabelTTF.h"
#include "Common/NSDataExchange.h"
#include "platform/CCCommon.h"

namespace {

/// A decimal integer as atoi reads it (blanks, sign, digits, stopping at
/// anything else), held to the int range instead of overflowing.
int saturatedAtoi(const char* begin, const char* end)
{
    // The sign is consumed at most once, so "+-5" stops at the '-' and gives 0, as does a text
    // without digits.
    const char* p = begin;
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    long long value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // The cap is one above INT_MAX because that is the magnitude of INT_MIN, so "-2147483648"
        // still comes out exact. Capping after each digit keeps the next value * 10 far inside
        // long long, however many digits follow.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

long long notNegative(long long secs) { return secs < 0 ? 0 : secs; }

}  // namespace

namespace NSGameHelper {

std::string formatTimeStringHMS(long long secs)
{
    secs = notNegative(secs);
    // The width of two is a minimum and hours are not turned into days: 3725 gives 01时02分05秒,
    // 360000 gives 100时00分00秒.
    return printedText("%02lld时%02lld分%02lld秒", secs / 3600, secs % 3600 / 60, secs % 60);
}

std::string formatTimeStringHMS_colon(long long secs)
{
    secs = notNegative(secs);
    return printedText("%02lld:%02lld:%02lld", secs / 3600, secs % 3600 / 60, secs % 60);
}

std::string formatTimeStringMS_colon(long long secs)
{
    secs = notNegative(secs);
    // Minutes take in the hours: 3725 gives 62:05.
    return printedText("%02lld:%02lld", secs / 60, secs % 60);
}

bool FormatNumber(std::string& out, long long value, bool withPrefix, const char* prefix)
{
    // A null prefix becomes "" even when one is asked for, because %s must not receive a null
    // pointer.
    const char* lead = withPrefix && prefix ? prefix : "";
    // From 100000 up the value is cut, not rounded, to whole units of 10000: 99999 stays as it is,
    // 129999 becomes 12万. Only the upper side is tested, so a negative value is written out in
    // full.
    if (value < 100000) out = printedText("%s%lld", lead, value);
    else out = printedText("%s%lld万", lead, value / 10000);
    return true;
}

void LabelFormatNumber(engine::CCLabelTTF* label, long long value, bool withPrefix, const char* prefix)
{
    if (!label) return;
    std::string text;
    FormatNumber(text, value, withPrefix, prefix);
    label->setString(text.c_str());
}

std::string getDataTimeByUnixStamp(long long unixTime)
{
    const std::time_t t = static_cast<std::time_t>(unixTime);
    std::tm local{};
    // The round trip through time_t catches a stamp that a narrower time_t cannot hold, and
    // localtime_r returns null when the year does not fit. Both give an empty text.
    if (static_cast<long long>(t) != unixTime || !localtime_r(&t, &local)) return std::string();
    // tm_year counts from 1900 and tm_mon from 0. Month and day are not padded, so a result looks
    // like 2024-3-5 07:08:09, in the device's time zone.
    return printedText("%d-%d-%d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                            local.tm_hour, local.tm_min, local.tm_sec);
}

std::string convertDeltaTime2Data(long long secs)
{
    // Only the largest unit that fits is named and the rest is dropped: 7199 gives 1小时前, 90000
    // gives 1天前.
    if (secs >= 86400) return printedText("%lld天前", secs / 86400);
    if (secs >= 3600) return printedText("%lld小时前", secs / 3600);
    if (secs >= 60) return printedText("%lld分钟前", secs / 60);
    // Anything under a minute, negative differences included, reads as one minute ago.
    return "1分钟前";
}

std::string convertDeltaTime2String(long long secs)
{
    secs = notNegative(secs);
    // Parts that are zero are left out, so 3605 gives 1小时5秒, and zero or a negative duration gives
    // an empty text.
    std::string out;
    if (secs >= 3600) out += printedText("%lld小时", secs / 3600);
    if (secs % 3600 / 60 > 0) out += printedText("%lld分钟", secs % 3600 / 60);
    if (secs % 60 != 0) out += printedText("%lld秒", secs % 60);
    return out;
}


bool resolvIntValueFromString(const char* text, int* values, int& count, int maxCount)
{
    // Set before the checks, so a failed call leaves a count of 0 and not the caller's old value.
    count = 0;
    if (!text) return false;
    if (!values || maxCount <= 0) {
        engine::CCLog("Value list: no room for the values of \"%.40s\"", text);
        return false;
    }
    const char* begin = text;
    // The loop needs no end test: it returns at the terminating zero or when the array is full.
    for (const char* p = text;; ++p) {
        if (*p == ',') {
            // An empty field still counts as a value: "1,,3" gives 1, 0, 3, whereas "5," gives
            // just 5.
            values[count++] = saturatedAtoi(begin, p);
            // Testing right after the write keeps the next write inside the array. Whatever
            // follows in the text is ignored and the call still succeeds.
            if (count == maxCount) return true;
            begin = p + 1;
            continue;
        }
        if (*p == '\0') {
            // The rest after the last comma, unless the text ended with one
            // (an empty text gives one 0).
            if (p != begin || p == text) values[count++] = saturatedAtoi(begin, p);
            return true;
        }
    }
}

bool resolvInt16ValueFromString(const char* text, unsigned short* values, int& count, int maxCount)
{
    count = 0;
    // Passing no room on to the int version keeps its outcome for this case: count 0, false, and a
    // log line when there is a text.
    if (!values || maxCount <= 0) return resolvIntValueFromString(text, nullptr, count, 0);
    std::vector<int> parsed(static_cast<std::size_t>(maxCount));
    if (!resolvIntValueFromString(text, parsed.data(), count, maxCount)) return false;
    // The cast keeps the low 16 bits: 65535 stays, 65536 becomes 0 and -1 becomes 65535.
    for (int i = 0; i < count; ++i) values[i] = static_cast<unsigned short>(parsed[static_cast<std::size_t>(i)]);
    return true;
}

void convertToRbfString(std::string& text)
{
    // One byte replaces one byte, so the length stays. Multi-byte UTF-8 characters are untouched,
    // since none of their bytes is an ASCII brace.
    for (char& c : text) {
        if (c == '{') c = '<';
        else if (c == '}') c = '>';
    }
}

// Replaces the opening signs with full-width look-alikes, so that the text cannot start a tag. '{'
// is included because convertToRbfString turns it into '<'. Closing signs stay. Each replacement
// takes three bytes, so the result can outgrow the reserved size.
std::string escapeRichText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<') out += "\xEF\xBC\x9C";       // U+FF1C
        else if (c == '{') out += "\xEF\xBD\x9B";  // U+FF5B
        else out += c;
    }
    return out;
}

// Decodes the text as UTF-8 and accepts it when each character lies in the allowed ranges; null
// and empty texts pass. The full-width signs written by escapeRichText lie outside those ranges,
// so check a text before escaping it.
bool safeContentChect(const char* text)
{
    if (!text) return true;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        const unsigned char lead = *p;
        unsigned int code;
        int extra;
        // Example: E4 B8 AD has the lead bits 4, then 0x138, then 0x4E2D, which is allowed. The
        // leads 0x80 to 0xC1 match no branch, being continuation bytes or the start of overlong
        // two-byte forms.
        if (lead < 0x80) { code = lead; extra = 0; }
        else if (lead >= 0xC2 && lead < 0xE0) { code = lead & 0x1Fu; extra = 1; }
        else if (lead >= 0xE0 && lead < 0xF0) { code = lead & 0x0Fu; extra = 2; }
        else return false;  // four-byte characters become surrogate pairs; others are not UTF-8
        ++p;
        for (int i = 0; i < extra; ++i, ++p) {
            // The terminating zero fails this test too, so a character cut off at the end is
            // refused before p can pass the end of the text.
            if ((*p & 0xC0u) != 0x80u) return false;
            code = (code << 6) | (*p & 0x3Fu);
        }
        // A character spelt in more bytes than it needs is not UTF-8: an
        // overlong form could smuggle in a character the ranges refuse.
        if (extra == 2 && code < 0x800) return false;
        const bool allowed = code <= 0x036E || (code >= 0x2000 && code <= 0x2BFF) ||
                             (code >= 0x4E00 && code <= 0x9FFF);
        if (!allowed) return false;
    }
    return true;
}

bool checkIsExperienceCard(int typeId) { return typeId >= 2 && typeId <= 6; }

}  // namespace NSGameHelper
