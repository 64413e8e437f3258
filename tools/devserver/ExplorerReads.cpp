/*
 * Answers a keyed HTTP GET with a text dump of one account's role. The handler checks the key
 * first, then takes the role id from the query, looks the account up under the world state's mutex
 * and formats its role as sorted "field value" lines. The lookup and the formatting share one
 * lock, because the entry found belongs to the state.
 */
#include "ExplorerReads.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace devserver {

namespace {

/// Equal texts, in a time that does not tell how much of `given` was right.
bool sameKey(const std::string& given, const std::string& key) {
    // The caller must rule out an empty key first: the index below is taken modulo the key's
    // length.
    unsigned char differ = given.size() == key.size() ? 0 : 1;
    for (size_t i = 0; i < given.size(); ++i) differ |= static_cast<unsigned char>(given[i] ^ key[i % key.size()]);
    return differ == 0;
}

peernet::HttpReply notKnown() {
    peernet::HttpReply reply;
    reply.status = 404;
    reply.body = "not found";
    return reply;
}

/// The value of `name` in the query of `target`; "" when absent.
std::string queryValue(const std::string& target, const std::string& name) {
    const size_t mark = target.find('?');
    if (mark == std::string::npos) return "";
    size_t at = mark + 1;
    // The first matching pair wins and its value is returned undecoded. A '&' at the very end
    // leaves an empty last pair, which substr still accepts at the end of the text.
    while (at <= target.size()) {
        size_t end = target.find('&', at);
        if (end == std::string::npos) end = target.size();
        const std::string pair = target.substr(at, end - at);
        if (pair.rfind(name + "=", 0) == 0) return pair.substr(name.size() + 1);
        at = end + 1;
    }
    return "";
}

}  // namespace

std::string explorerRoleText(const Role& role) {
    std::map<std::string, unsigned long long> fields;
    fields["level"] = role.level;
    fields["exp"] = role.exp;
    fields["vip"] = role.vip;
    fields["coin"] = role.coin;
    fields["reputation"] = role.reputation;
    fields["gold"] = role.gold;
    fields["goldBonus"] = role.goldBonus;
    fields["energy"] = role.energy;
    // Adds up, so bag entries of one type share a line: counts 3 and 5 of type 7 give "item.7 8".
    for (const Item& item : role.items) fields["item." + std::to_string(item.id)] += item.count;
    for (const General& general : role.generals) {
        const std::string name = "general." + std::to_string(general.uid);
        fields[name + ".type"] = general.type;
        fields[name + ".level"] = general.level;
        fields[name + ".rank"] = general.rank;
    }
    std::string text;
    for (const auto& field : fields) text += field.first + " " + std::to_string(field.second) + "\n";
    return text;
}

peernet::HttpReply ExplorerReads::handle(const peernet::HttpRequest& request) {
    if (m_key.empty() || request.method != "GET" || !sameKey(request.header(kKeyHeader), m_key)) return notKnown();
    const std::string id = queryValue(request.target, "role");
    char* end = nullptr;
    const unsigned long roleId = id.empty() ? 0 : std::strtoul(id.c_str(), &end, 10);
    peernet::HttpReply reply;
    reply.headers.push_back("Content-Type: text/plain; charset=utf-8");
    std::lock_guard<std::mutex> lock(m_state.mutex);
    // An empty id leaves `end` null, and "12x" stops at the x; both find no entry. The range check
    // comes before the cast, which would otherwise turn 4294967296 into 0.
    const AccountEntry* entry = end && *end == '\0' && roleId <= 0xFFFFFFFFul
                                        ? m_state.findById(static_cast<uint32_t>(roleId))
                                        : nullptr;
    if (!entry || !entry->account.role) {
        reply.status = 404;
        reply.body = "no role " + id.substr(0, 16) + "\n";
        return reply;
    }
    reply.body = explorerRoleText(*entry->account.role);
    return reply;
}

}  // namespace devserver
