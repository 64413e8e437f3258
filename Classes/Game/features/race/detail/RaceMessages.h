#pragma once

// The race's messages: the requests, the replies they await and the pushes.
// The race interface sends and reads them; its windows listen for the ones
// that change what they show.

namespace racemsg {

constexpr int kHistory = 13404;
constexpr int kHistoryReply = 13405;
constexpr int kReplay = 13406;
constexpr int kReplayReply = 13407;
constexpr int kFightList = 13408;
constexpr int kFightListReply = 13409;
constexpr int kSign = 13410;
constexpr int kSignReply = 13411;
constexpr int kInfo = 13412;
constexpr int kInfoReply = 13413;
constexpr int kEnter = 13414;
constexpr int kLeave = 13415;
constexpr int kPosHistory = 13417;
constexpr int kPosHistoryReply = 13418;
constexpr int kNewFirstPush = 13419;
constexpr int kNewStatusPush = 13420;
constexpr int kIsOpen = 13421;
constexpr int kIsOpenReply = 13422;
constexpr int kAutoSign = 13423;
constexpr int kAutoSignReply = 13424;
constexpr int kAutoUnsign = 13425;
constexpr int kAutoUnsignReply = 13426;
constexpr int kSelfRecord = 13427;
constexpr int kSelfRecordReply = 13428;
constexpr int kGuessInfo = 13429;
constexpr int kGuessInfoReply = 13430;
constexpr int kGuess = 13431;
constexpr int kGuessReply = 13432;

}  // namespace racemsg
