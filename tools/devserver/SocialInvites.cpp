/*
 * Answers the social requests of the game port: setting kinds, gift codes, and the invite codes by
 * which one account names another as its inviter. What an account has entered, taken or gathered
 * is kept in an Invitee record, found by account name and filled from the world's social settings
 * on first use. Entering a code changes two records, the caller's own and the inviter's, whose
 * list 11830 then shows. Gifts change the role itself, with their pushes sent before the reply.
 */
#include "SocialInvites.h"

#include "BodyReader.h"
#include "GameService.h"
#include "RoleWallet.h"

#include <algorithm>

namespace devserver {

SocialInvites::SocialInvites(const World& world, LogSink log) : m_world(world), m_log(std::move(log)) {}

// Writes the id in base 36, lowest digit first, and leaves unused places as 'z'. Id 100 is 2 x 36
// + 28, which gives 's' for 28, then '2', so "s2zzzz". Nothing is stored: enterCode() computes the
// codes again and compares.
std::string SocialInvites::inviteCode(uint32_t roleId) {
    std::string code(6, 'z');
    uint32_t v = roleId;
    for (int i = 0; i < 6; ++i) {
        const uint32_t digit = v % 36;
        code[i] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        // Stops after the highest digit, so the remaining places keep their 'z' instead of turning
        // into zeros.
        if (v < 36) break;
        v /= 36;
    }
    return code;
}

// Requests without an account share one record under the empty name.
SocialInvites::Invitee& SocialInvites::invitee(const AccountEntry* account) {
    return invitee(account != nullptr ? account->account.name : std::string());
}

SocialInvites::Invitee& SocialInvites::invitee(const std::string& name) {
    Invitee& i = m_invitees[name];
    // Seeds the record once; doing it again would overwrite the invited players added since.
    if (!i.started) {
        i.started = true;
        const SocialSettings& s = m_world.socialSettings;
        i.entered = std::find(s.codeEntered.begin(), s.codeEntered.end(), name) != s.codeEntered.end();
        if (auto found = s.invited.find(name); found != s.invited.end()) i.invited = found->second;
    }
    return i;
}

bool SocialInvites::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                           AccountEntry* account) {
    switch (frame.id) {
        case 10124: {
            const std::vector<uint8_t>& kinds = m_world.socialSettings.settingKinds;
            BodyWriter out;
            out.u16(kinds.size());
            for (uint8_t kind : kinds) out.u8(kind);
            replier.send(10125, out.bytes());
            return true;
        }
        case 12201: replier.send(12202, gift(frame.body, account, replier)); return true;
        case 11801: {
            // Not bound to a microblog; no first-top-up reward.
            const Invitee& i = invitee(account);
            replier.send(11802,
                         BodyWriter().u8(0).u8(i.entered ? 1 : 0).u16(i.invited.size()).string(i.inviter).u16(0).bytes());
            return true;
        }
        case 11820: replier.send(11821, enterCode(frame.body, account)); return true;
        case 11830: replier.send(11831, invitedList(account)); return true;
        default: return false;
    }
}

// Refuses in a fixed order: unreadable code or no role, the code set up as used, an unknown code,
// and last a gift this account already had.
Bytes SocialInvites::gift(const Bytes& body, AccountEntry* account, peernet::FrameServer::Replier& replier) {
    std::string code;
    if (!BodyReader(body).string(code) || code.empty() || account == nullptr || !account->account.role)
        return BodyWriter().u8(kGiftInvalid).bytes();
    const SocialSettings& s = m_world.socialSettings;
    // An empty setting means no such code is configured, so it must not match anything.
    if (!s.usedGiftCode.empty() && code == s.usedGiftCode) return BodyWriter().u8(kGiftUsed).bytes();
    if (s.validGiftCode.empty() || code != s.validGiftCode) return BodyWriter().u8(kGiftInvalid).bytes();
    Invitee& i = invitee(account);
    if (i.giftTaken) return BodyWriter().u8(kGiftAlreadyHad).bytes();
    // Marked before the rewards go out; a second request then gets kGiftAlreadyHad. The mark
    // belongs to the account, not to the code.
    i.giftTaken = true;
    Role& role = *account->account.role;
    // The header hears the new coins and diamonds, and the bag its new
    // items, before the rewards show.
    gainCurrencies(role, s.giftCoin, s.giftGold, 0, replier);
    BagGain items;
    for (const auto& [item, number] : s.giftItems) addToBag(role, item, number, m_world.itemGrowth, items);
    sendBagGain(items, replier);
    m_log("gift code " + code + " taken by " + role.name);
    // Coin, role and general experience, diamonds, badges; items; generals.
    BodyWriter out;
    out.u8(kGiftTaken).u16(0).u32(s.giftCoin).u32(0).u32(0).u32(s.giftGold).u32(0);
    out.u16(s.giftItems.size());
    for (const auto& [item, number] : s.giftItems) out.u16(item).u8(0).u8(0).u16(number);
    out.u16(s.giftGenerals.size());
    for (uint16_t general : s.giftGenerals) out.u16(general).u16(0).u16(0);
    return out.bytes();
}

// The form is checked before the account and its record, so a malformed code gets that answer even
// from an account that has already entered one.
Bytes SocialInvites::enterCode(const Bytes& body, const AccountEntry* account) {
    std::string code;
    // Accepts exactly the alphabet and length inviteCode() produces; capitals count as malformed,
    // not as unknown.
    if (!BodyReader(body).string(code) || code.size() != 6 ||
        !std::all_of(code.begin(), code.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }))
        return BodyWriter().u8(kCodeMalformed).bytes();
    if (account == nullptr) return BodyWriter().u8(kCodeUnknown).bytes();
    Invitee& me = invitee(account);
    if (me.entered) return BodyWriter().u8(kCodeAlreadyEntered).bytes();
    for (const Account& other : m_world.accounts) {
        // Accounts without a role cannot invite, and the caller's own is skipped, so entering
        // one's own code answers kCodeUnknown. The first account that matches wins.
        if (!other.role || other.accid == account->account.accid || inviteCode(other.accid) != code) continue;
        // Both fields are set even when the caller has no role yet; only the inviter's list then
        // gains nothing.
        me.entered = true;
        me.inviter = other.role->name;
        // The inviter's list gains this role.
        if (account->account.role) {
            const Role& role = *account->account.role;
            InvitedPlayer p;
            p.role = account->account.accid;
            p.name = role.name;
            p.male = role.sex == 1;
            // The list sends the level as one byte: level 300 becomes 255 here instead of wrapping
            // to 44.
            p.level = static_cast<uint8_t>(std::min<uint16_t>(role.level, 255));
            p.title = role.title;
            // The inviter need not have sent any request: the lookup creates and seeds the record,
            // and the new player follows those from the settings.
            invitee(other.name).invited.push_back(p);
        }
        m_log("invite code " + code + " of " + other.role->name + " entered");
        return BodyWriter().u8(kCodeAccepted).string(other.role->name).bytes();
    }
    return BodyWriter().u8(kCodeUnknown).bytes();
}

// Entries hold the name, level and title from the moment the code was entered; later changes to
// the role do not reach them.
Bytes SocialInvites::invitedList(const AccountEntry* account) {
    const Invitee& i = invitee(account);
    BodyWriter out;
    out.u16(i.invited.size());
    for (const InvitedPlayer& p : i.invited)
        out.u32(p.role).u8(p.male ? 1 : 2).u8(p.level).u8(p.title).string(p.name).u8(p.paid ? 1 : 0);
    return out.bytes();
}

}  // namespace devserver
