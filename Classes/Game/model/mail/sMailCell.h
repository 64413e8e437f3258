#pragma once

#include <cstdint>
#include <string>

#include "Common/ParamListParser.h"
#include "model/mail/sMailReward.h"

/// The mail tables, as numbered on the wire (one byte) and as indices + 1.
enum kmMailsTable : uint8_t {
    kmMailsSystem = 1,
    kmMailsPersonal = 2,
    kmMailsUnion = 3,
    kmMailsLadderReports = 4,
    kmMailsTreasureReports = 5,
};

/// Tables the model keeps.
constexpr int kMailTableCount = 5;

/// Whether a wire byte names one of the five tables.
inline bool isMailTable(int table) { return table >= 1 && table <= kMailTableCount; }

/// One letter or one battle report as the server sent it.
///
/// Kinds: 1 notice, 2 letter with attachments, 3 and 4 friend request, 5
/// letter under a header with the sender's name, 6 letter without header,
/// 7 and 8 battle reports (flag bit 0x10 set or clear).
struct sMailCell {
    /// Unique within its table; a larger uid is newer.
    uint64_t uid = 0;
    int type = 0;
    /// The sender (letters) or the other fighter (reports).
    uint32_t senderId = 0;
    std::string senderName;
    /// The letter's own text (empty for reports).
    std::string content;
    /// Server clock, seconds.
    uint32_t time = 0;
    /// 0: the letter shows `content`; else its text template in
    /// "email_content.xml" (reports: the flag byte).
    uint16_t templateId = 0;
    ParamListParser params;
    sMailReward rewards;
    /// Reports only: the flag byte and the value (kind 7 a number, kind 8 an
    /// item id).
    uint8_t reportFlags = 0;
    uint16_t reportValue = 0;

    /// Whether the mail carries at least one attachment.
    bool hasRewards() const { return !rewards.items.empty() || !rewards.generals.empty(); }
};

/// Report flag bits.
namespace mailflags {
/// Set: kind 7; clear: kind 8.
constexpr uint8_t kKind7 = 0x10;
/// Set: the own role name comes first in a replay.
constexpr uint8_t kOwnNameFirst = 0x80;
/// Kind 7 offers a strike back with both of these; kind 8 with kBeatBack8.
constexpr uint8_t kBeatBack7 = 0xC0;
constexpr uint8_t kBeatBack8 = 0x20;
}  // namespace mailflags
