#include "SocialService.h"

#include "BodyReader.h"
#include "GameService.h"
#include "SystemClock.h"

#include <algorithm>

namespace devserver {
namespace {

const Role* roleOf(const AccountEntry* account) {
    return account != nullptr && account->account.role ? &*account->account.role : nullptr;
}

/// 12603's body for a line sent at `time`.
Bytes chatPush(uint8_t channel, const std::string& name, const std::string& text, uint8_t title, uint32_t time,
               uint32_t role, const std::string& location) {
    return BodyWriter().u8(channel).string(name).string(text).u8(title).u64(time).u32(role).string(location).bytes();
}

}  // namespace

SocialService::SocialService(const World& world, LogSink log, Clock clock)
    : m_world(world), m_log(std::move(log)), m_clock(clock ? std::move(clock) : Clock(systemNow)), m_start(m_clock()) {
    m_nextSpeakerAt = m_start + static_cast<uint32_t>(m_world.social.speakerInterval);
}

SocialService::Player& SocialService::player(const AccountEntry* account) {
    Player& p = m_players[account ? account->account.accid : 0];
    if (!p.started) {
        p.started = true;
        p.mutes = m_world.social.mutes;
    }
    return p;
}

bool SocialService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                           const AccountEntry* account, const InGame& inGame) {
    switch (frame.id) {
        case 12601: talk(frame.body, account, replier, inGame); return true;
        case 12604:
        case 12605: {
            // Mute and unmute take no reply; a body without a name changes nothing.
            std::string name;
            if (!BodyReader(frame.body).string(name) || account == nullptr) return true;
            std::vector<std::string>& mutes = player(account).mutes;
            const auto found = std::find(mutes.begin(), mutes.end(), name);
            if (frame.id == 12604 && found == mutes.end()) mutes.push_back(name);
            if (frame.id == 12605 && found != mutes.end()) mutes.erase(found);
            m_log("chat " + std::string(frame.id == 12604 ? "mute " : "unmute ") + name);
            return true;
        }
        case 12606: {
            BodyWriter out;
            const std::vector<std::string>& mutes = player(account).mutes;
            out.u16(mutes.size());
            for (const std::string& name : mutes) out.string(name);
            replier.send(12607, out.bytes());
            return true;
        }
        case 12608: replier.send(12609, recent(frame.body)); return true;
        case 11945: {
            // Not signed today, day 0, no box taken; the emperor flag and name.
            const Role* role = roleOf(account);
            const std::string& emperor = m_world.social.emperor;
            const bool isEmperor = role != nullptr && !emperor.empty() && role->name == emperor;
            replier.send(11946, BodyWriter().u8(0).u8(0).u8(0).u8(isEmperor ? 1 : 0).string(emperor).bytes());
            return true;
        }
        case 10132: replier.send(10133, BodyWriter().u8(m_world.social.feedbackOpen ? 1 : 0).bytes()); return true;
        case 10134: replier.send(10135, feedback(frame.body, account)); return true;
        default: return false;
    }
}

void SocialService::talk(const Bytes& body, const AccountEntry* account, peernet::FrameServer::Replier& replier,
                         const InGame& inGame) {
    BodyReader in(body);
    uint8_t channel = 0;
    std::string text;
    const Role* role = roleOf(account);
    if (!in.u8(channel) || !in.string(text) || text.empty() || (channel != 1 && channel != 3)) {
        replier.send(12602, BodyWriter().u8(kTalkRefused).bytes());
        return;
    }
    if (role == nullptr) {
        replier.send(12602, BodyWriter().u8(kTalkLocked).bytes());
        return;
    }
    if (text.size() > kMaxTalk) {
        replier.send(12602, BodyWriter().u8(kTalkTooLong).bytes());
        return;
    }
    replier.send(12602, BodyWriter().u8(kTalkOk).u8(channel).bytes());
    const Bytes push = chatPush(channel, role->name, text, role->title, m_clock(), account->account.accid, "");
    for (const auto& [connection, other] : inGame) replier.sendTo(connection, 12603, push);
    m_log("chat " + role->name + ": " + text);
}

Bytes SocialService::recent(const Bytes& body) const {
    uint8_t channel = 0;
    if (!BodyReader(body).u8(channel)) return BodyWriter().u8(0).u16(0).bytes();
    std::vector<const ChatLine*> lines;
    for (const ChatLine& line : m_world.social.recent)
        if (line.channel == channel) lines.push_back(&line);
    BodyWriter out;
    out.u8(channel).u16(lines.size());
    for (const ChatLine* line : lines)
        out.u8(0).string(line->name).string(line->text).u8(line->title).u64(m_start - std::min(m_start, line->ago))
            .u32(line->role).u8(0).string(line->location);
    return out.bytes();
}

Bytes SocialService::feedback(const Bytes& body, const AccountEntry* account) {
    auto result = [](uint8_t code) { return BodyWriter().u8(code).bytes(); };
    if (!m_world.social.feedbackOpen || account == nullptr) return result(kFeedbackClosed);
    BodyReader in(body);
    std::string title, content;
    if (!in.string(title) || title.empty()) return result(kFeedbackNoTitle);
    if (title.size() > kMaxFeedbackTitle) return result(kFeedbackTitleLong);
    if (!in.string(content) || content.empty()) return result(kFeedbackNoContent);
    if (content.size() > kMaxFeedbackContent) return result(kFeedbackContentLong);
    Player& p = player(account);
    const uint32_t now = m_clock();
    if (p.lastFeedback != 0 && now - p.lastFeedback <= kFeedbackInterval) return result(kFeedbackTooSoon);
    p.lastFeedback = now;
    m_feedbacks.emplace_back(title, content);
    m_log("feedback \"" + title + "\"");
    return result(kFeedbackOk);
}

bool SocialService::speakerDue(Bytes& body) {
    const std::vector<ChatLine>& lines = m_world.social.speaker;
    const uint32_t now = m_clock();
    if (lines.empty() || now < m_nextSpeakerAt) return false;
    m_nextSpeakerAt = now + static_cast<uint32_t>(m_world.social.speakerInterval);
    const ChatLine& line = lines[m_nextSpeaker++ % lines.size()];
    body = chatPush(line.channel, line.name, line.text, line.title, now, line.role, line.location);
    return true;
}

}  // namespace devserver
