/*
 * Turns the server's world description, a JSON text, into a World, and decodes the recorded fight
 * frames it points to. readWorld loads the file and hands the text to parseWorld, which runs one
 * reader per section; the readers share a Checker that tests keys, types and ranges and appends
 * each fault, with its line and column, to one error list. A fault seldom stops the run, so one
 * pass reports many of them, and the World can be relied on when parseWorld returned true. The
 * order of the readers matters, because some sections are checked against accounts, exploration,
 * campaign or SDK data read before them. Hex records and the client's XML tables are found
 * relative to the world file, and the frame readers near the end check a record's layout before
 * its body is kept.
 */
#include "WorldData.h"

#include <json/json.h>
#include <tinyxml2.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <type_traits>

namespace devserver {
namespace {

// Upper limits for Checker::number, which takes its maximum as a 64-bit value. kU16 also bounds
// ids and counts that the readers test by hand, such as the drops of a dungeon, where the count is
// stored in 32 bits but may not pass 65535.
constexpr uint64_t kU8 = 0xFF;
constexpr uint64_t kU16 = 0xFFFF;
constexpr uint64_t kU32 = 0xFFFFFFFFull;
constexpr uint64_t kU64 = std::numeric_limits<uint64_t>::max();

// The put functions build broadcast bodies byte by byte. They take a 64-bit value and keep its low
// bits without a check, so the range has to be settled before the call; readParameter does this
// through Checker::number and its maximum.
void putU8(Bytes& out, uint64_t v) { out.push_back(static_cast<uint8_t>(v)); }
// Writes the high byte first: the tag 10616, which is 0x2978, goes out as 29 78. FightCursor::take
// reads recorded frames in the same byte order.
void putU16(Bytes& out, uint64_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
// The shift runs 24, 16, 8, 0, so the most significant byte comes first: 300 becomes 00 00 01 2C.
// The loop variable is signed because it has to fall below 0 to end the loop.
void putU32(Bytes& out, uint64_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
// The same scheme as putU32 over eight bytes, with the shift starting at 56.
void putU64(Bytes& out, uint64_t v) {
    for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
// The two-byte prefix counts bytes and not characters, so a name of two characters that take three
// bytes each in UTF-8 is written with the length 6. No terminating zero follows.
void putString(Bytes& out, const std::string& s) {
    putU16(out, s.size());
    out.insert(out.end(), s.begin(), s.end());
}

/// Walks the parsed document, checking keys and types; every fault is kept
/// with the place it was found.
class Checker {
public:
    // The path is copied, but the text and the error list are held by reference, so both must
    // outlive the checker. parseWorld keeps them alive for the whole run, and errors written here
    // appear directly in its caller's list.
    Checker(const std::string& path, const std::string& text, std::vector<std::string>& errors)
        : m_path(path), m_text(text), m_errors(errors) {}

    void fault(const Json::Value& at, const std::string& message) {
        m_errors.push_back(where(static_cast<size_t>(at.getOffsetStart())) + message);
    }
    std::string where(size_t offset) const {
        size_t line = 1;
        size_t column = 1;
        for (size_t i = 0; i < offset && i < m_text.size(); ++i) {
            if (m_text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return m_path + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
    }

    // The gate in front of onlyKeys and the member reads: those ask a value for its members, which
    // jsoncpp does not allow on a number, a string or a list. Callers skip the value when this
    // returns false, and the fault is then already recorded.
    bool isObject(const Json::Value& v, const std::string& what) {
        if (v.isObject()) return true;
        fault(v, what + " must be an object");
        return false;
    }
    /// Reports every key of `v` that is not in `keys`.
    void onlyKeys(const Json::Value& v, const std::string& what, std::initializer_list<const char*> keys) {
        // Reports a misspelt key, which would otherwise go unnoticed because an absent optional
        // key just leaves the default. The value must already have passed isObject. Each unknown
        // key gets its own fault at its own place.
        for (const std::string& name : v.getMemberNames()) {
            bool known = false;
            for (const char* key : keys) known = known || name == key;
            if (!known) fault(v[name], "unknown key \"" + name + "\" in " + what);
        }
    }
    // Returns true when the key is present and holds a whole number up to max, and writes out in
    // that case alone. An absent optional key gives false without a fault, and a bad value gives
    // false with one, so in both cases the caller's default survives. jsoncpp's isUInt64 also
    // accepts a real without a fraction, so 3.0 reads as 3, while -1 and 2.5 are refused.
    bool number(const Json::Value& v, const char* key, const std::string& what, uint64_t max, uint64_t& out,
                bool required) {
        if (!v.isMember(key)) {
            if (required) fault(v, what + " needs \"" + key + "\"");
            return false;
        }
        const Json::Value& field = v[key];
        // The type is tested before the value is taken, because asUInt64 on a string or a list
        // throws. The short circuit of the or keeps that call from running on such values.
        if (!field.isUInt64() || field.asUInt64() > max) {
            fault(field, "\"" + std::string(key) + "\" of " + what + " must be a whole number from 0 to " +
                             std::to_string(max));
            return false;
        }
        out = field.asUInt64();
        return true;
    }
    // Takes the upper limit from the type of the target, so the range of a key follows the struct
    // member it fills. For a uint16_t member 70000 is a fault and the member keeps its default;
    // for an int8_t member the limit is 127. Negative numbers are refused for signed members too,
    // and signedField is the reader for those.
    template <typename T>
    void field(const Json::Value& v, const char* key, const std::string& what, T& out, bool required = false) {
        uint64_t value = 0;
        if (number(v, key, what, static_cast<uint64_t>(std::numeric_limits<T>::max()), value, required)) {
            out = static_cast<T>(value);
        }
    }
    // Returns true for an empty string as well, so a caller that needs a non-empty one tests for
    // it after the call. The result also tells the caller that the key was given, which is how the
    // readers decide between an inline record and a file.
    bool text(const Json::Value& v, const char* key, const std::string& what, std::string& out, bool required) {
        if (!v.isMember(key)) {
            if (required) fault(v, what + " needs \"" + key + "\"");
            return false;
        }
        if (!v[key].isString()) {
            fault(v[key], "\"" + std::string(key) + "\" of " + what + " must be a string");
            return false;
        }
        out = v[key].asString();
        return true;
    }
    // An absent flag is not a fault and leaves out as it was, so the default of the struct stands.
    // A number such as 1 is refused: the value has to be the JSON true or false.
    bool flag(const Json::Value& v, const char* key, const std::string& what, bool& out) {
        if (!v.isMember(key)) return false;
        if (!v[key].isBool()) {
            fault(v[key], "\"" + std::string(key) + "\" of " + what + " must be true or false");
            return false;
        }
        out = v[key].asBool();
        return true;
    }
    /// The array under `key`, or null when absent or not an array (reported).
    const Json::Value* array(const Json::Value& v, const char* key, const std::string& what, bool required) {
        // The pointer refers into the parsed document and stays valid as long as the document
        // does, so it is used within the reader and not stored. Null covers both an absent key and
        // a wrong type, while an empty list gives a non-null pointer to a list without entries.
        if (!v.isMember(key)) {
            if (required) fault(v, what + " needs \"" + key + "\"");
            return nullptr;
        }
        if (!v[key].isArray()) {
            fault(v[key], "\"" + std::string(key) + "\" of " + what + " must be a list");
            return nullptr;
        }
        return &v[key];
    }

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    // A reference to the whole world text, kept for where(), which needs it to count lines. The
    // text itself is not copied.
    const std::string& m_text;
    std::vector<std::string>& m_errors;
};

// Accepts a relative path with forward slashes whose parts are real names: "ui/login.png" passes,
// while "/ui/a", "ui//a", "../a" and a name with a backslash do not. The first test also keeps
// name[0] and name.back() away from an empty string.
bool nameIsSafe(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..") return false;
    }
    // getline gives no empty last part after a final slash, so the loop sees just "ui" in "ui/"
    // and lets it through. This test refuses that form.
    return name.back() != '/';
}

// Compares against explicit ASCII ranges rather than isalnum, so the result does not depend on the
// locale and bytes of a multi-byte character are refused. An empty name is refused as well.
bool accountNameIsPlain(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '.' || c == '@' || c == '-';
        if (!plain) return false;
    }
    return true;
}

// "data/world.json" gives "data" and "world.json" gives ".". For "/world.json" the result is
// empty, and the slash that readBesideWorld adds then leads back to the root directory.
std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

/// Reads the file a world value names (relative to the world file unless
/// absolute) into `out`; a file that cannot be read is a fault at `at`.
bool readBesideWorld(Checker& c, const Json::Value& at, const std::string& source, std::string& out) {
    // With the world at data/world.json, the source "fights/a.hex" opens data/fights/a.hex, while
    // a source that begins with a slash is opened as it stands. The fault text shows the full path
    // that was tried, so a wrong base directory is easy to spot.
    const std::string full = !source.empty() && source[0] == '/' ? source : directoryOf(c.path()) + "/" + source;
    // Binary mode keeps the bytes as they are on disk. A resource's checksum is taken over this
    // content, and a translated line end would change it.
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        c.fault(at, "cannot read \"" + full + "\"");
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    out = content.str();
    return true;
}

// "version_gate" and "resources" are both required. The first test reports a gate that is there
// but is not an object through isObject, and the else branch reports one that is missing, so each
// case gives one fault and neither hides faults in the resources that follow.
void readGateAndResources(Checker& c, const Json::Value& root, World& world) {
    if (root.isMember("version_gate") && c.isObject(root["version_gate"], "\"version_gate\"")) {
        const Json::Value& gate = root["version_gate"];
        c.onlyKeys(gate, "\"version_gate\"", {"type", "version", "url"});
        c.text(gate, "type", "\"version_gate\"", world.gateType, true);
        c.text(gate, "version", "\"version_gate\"", world.gateVersion, true);
        c.text(gate, "url", "\"version_gate\"", world.gateUrl, true);
    } else if (!root.isMember("version_gate")) {
        c.fault(root, "the world needs \"version_gate\"");
    }
    if (!root.isMember("resources")) {
        c.fault(root, "the world needs \"resources\"");
        return;
    }
    const Json::Value& resources = root["resources"];
    if (!c.isObject(resources, "\"resources\"")) return;
    c.onlyKeys(resources, "\"resources\"", {"version", "files"});
    c.text(resources, "version", "\"resources\"", world.resourceVersion, true);
    const Json::Value* files = c.array(resources, "files", "\"resources\"", false);
    if (files == nullptr) return;
    // Names seen so far in this list; insert returns false for a repeated one. The set is separate
    // from world.resourceFiles so that a duplicate is found without walking the list.
    std::set<std::string> names;
    for (const Json::Value& entry : *files) {
        const std::string what = "a resource file";
        if (!c.isObject(entry, what)) continue;
        c.onlyKeys(entry, what, {"name", "version", "text", "file"});
        ResourceFile file;
        // The name rule is tested just when a string was read, since a missing name already has
        // its own fault. The bad entry is still added further down: the fault alone is enough to
        // make parseWorld return false.
        if (c.text(entry, "name", what, file.name, true) && !nameIsSafe(file.name)) {
            c.fault(entry["name"], "resource name \"" + file.name +
                                       "\" must be a relative path without \"..\", \".\" or empty parts");
        }
        if (!names.insert(file.name).second) c.fault(entry["name"], "a second resource named \"" + file.name + "\"");
        c.field(entry, "version", what, file.version);
        std::string source;
        const bool inline_ = c.text(entry, "text", what, file.content, false);
        const bool fromFile = c.text(entry, "file", what, source, false);
        // Equal flags mean that both sources were given or neither. An empty "text" counts as
        // given, so an empty resource can be written inline. A file is read in the branch where it
        // is the sole source, and then replaces the empty content.
        if (inline_ == fromFile) {
            c.fault(entry, "a resource file needs exactly one of \"text\" and \"file\"");
        } else if (fromFile) {
            readBesideWorld(c, entry["file"], source, file.content);
        }
        // The checksum has to be taken after the branch above, since a resource given by file has
        // its content from there on.
        file.checksum = md5Hex(file.content);
        world.resourceFiles.push_back(std::move(file));
    }
}

// The list is required and must not be empty. Ids are unique and limited to 16 bits, and entries
// keep the order of the file.
void readServers(Checker& c, const Json::Value& root, World& world) {
    const Json::Value* servers = c.array(root, "servers", "the world", true);
    if (servers == nullptr) return;
    if (servers->empty()) c.fault(*servers, "\"servers\" must name at least one server");
    std::set<int> ids;
    for (const Json::Value& entry : *servers) {
        const std::string what = "a server";
        if (!c.isObject(entry, what)) continue;
        c.onlyKeys(entry, what, {"name", "id", "state"});
        Server server;
        // The content rule applies to a name that was read; a missing one has been reported by
        // text(). A comma or a line feed anywhere in the name refuses it.
        if (c.text(entry, "name", what, server.name, true) &&
            (server.name.empty() || server.name.find_first_of(",\n") != std::string::npos)) {
            c.fault(entry["name"], "a server name must be non-empty and hold no comma or line feed");
        }
        uint64_t id = 0;
        // The id goes through a 64-bit local because number() writes that type, while the struct
        // holds an int. The duplicate test sits inside the branch, so an entry without a usable id
        // does not collide with another one on its default value.
        if (c.number(entry, "id", what, kU16, id, true)) {
            server.id = static_cast<int>(id);
            if (!ids.insert(server.id).second) c.fault(entry["id"], "a second server with id " + std::to_string(id));
        }
        uint64_t state = 2;
        // When the key is absent number() returns false and server.state keeps the default of its
        // struct. The value of the local takes part in nothing else.
        if (c.number(entry, "state", what, 255, state, false)) server.state = static_cast<int>(state);
        world.servers.push_back(std::move(server));
    }
}

/// The role record's values, shared by the roles and the new role's start.
void readRoleRecord(Checker& c, const Json::Value& v, const std::string& what, Role& role) {
    // Called by readRole for both kinds of role, after it checked the keys. None of these keys is
    // required: an absent one leaves the value the Role was built with, and the largest value
    // allowed follows from the type of each member.
    c.field(v, "level", what, role.level);
    c.field(v, "exp", what, role.exp);
    c.field(v, "coin", what, role.coin);
    c.field(v, "reputation", what, role.reputation);
    c.field(v, "gold", what, role.gold);
    c.field(v, "gold_bonus", what, role.goldBonus);
    c.field(v, "gold_used", what, role.goldUsed);
    c.field(v, "vip", what, role.vip);
    c.field(v, "gold_pay", what, role.goldPay);
    c.field(v, "energy", what, role.energy);
    c.field(v, "discovery", what, role.discovery);
    c.field(v, "pvp", what, role.pvp);
    c.field(v, "plunder", what, role.plunder);
    c.field(v, "shares", what, role.shares);
    c.field(v, "title", what, role.title);
    c.field(v, "head", what, role.head);
}

/// What a task's hand-in or a daily reward pays: "pays": [{"item" or
/// "general", "number"}].
void readPays(Checker& c, const Json::Value& e, const std::string& what, const std::string& pay,
              std::vector<TaskPay>& out) {
    // The caller names the pay in the pay argument, so the same code gives faults that speak of a
    // task or of a daily reward. Entries are appended in file order, also when a required key of
    // one was missing.
    const Json::Value* pays = c.array(e, "pays", what, false);
    if (pays == nullptr) return;
    for (const Json::Value& p : *pays) {
        if (!c.isObject(p, pay)) continue;
        c.onlyKeys(p, pay, {"item", "general", "number"});
        TaskPay one;
        // The presence of "general" decides the kind of the pay. It sets type 2, while an item
        // leaves the default type of TaskPay. If an entry holds both keys, the general is the one
        // that is read.
        if (p.isMember("general")) {
            one.type = 2;
            c.field(p, "general", pay, one.id, true);
        } else {
            c.field(p, "item", pay, one.id, true);
        }
        c.field(p, "number", pay, one.number, true);
        out.push_back(one);
    }
}

/// The role's tasks: {"id", "kind" 1-3, "status", "value", "target", "pays":
/// [{"item" or "general", "number"}], "finishes": [achievement ids]}; an id at
/// most once per kind; a task ready or handed in has reached its target.
void readTasks(Checker& c, const Json::Value& v, const std::string& what, Role& role) {
    // Tasks are read into the role one by one, and each is compared with those already stored, so
    // the check for repeated ids needs no second pass. The pays and the finished achievements are
    // optional lists.
    const Json::Value* list = c.array(v, "tasks", what, false);
    if (list == nullptr) return;
    for (const Json::Value& e : *list) {
        const std::string task = "a task";
        if (!c.isObject(e, task)) continue;
        c.onlyKeys(e, task, {"id", "kind", "status", "value", "target", "pays", "finishes"});
        TaskState t;
        c.field(e, "id", task, t.id, true);
        c.field(e, "kind", task, t.kind, true);
        c.field(e, "status", task, t.status);
        c.field(e, "value", task, t.value);
        c.field(e, "target", task, t.target);
        // Statuses from 3 up mean ready or handed in. A task with status 3, value 4 and target 5
        // is a fault, while status 2 with the same numbers is a task still under way.
        if (t.status >= 3 && t.value < t.target)
            c.fault(e["value"], "a task ready or handed in has reached its \"target\"");
        if (t.kind < 1 || t.kind > 3) c.fault(e["kind"], "a task's \"kind\" must be 1 (main), 2 (daily) or 3 (achievement)");
        // Compares with the tasks read before this one. The same id may stand once under each
        // kind, so id 5 of kind 1 and id 5 of kind 2 live side by side, while a second id 5 of
        // kind 1 is a fault.
        for (const TaskState& other : role.tasks)
            if (other.id == t.id && other.kind == t.kind) c.fault(e["id"], "a task id appears once per kind");
        readPays(c, e, task, "a task's pay", t.pays);
        if (const Json::Value* finishes = c.array(e, "finishes", task, false)) {
            for (const Json::Value& id : *finishes) {
                if (!id.isUInt()) c.fault(id, "a task finishes achievements by their ids");
                else t.finishes.push_back(id.asUInt());
            }
        }
        role.tasks.push_back(t);
    }
}

/// A role of an account, or (`start`) the start of a role created while
/// running, which has no name, sex, entry, generals or worn items of its own.
void readRole(Checker& c, const Json::Value& v, Role& role, bool start = false) {
    // One reader serves both kinds of role. The mode decides which keys are allowed, and for an
    // account's role it also requires a name; everything after that is shared. A key that a new
    // role may not have is reported by onlyKeys, so the shared reads further down do no harm when
    // they meet it, as the world is refused anyway.
    const std::string what = start ? "\"new_role\"" : "a role";
    if (start) {
        c.onlyKeys(v, what, {"guide", "items", "item_use", "daily", "level", "exp", "coin", "reputation", "gold",
                             "gold_bonus", "gold_used", "vip", "gold_pay", "energy", "discovery", "pvp", "plunder",
                             "shares", "title", "head", "tasks"});
    } else {
        c.onlyKeys(v, what, {"name", "sex", "entry", "guide", "generals", "items", "worn", "item_use", "daily", "level",
                             "exp", "coin", "reputation", "gold", "gold_bonus", "gold_used", "vip", "gold_pay",
                             "energy", "discovery", "pvp", "plunder", "shares", "title", "head", "lineup", "tasks",
                             "explored", "campaign"});
        if (c.text(v, "name", what, role.name, true) && role.name.empty())
            c.fault(v["name"], "a role name must not be empty");
    }
    // The wide limit lets number() accept any byte, and the test after it gives the clearer
    // message for values other than 1 and 2. Without the key the role keeps its default.
    uint64_t sex = 0;
    if (c.number(v, "sex", what, kU8, sex, false)) {
        if (sex != 1 && sex != 2) c.fault(v["sex"], "\"sex\" must be 1 (male) or 2 (female)");
        role.sex = static_cast<uint8_t>(sex);
    }
    c.field(v, "entry", what, role.entry);
    c.field(v, "guide", what, role.guide);
    c.field(v, "explored", what, role.explored);
    readRoleRecord(c, v, what, role);
    // The generals have to be read before "lineup", which may name just the uids found here. Only
    // "uid" and "type" are required; the other values fall back on the defaults of General.
    if (const Json::Value* list = c.array(v, "generals", what, false)) {
        for (const Json::Value& e : *list) {
            if (!c.isObject(e, "a general")) continue;
            c.onlyKeys(e, "a general", {"uid", "type", "rank", "level", "attack", "hp", "power", "exp"});
            General g;
            c.field(e, "uid", "a general", g.uid, true);
            c.field(e, "type", "a general", g.type, true);
            c.field(e, "rank", "a general", g.rank);
            c.field(e, "level", "a general", g.level);
            c.field(e, "attack", "a general", g.attack);
            c.field(e, "hp", "a general", g.hp);
            c.field(e, "power", "a general", g.power);
            c.field(e, "exp", "a general", g.exp);
            role.generals.push_back(g);
        }
    }
    if (const Json::Value* list = c.array(v, "items", what, false)) {
        for (const Json::Value& e : *list) {
            if (!c.isObject(e, "an item")) continue;
            c.onlyKeys(e, "an item", {"uid", "id", "level", "rank", "count", "rank_expiry", "exp"});
            Item item;
            c.field(e, "uid", "an item", item.uid, true);
            c.field(e, "id", "an item", item.id, true);
            c.field(e, "level", "an item", item.level);
            c.field(e, "rank", "an item", item.rank);
            c.field(e, "count", "an item", item.count);
            c.field(e, "rank_expiry", "an item", item.rankExpiry);
            c.field(e, "exp", "an item", item.exp);
            role.items.push_back(item);
        }
    }
    // Worn items are a list of their own beside the bag's items. Each one names the general who
    // wears it, which is why "general" is required here and has no counterpart in the items above.
    if (const Json::Value* list = c.array(v, "worn", what, false)) {
        for (const Json::Value& e : *list) {
            if (!c.isObject(e, "a worn item")) continue;
            c.onlyKeys(e, "a worn item", {"uid", "id", "level", "rank", "general", "pos", "rank_expiry", "exp"});
            WornItem item;
            c.field(e, "uid", "a worn item", item.uid, true);
            c.field(e, "id", "a worn item", item.id, true);
            c.field(e, "level", "a worn item", item.level);
            c.field(e, "rank", "a worn item", item.rank);
            c.field(e, "general", "a worn item", item.general, true);
            c.field(e, "pos", "a worn item", item.pos);
            c.field(e, "rank_expiry", "a worn item", item.rankExpiry);
            c.field(e, "exp", "a worn item", item.exp);
            role.worn.push_back(item);
        }
    }
    // Reads the won dungeons in the order of the file. Whether they exist in the campaign, and
    // follow its order, cannot be told yet, because the campaign is read later; checkRoleCampaigns
    // does that part.
    if (const Json::Value* list = c.array(v, "campaign", what, false)) {
        const std::string clearWhat = "a won campaign dungeon";
        for (const Json::Value& e : *list) {
            if (!c.isObject(e, clearWhat)) continue;
            c.onlyKeys(e, clearWhat, {"type", "dungeon", "stars", "left"});
            CampaignClear clear;
            c.field(e, "type", clearWhat, clear.type, true);
            c.field(e, "dungeon", clearWhat, clear.dungeon, true);
            c.field(e, "stars", clearWhat, clear.stars, true);
            if (clear.stars < 1 || clear.stars > 3) c.fault(e["stars"], "a won dungeon has 1 to 3 stars");
            // An absent "left" keeps the default of CampaignClear, while a written 0 is stored as
            // 0. The comparison with the dungeon's "max_times" waits for checkRoleCampaigns.
            uint64_t left = 0;
            if (c.number(e, "left", clearWhat, std::numeric_limits<uint16_t>::max(), left, false))
                clear.left = static_cast<uint16_t>(left);
            role.campaign.push_back(clear);
        }
    }
    if (const Json::Value* list = c.array(v, "item_use", what, false)) {
        for (const Json::Value& e : *list) {
            if (!c.isObject(e, "an item-use limit")) continue;
            c.onlyKeys(e, "an item-use limit", {"item", "left"});
            ItemUse use;
            c.field(e, "item", "an item-use limit", use.item, true);
            c.field(e, "left", "an item-use limit", use.left, true);
            role.itemUse.push_back(use);
        }
    }
    // Each daily state has its type and value, and may carry the pays of its reward, which go
    // through the same reader as those of a task.
    if (const Json::Value* list = c.array(v, "daily", what, false)) {
        for (const Json::Value& e : *list) {
            if (!c.isObject(e, "a daily state")) continue;
            c.onlyKeys(e, "a daily state", {"type", "value", "got", "pays"});
            DailyState state;
            c.field(e, "type", "a daily state", state.type, true);
            c.field(e, "value", "a daily state", state.value);
            c.field(e, "got", "a daily state", state.got);
            readPays(c, e, "a daily state", "a daily reward's pay", state.pays);
            role.daily.push_back(state);
        }
    }
    // Runs on the same object as the rest of the role, so it relies on the key check at the top
    // having allowed "tasks".
    readTasks(c, v, what, role);
    if (const Json::Value* list = c.array(v, "lineup", what, false)) {
        // A list that is too long is reported once, and the loop then stops at six so that it
        // stays inside the six line-up places. A shorter list leaves the remaining places at their
        // default.
        if (list->size() > 6) c.fault(*list, "\"lineup\" of " + what + " holds at most 6 positions");
        for (Json::ArrayIndex i = 0; i < list->size() && i < 6; ++i) {
            const Json::Value& uid = (*list)[i];
            // 0 stands for an empty place. Any other number has to be the uid of a general read
            // above. isUInt64 is tested first because asUInt64 on a string or a list throws. With
            // generals 11 and 12, the list [11, 0, 13] is refused at 13, and that place keeps its
            // default.
            const bool owned = uid.isUInt64() && (uid.asUInt64() == 0 ||
                std::any_of(role.generals.begin(), role.generals.end(),
                            [&](const General& g) { return g.uid == uid.asUInt64(); }));
            if (!owned) c.fault(uid, "a line-up position holds 0 or the uid of one of the role's generals");
            else role.lineup[i] = uid.asUInt64();
        }
    }
}

// A purchase kind from 1 to 5 may appear once, with its gain and its prices, which stay in the
// order of the file. The earlier purchases are searched directly, since there are at most five
// valid kinds.
void readPurchases(Checker& c, const Json::Value& root, World& world) {
    const Json::Value* list = c.array(root, "purchases", "the world", false);
    if (list == nullptr) return;
    for (const Json::Value& e : *list) {
        const std::string what = "a purchase";
        if (!c.isObject(e, what)) continue;
        c.onlyKeys(e, what, {"kind", "gain", "prices"});
        Purchase purchase;
        c.field(e, "kind", what, purchase.kind, true);
        if (purchase.kind < 1 || purchase.kind > 5) c.fault(e, "a purchase's \"kind\" is 1 to 5");
        for (const Purchase& other : world.purchases)
            if (other.kind == purchase.kind) c.fault(e, "a second purchase of kind " + std::to_string(purchase.kind));
        c.field(e, "gain", what, purchase.gain, true);
        if (const Json::Value* prices = c.array(e, "prices", what, true)) {
            for (const Json::Value& price : *prices) {
                if (!price.isUInt()) c.fault(price, "\"prices\" of a purchase must hold whole numbers");
                else purchase.prices.push_back(price.asUInt());
            }
        }
        world.purchases.push_back(std::move(purchase));
    }
}

// Has to run before the sections that name accounts, such as the mail, the events and the Home
// Land steads: they look the names up in world.accounts. Names and accids are each unique over the
// whole list.
void readAccounts(Checker& c, const Json::Value& root, World& world) {
    const Json::Value* accounts = c.array(root, "accounts", "the world", false);
    if (accounts == nullptr) return;
    std::set<std::string> names;
    std::set<uint32_t> ids;
    for (const Json::Value& entry : *accounts) {
        const std::string what = "an account";
        if (!c.isObject(entry, what)) continue;
        c.onlyKeys(entry, what, {"account", "password", "accid", "guest", "invite", "role"});
        Account account;
        if (c.text(entry, "account", what, account.name, true)) {
            // The two name faults exclude each other: a name with a forbidden character is not
            // entered in the set, so it does not lead to a second message when it is repeated.
            if (!accountNameIsPlain(account.name)) {
                c.fault(entry["account"], "an account name holds only letters, digits and \"_.@-\"");
            } else if (!names.insert(account.name).second) {
                c.fault(entry["account"], "a second account named \"" + account.name + "\"");
            }
        }
        if (c.text(entry, "password", what, account.password, true) && account.password.empty()) {
            c.fault(entry["password"], "an account password must not be empty");
        }
        uint64_t accid = 0;
        // 0 is refused as an accid, but is entered in the set like any other, so two accounts with
        // 0 give a fault for the value and another for the repetition.
        if (c.number(entry, "accid", what, kU32, accid, true)) {
            account.accid = static_cast<uint32_t>(accid);
            if (accid == 0) c.fault(entry["accid"], "\"accid\" must not be 0");
            if (!ids.insert(account.accid).second) c.fault(entry["accid"], "a second account with accid " + std::to_string(accid));
        }
        c.flag(entry, "guest", what, account.guest);
        c.field(entry, "invite", what, account.invite);
        // A "role" of null counts as an account without a role, the same as leaving the key out.
        // Any other value has to be an object.
        if (entry.isMember("role") && !entry["role"].isNull() && c.isObject(entry["role"], "\"role\"")) {
            Role role;
            readRole(c, entry["role"], role);
            // Setting the member is what marks the account as having a role; readMail and readRace
            // test it before they accept an account. It stays unset when the value was not an
            // object.
            account.role = std::move(role);
        }
        world.accounts.push_back(std::move(account));
    }
}

// The section is optional, and so is the list in it. A notice needs its id and its text, while the
// title may be missing.
void readNotices(Checker& c, const Json::Value& root, World& world) {
    if (!root.isMember("login_notices")) return;
    const Json::Value& v = root["login_notices"];
    if (!c.isObject(v, "\"login_notices\"")) return;
    c.onlyKeys(v, "\"login_notices\"", {"top", "content", "notices"});
    c.field(v, "top", "\"login_notices\"", world.topNotice);
    c.field(v, "content", "\"login_notices\"", world.contentNotice);
    if (const Json::Value* list = c.array(v, "notices", "\"login_notices\"", false)) {
        for (const Json::Value& e : *list) {
            if (!c.isObject(e, "a notice")) continue;
            c.onlyKeys(e, "a notice", {"id", "title", "text"});
            Notice notice;
            c.field(e, "id", "a notice", notice.id, true);
            c.text(e, "title", "a notice", notice.title, false);
            c.text(e, "text", "a notice", notice.text, true);
            world.notices.push_back(std::move(notice));
        }
    }
}

/// One parameter of a template broadcast, written with its tag.
void readParameter(Checker& c, const Json::Value& p, Bytes& body) {
    // A parameter goes out as a tag followed by its value. The plain kinds have one-byte tags from
    // 241 to 246, while an item has the two-byte tag 10616 (29 78) and a general 10418 (28 B2).
    // The first bytes 41 and 40 do not clash with the plain tags.
    if (!c.isObject(p, "a broadcast parameter")) return;
    // One key per parameter is what lets the code take the first member name as the kind. The size
    // test also guards front(), which needs at least one name.
    if (p.size() != 1) {
        c.fault(p, "a broadcast parameter has exactly one key: u8, u16, u32, u64, bool, string, item or general");
        return;
    }
    const std::string kind = p.getMemberNames().front();
    const std::string what = "a broadcast parameter";
    uint64_t value = 0;
    // Each test pairs the kind with a successful read. When the number is out of range the branch
    // is not taken and control falls through the others, none of which match that kind, so nothing
    // is written to the body.
    if (kind == "u8" && c.number(p, "u8", what, kU8, value, true)) {
        // The tag and the value are written together after the value was accepted, so a refused
        // value does not leave a lone tag behind. A u16 of 300 gives F2 01 2C.
        putU8(body, 241), putU8(body, value);
    } else if (kind == "u16" && c.number(p, "u16", what, kU16, value, true)) {
        putU8(body, 242), putU16(body, value);
    } else if (kind == "u32" && c.number(p, "u32", what, kU32, value, true)) {
        putU8(body, 243), putU32(body, value);
    } else if (kind == "u64" && c.number(p, "u64", what, kU64, value, true)) {
        putU8(body, 244), putU64(body, value);
    } else if (kind == "bool") {
        bool yes = false;
        // The value is one byte, 1 for true and 0 for false, after its tag. Here flag() reports a
        // wrong type, and the branch for this kind has been taken already, so the last test of the
        // chain is not reached.
        if (c.flag(p, "bool", what, yes)) putU8(body, 245), putU8(body, yes ? 1 : 0);
    } else if (kind == "string") {
        std::string text;
        if (c.text(p, "string", what, text, true)) putU8(body, 246), putString(body, text);
    } else if (kind == "item") {
        const Json::Value& item = p["item"];
        if (!c.isObject(item, "an item parameter")) return;
        c.onlyKeys(item, "an item parameter", {"id", "level", "rank", "count"});
        // The defaults describe one plain piece: count 1, level 0 and rank 0. The id has to be
        // given.
        uint16_t id = 0, count = 1;
        uint8_t level = 0, rank = 0;
        c.field(item, "id", "an item parameter", id, true);
        c.field(item, "level", "an item parameter", level);
        c.field(item, "rank", "an item parameter", rank);
        c.field(item, "count", "an item parameter", count);
        // The order on the wire is tag, id, level, rank, count, with level and rank as single
        // bytes. Item 300 with the defaults gives 29 78 01 2C 00 00 00 01.
        putU16(body, 10616), putU16(body, id), putU8(body, level), putU8(body, rank), putU16(body, count);
    } else if (kind == "general") {
        const Json::Value& general = p["general"];
        if (!c.isObject(general, "a general parameter")) return;
        c.onlyKeys(general, "a general parameter", {"type", "rank", "level"});
        uint16_t type = 0, rank = 0, level = 1;
        c.field(general, "type", "a general parameter", type, true);
        c.field(general, "rank", "a general parameter", rank);
        c.field(general, "level", "a general parameter", level);
        // The order differs from that of an item: rank, level and then type, each in two bytes.
        // Type 5 of rank 1 at level 10 gives 28 B2 00 01 00 0A 00 05.
        putU16(body, 10418), putU16(body, rank), putU16(body, level), putU16(body, type);
    } else if (kind != "u8" && kind != "u16" && kind != "u32" && kind != "u64" && kind != "string") {
        // Reached for a kind that no branch knows. The number kinds are left out in the condition
        // because they also arrive here after number() has refused their value, and a second fault
        // would call a known key unknown.
        c.fault(p[kind], "unknown key \"" + kind + "\" in a broadcast parameter");
    }
}

// Builds each broadcast as a ready body with its message id: 10301 for a plain text, 10308 for a
// template with parameters. The list keeps the order of the file. Without the section the world
// keeps its default interval and has no messages.
void readBroadcasts(Checker& c, const Json::Value& root, World& world) {
    if (!root.isMember("broadcasts")) return;
    const Json::Value& v = root["broadcasts"];
    if (!c.isObject(v, "\"broadcasts\"")) return;
    c.onlyKeys(v, "\"broadcasts\"", {"interval_seconds", "messages"});
    uint64_t interval = 5;
    // The limit is one hour. 0 passes the range test of number() and is then refused with its own
    // message. An absent key leaves world.broadcastInterval at its default.
    if (c.number(v, "interval_seconds", "\"broadcasts\"", 3600, interval, false)) {
        if (interval == 0) c.fault(v["interval_seconds"], "\"interval_seconds\" must be at least 1");
        world.broadcastInterval = static_cast<int>(interval);
    }
    const Json::Value* list = c.array(v, "messages", "\"broadcasts\"", false);
    if (list == nullptr) return;
    for (const Json::Value& e : *list) {
        const std::string what = "a broadcast";
        if (!c.isObject(e, what)) continue;
        c.onlyKeys(e, what, {"text", "template", "params"});
        Broadcast broadcast;
        std::string text;
        // Equal answers mean that both keys or neither are there. The entry is dropped at once,
        // since the branches below could not tell which body to build.
        if (e.isMember("text") == e.isMember("template")) {
            c.fault(e, "a broadcast needs exactly one of \"text\" and \"template\"");
            continue;
        }
        if (c.text(e, "text", what, text, false)) {
            broadcast.id = 10301;
            putString(broadcast.body, text);
            if (e.isMember("params")) c.fault(e["params"], "a text broadcast takes no \"params\"");
        } else {
            uint64_t id = 0;
            c.number(e, "template", what, kU16, id, true);
            broadcast.id = 10308;
            putU16(broadcast.body, id);
            const Json::Value* params = c.array(e, "params", what, false);
            // The body of a template is its id, the number of parameters and the parameters. The
            // count is the length of the list as written. A refused parameter adds no bytes, so
            // count and bytes could differ, but then a fault is on record and the world is not
            // used.
            putU16(broadcast.body, params != nullptr ? params->size() : 0);
            if (params != nullptr) {
                for (const Json::Value& p : *params) readParameter(c, p, broadcast.body);
            }
        }
        world.broadcasts.push_back(std::move(broadcast));
    }
}

/// Bytes written as hex pairs, blanks between pairs; "#" to the end of a line is a comment.
bool parseHexRecord(const std::string& text, Bytes& out) {
    // Two hex digits make a byte: "0A ff" gives 10 and 255. The halves of a pair must touch, so "0
    // A" fails, and so does "ABC", whose last digit has no partner. On failure out holds the bytes
    // decoded up to that place, so callers look at the result before they use it.
    out.clear();
    // The first digit of a pair that waits for its second, or -1 when none waits. The value
    // doubles as the state of the parser.
    int high = -1;
    bool comment = false;
    for (char ch : text) {
        // The line feed is tested before the skip, because it has to end the comment and would
        // otherwise be skipped with it. After that it goes on through the chain and counts as a
        // blank.
        if (ch == '\n') comment = false;
        if (comment) continue;
        if (ch == '#') {
            comment = true;
            continue;
        }
        int digit = -1;
        if (ch >= '0' && ch <= '9') digit = ch - '0';
        else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
        else if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
            // A blank after a single digit would split a pair. The same test catches a digit
            // followed by a comment, since the line feed that ends the comment arrives here with
            // the digit still waiting.
            if (high >= 0) return false;
            continue;
        } else {
            return false;
        }
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    // False when the text ended in the middle of a pair. An empty text, or one of comments alone,
    // succeeds with no bytes; the frame readers refuse such a record by its length.
    return high < 0;
}

// Reads an optional list of 16-bit ids in file order. A bad entry is reported and left out, and
// the rest is still read. 0 is accepted, unlike in the id lists of "compose".
void readIdList(Checker& c, const Json::Value& v, const char* key, const std::string& what,
                std::vector<uint16_t>& out) {
    const Json::Value* list = c.array(v, key, what, false);
    if (list == nullptr) return;
    for (const Json::Value& id : *list) {
        if (!id.isUInt() || id.asUInt() > 65535) {
            c.fault(id, "\"" + std::string(key) + "\" of " + what + " must hold whole numbers from 0 to 65535");
            continue;
        }
        out.push_back(static_cast<uint16_t>(id.asUInt()));
    }
}

void readAttachments(Checker& c, const Json::Value& v, const char* key, const std::string& what,
                     std::vector<std::pair<uint16_t, uint32_t>>& out);
/// The [id, count] pairs of an array.
void readAttachmentList(Checker& c, const Json::Value& list, const std::string& what,
                        std::vector<std::pair<uint16_t, uint32_t>>& out);

// Reads the chapters, what is open, the shops and a fight given as hex in the world file itself.
// It has to run before readShops, which checks the goods named by these shops against its own
// goods records.
void readExploration(Checker& c, const Json::Value& root, World& world) {
    if (!root.isMember("exploration")) return;
    const Json::Value& v = root["exploration"];
    const std::string what = "\"exploration\"";
    if (!c.isObject(v, what)) return;
    c.onlyKeys(v, what, {"auto_vip_limit", "active_limit", "role_exp", "general_exp", "coin", "crit", "crit_every", "chapters",
                         "opens", "open_at_start", "shops", "fight"});
    Exploration& e = world.exploration;
    c.field(v, "auto_vip_limit", what, e.autoVipLimit);
    c.field(v, "active_limit", what, e.activeLimit);
    c.field(v, "role_exp", what, e.roleExp);
    c.field(v, "general_exp", what, e.gerExp);
    c.field(v, "coin", what, e.coin);
    c.field(v, "crit", what, e.crit);
    c.field(v, "crit_every", what, e.critEvery);
    if (const Json::Value* chapters = c.array(v, "chapters", what, false)) {
        for (const Json::Value& entry : *chapters) {
            const std::string chapterWhat = "an explored chapter";
            if (!c.isObject(entry, chapterWhat)) continue;
            c.onlyKeys(entry, chapterWhat,
                       {"id", "type", "give_up", "dungeons", "coin", "close_after", "collect_after", "cost",
                        "dungeon_rewards", "dungeon_drops", "treasure"});
            // The lists of a chapter depend on each other: the dungeons come first, and the
            // rewards and the drops are then measured against them, one entry per dungeon.
            ExploreChapter chapter;
            c.field(entry, "id", chapterWhat, chapter.id, true);
            c.field(entry, "type", chapterWhat, chapter.type);
            if (chapter.type < 1 || chapter.type > 5) c.fault(entry, "the type of an explored chapter runs 1 to 5");
            c.flag(entry, "give_up", chapterWhat, chapter.giveUp);
            readIdList(c, entry, "dungeons", chapterWhat, chapter.dungeons);
            c.field(entry, "coin", chapterWhat, chapter.coin);
            c.field(entry, "close_after", chapterWhat, chapter.closeAfter);
            c.field(entry, "collect_after", chapterWhat, chapter.collectAfter);
            readAttachments(c, entry, "treasure", chapterWhat, chapter.treasure);
            if (const Json::Value* rewards = c.array(entry, "dungeon_rewards", chapterWhat, false)) {
                if (rewards->size() != chapter.dungeons.size())
                    c.fault(*rewards, "\"dungeon_rewards\" of an explored chapter holds one [coins, experience] per dungeon");
                for (const Json::Value& reward : *rewards) {
                    // isArray is tested first, since the iteration needs a list. Two numbers are
                    // coins and experience, and a third is the experience of the generals: [100,
                    // 20] and [100, 20, 5] pass, [100] does not.
                    const bool numbers = reward.isArray() &&
                                         std::all_of(reward.begin(), reward.end(), [](const Json::Value& n) { return n.isUInt(); });
                    if (!numbers || reward.size() < 2 || reward.size() > 3) {
                        c.fault(reward, "a dungeon's reward is [coins, experience] or [coins, experience, general "
                                        "experience], whole numbers");
                        continue;
                    }
                    // The general experience starts without a value and is set when the third
                    // number is there, so a written 0 stays different from an entry that does not
                    // mention it.
                    ExploreChapter::DungeonReward paid{reward[0].asUInt(), reward[1].asUInt(), std::nullopt};
                    if (reward.size() == 3) paid.gerExp = reward[2].asUInt();
                    chapter.dungeonRewards.push_back(paid);
                }
            }
            if (const Json::Value* drops = c.array(entry, "dungeon_drops", chapterWhat, false)) {
                if (chapter.dungeonRewards.empty())
                    c.fault(*drops, "\"dungeon_drops\" of an explored chapter come with its \"dungeon_rewards\"");
                if (drops->size() != chapter.dungeons.size())
                    c.fault(*drops, "\"dungeon_drops\" of an explored chapter holds one list of [item, count] per dungeon");
                // Entry i belongs to dungeon i of the chapter. For this reason an empty list is
                // stored even for an entry that is not a list, which keeps the later entries at
                // their places.
                for (Json::ArrayIndex i = 0; i < drops->size(); ++i) {
                    const std::string dropWhat = "a dungeon's drops";
                    std::vector<std::pair<uint16_t, uint32_t>> items;
                    if (!(*drops)[i].isArray()) {
                        c.fault((*drops)[i], dropWhat + " are a list of [item, count]");
                    } else {
                        readAttachmentList(c, (*drops)[i], dropWhat, items);
                        // The pair reader accepts any 32-bit count, so the narrower range of a
                        // drop is tested here. A count of 0 is refused as well as one above 65535.
                        for (const auto& [item, count] : items)
                            if (count == 0 || count > kU16)
                                c.fault((*drops)[i], "a drop of " + dropWhat + " counts 1 to 65535 of item " +
                                                         std::to_string(item));
                    }
                    chapter.dungeonDrops.push_back(std::move(items));
                }
            }
            // A wrong number of prices is one fault, and the loop is capped at three so that it
            // stays within chapter.cost. A price that is not a whole number leaves the default at
            // its place.
            if (const Json::Value* cost = c.array(entry, "cost", chapterWhat, false)) {
                if (cost->size() != 3) c.fault(*cost, "\"cost\" of an explored chapter holds three prices");
                for (Json::ArrayIndex i = 0; i < cost->size() && i < 3; ++i) {
                    if (!(*cost)[i].isUInt()) c.fault((*cost)[i], "a price must be a whole number");
                    else chapter.cost[i] = (*cost)[i].asUInt();
                }
            }
            e.chapters.push_back(std::move(chapter));
        }
    }
    readIdList(c, v, "opens", what, e.opens);
    readIdList(c, v, "open_at_start", what, e.openAtStart);
    if (const Json::Value* shops = c.array(v, "shops", what, false)) {
        for (const Json::Value& entry : *shops) {
            const std::string shopWhat = "an explore shop";
            if (!c.isObject(entry, shopWhat)) continue;
            c.onlyKeys(entry, shopWhat, {"shop", "template", "refresh_after", "goods"});
            ExploreShop shop;
            c.field(entry, "shop", shopWhat, shop.shop, true);
            c.field(entry, "template", shopWhat, shop.templateId);
            // An explore shop uses one of two templates. The shop number itself is free here, and
            // readShops later looks for goods under that number.
            if (shop.templateId != 6666 && shop.templateId != 8888)
                c.fault(entry, "the template of an explore shop is 6666 or 8888");
            c.field(entry, "refresh_after", shopWhat, shop.refreshAfter);
            readIdList(c, entry, "goods", shopWhat, shop.goods);
            e.shops.push_back(std::move(shop));
        }
    }
    std::string fight;
    // The bytes go straight into e.fight. They are checked for being hex pairs, while the layout
    // of the record is not looked at in this section.
    if (c.text(v, "fight", what, fight, false) && !parseHexRecord(fight, e.fight)) {
        c.fault(v["fight"], "\"fight\" of " + what + " must be hex byte pairs");
    }
}

// Shared by the summon boxes, the box items and the cards. The prizes keep their file order, and
// an absent list gives none without a fault, so a caller that needs prizes tests for them itself.
void readPrizes(Checker& c, const Json::Value& v, const char* key, const std::string& what,
                std::vector<Prize>& out) {
    const Json::Value* list = c.array(v, key, what, false);
    if (list == nullptr) return;
    const std::string prizeWhat = "a prize of " + what;
    for (const Json::Value& entry : *list) {
        if (!c.isObject(entry, prizeWhat)) continue;
        c.onlyKeys(entry, prizeWhat, {"kind", "id", "count"});
        Prize prize;
        c.field(entry, "kind", prizeWhat, prize.kind, true);
        if (prize.kind < 1 || prize.kind > 7) c.fault(entry, "the kind of a prize runs 1 to 7");
        // Kinds 6 and 7 name something by its id, so the id becomes required for them. The kind
        // therefore has to be read first.
        c.field(entry, "id", prizeWhat, prize.id, prize.kind >= 6);
        c.field(entry, "count", prizeWhat, prize.count);
        out.push_back(prize);
    }
}

// Relies on world.exploration being read before: each good an explore shop sells must have a
// record with the same shop and goods number in the list read here. The goods come first in this
// reader too, because the mystery list and the explore shops are looked up in them.
void readShops(Checker& c, const Json::Value& root, World& world) {
    if (!root.isMember("shops")) return;
    const Json::Value& v = root["shops"];
    const std::string what = "\"shops\"";
    if (!c.isObject(v, what)) return;
    c.onlyKeys(v, what, {"goods", "mystery", "mystery_refresh_after", "mystery_level", "summon_boxes", "box_items",
                         "cards"});
    Shops& shops = world.shops;
    if (const Json::Value* goods = c.array(v, "goods", what, false)) {
        for (const Json::Value& entry : *goods) {
            const std::string goodsWhat = "a shop's goods";
            if (!c.isObject(entry, goodsWhat)) continue;
            c.onlyKeys(entry, goodsWhat,
                       {"shop", "goods", "money", "price", "limit", "vip", "reward_type", "reward", "count"});
            ShopGoods g;
            c.field(entry, "shop", goodsWhat, g.shop, true);
            c.field(entry, "goods", goodsWhat, g.goods, true);
            c.field(entry, "money", goodsWhat, g.money);
            if (g.money < 1 || g.money > 4) c.fault(entry, "the money of a goods runs 1 to 4");
            c.field(entry, "price", goodsWhat, g.price);
            c.field(entry, "limit", goodsWhat, g.limit);
            c.field(entry, "vip", goodsWhat, g.vip);
            c.field(entry, "reward_type", goodsWhat, g.rewardType);
            c.field(entry, "reward", goodsWhat, g.rewardValue, true);
            c.field(entry, "count", goodsWhat, g.rewardCount);
            shops.goods.push_back(g);
        }
    }
    // The place in this list is the slot, starting with 0, so the order of the file matters for
    // the checks below.
    readIdList(c, v, "mystery", what, shops.mystery);
    // The client's mystery page has typed slots: generals in the first four,
    // items in the last four; goods in the wrong slot could not be shown.
    if (shops.mystery.size() > 8) c.fault(v["mystery"], "the mystery shop has eight slots");
    for (size_t slot = 0; slot < shops.mystery.size() && slot < 8; ++slot) {
        const uint16_t id = shops.mystery[slot];
        // Looks for the goods record with this id in shop 6666. The same id under another shop
        // does not count.
        const auto goods = std::find_if(shops.goods.begin(), shops.goods.end(), [id](const ShopGoods& g) {
            return g.shop == 6666 && g.goods == id;
        });
        if (goods == shops.goods.end()) {
            // A reward type of 0 means a general. The comparison of two truth values fails when
            // they differ: a general in slot 2 gives true and true and passes, a general in slot 5
            // gives true and false and is a fault, as is an item in slot 1.
            c.fault(v["mystery"], "mystery goods " + std::to_string(id) + " is not a goods of shop 6666");
        } else if ((goods->rewardType == 0) != (slot < 4)) {
            c.fault(v["mystery"], "mystery goods " + std::to_string(id) + " in slot " + std::to_string(slot) +
                                          (slot < 4 ? " must give a general (slots 0-3)" : " must give an item (slots 4-7)"));
        }
    }
    // An explore shop sells as its goods records say, so each of its goods has one.
    for (const ExploreShop& shop : world.exploration.shops)
        for (uint16_t id : shop.goods)
            if (std::none_of(shops.goods.begin(), shops.goods.end(),
                             [&](const ShopGoods& g) { return g.shop == shop.shop && g.goods == id; }))
                c.fault(root["exploration"], "explore shop goods " + std::to_string(id) + " is not a goods of shop " +
                                                     std::to_string(shop.shop) + " in \"shops\"");
    c.field(v, "mystery_refresh_after", what, shops.mysteryRefreshAfter);
    c.field(v, "mystery_level", what, shops.mysteryLevel);
    if (const Json::Value* boxes = c.array(v, "summon_boxes", what, false)) {
        for (const Json::Value& entry : *boxes) {
            const std::string boxWhat = "a summon box";
            if (!c.isObject(entry, boxWhat)) continue;
            c.onlyKeys(entry, boxWhat,
                       {"id", "cost1", "cost10", "activity", "discount", "ends_after", "need_calls", "item",
                        "item_count", "prizes"});
            SummonBox box;
            c.field(entry, "id", boxWhat, box.id, true);
            c.field(entry, "cost1", boxWhat, box.cost1);
            c.field(entry, "cost10", boxWhat, box.cost10);
            c.flag(entry, "activity", boxWhat, box.activity);
            c.field(entry, "discount", boxWhat, box.discount);
            c.field(entry, "ends_after", boxWhat, box.endsAfter);
            c.field(entry, "need_calls", boxWhat, box.needCalls);
            c.field(entry, "item", boxWhat, box.item);
            c.field(entry, "item_count", boxWhat, box.itemCount);
            readPrizes(c, entry, "prizes", boxWhat, box.prizes);
            // readPrizes treats the list as optional, so the rule that a box has something to give
            // stands here. It also catches a list whose entries were not objects.
            if (box.prizes.empty()) c.fault(entry, "a summon box needs \"prizes\"");
            shops.boxes.push_back(std::move(box));
        }
    }
    if (const Json::Value* items = c.array(v, "box_items", what, false)) {
        for (const Json::Value& entry : *items) {
            const std::string itemWhat = "a box item";
            if (!c.isObject(entry, itemWhat)) continue;
            c.onlyKeys(entry, itemWhat, {"item", "rewards"});
            BoxItem item;
            c.field(entry, "item", itemWhat, item.item, true);
            readPrizes(c, entry, "rewards", itemWhat, item.rewards);
            shops.boxItems.push_back(std::move(item));
        }
    }
    readPrizes(c, v, "cards", what, shops.cards);
}

// Needs world.accounts for the owner and the seeds of the Home Land table for the machines, so the
// table has to be in place before the first stead is read. The caller has already made sure that
// the entry is an object.
void readHomeLandStead(Checker& c, const Json::Value& entry, const World& world, HomeLandStead& stead) {
    const std::string what = "a Home Land stead";
    c.onlyKeys(entry, what, {"account", "energy_times", "mating_times", "mating_add", "pet", "machines", "logs"});
    if (c.text(entry, "account", what, stead.account, true)) {
        const bool known = std::any_of(world.accounts.begin(), world.accounts.end(),
                                       [&](const Account& a) { return a.name == stead.account; });
        if (!known) c.fault(entry["account"], "Home Land stead of an unknown account \"" + stead.account + "\"");
    }
    c.field(entry, "energy_times", what, stead.energyTimes);
    c.field(entry, "mating_times", what, stead.matingTimes);
    c.field(entry, "mating_add", what, stead.matingAdd);
    // A stead may have no pet. Once the key is there, type and uid are required, while quality and
    // level fall back on their defaults.
    if (entry.isMember("pet") && c.isObject(entry["pet"], "the pet of " + what)) {
        const Json::Value& pet = entry["pet"];
        const std::string petWhat = "a Home Land pet";
        c.onlyKeys(pet, petWhat, {"type", "uid", "quality", "level"});
        c.field(pet, "type", petWhat, stead.petType, true);
        c.field(pet, "uid", petWhat, stead.petUid, true);
        c.field(pet, "quality", petWhat, stead.petQuality);
        c.field(pet, "level", petWhat, stead.petLevel);
    }
    // Machine numbers seen in this stead. The set is local to the call, so another stead may use
    // the same numbers.
    std::set<uint8_t> numbers;
    if (const Json::Value* machines = c.array(entry, "machines", what, false)) {
        for (const Json::Value& m : *machines) {
            const std::string machineWhat = "a Home Land machine";
            if (!c.isObject(m, machineWhat)) continue;
            c.onlyKeys(m, machineWhat, {"number", "seed", "ripe_in", "harvest", "add_energy", "product_times"});
            HomeLandMachine machine;
            c.field(m, "number", machineWhat, machine.number, true);
            // A number out of range is not entered in the set, so it gives one message and not
            // also one about a repetition.
            if (machine.number < 1 || machine.number > 6) c.fault(m, "a Home Land machine number is 1 to 6");
            else if (!numbers.insert(machine.number).second) c.fault(m, "a second Home Land machine " + std::to_string(machine.number));
            c.field(m, "seed", machineWhat, machine.seed);
            c.field(m, "ripe_in", machineWhat, machine.ripeIn);
            // The client draws the growth as the share of the seed's growing
            // time already passed: a machine that ripens later than a whole
            // growing time from now would show a full bar while it grows.
            const auto seed = std::find_if(world.homeland.seeds.begin(), world.homeland.seeds.end(),
                                           [&](const HomeLandSeed& s) { return s.item == machine.seed; });
            // With a growing time of 3600 s, "ripe_in" 3600 passes and 4000 is a fault. Seed 0
            // means that nothing grows, and a seed which the table does not list has no growing
            // time to compare with, so neither is tested.
            if (machine.seed != 0 && seed != world.homeland.seeds.end() && machine.ripeIn > seed->ripeTime)
                c.fault(m, "a Home Land machine ripens in " + std::to_string(machine.ripeIn) +
                                   " s, later than its seed's whole growing time of " +
                                   std::to_string(seed->ripeTime) + " s");
            c.field(m, "harvest", machineWhat, machine.harvest);
            c.field(m, "add_energy", machineWhat, machine.addEnergy);
            c.field(m, "product_times", machineWhat, machine.productTimes);
            stead.machines.push_back(machine);
        }
    }
    if (const Json::Value* logs = c.array(entry, "logs", what, false)) {
        for (const Json::Value& l : *logs) {
            const std::string logWhat = "a Home Land log";
            if (!c.isObject(l, logWhat)) continue;
            c.onlyKeys(l, logWhat, {"name", "type", "machine", "monster", "add", "ago"});
            HomeLandLog log;
            c.text(l, "name", logWhat, log.name, true);
            c.field(l, "type", logWhat, log.type, true);
            if (log.type != 1 && log.type != 2) c.fault(l, "a Home Land log is of type 1 (charge) or 2 (gene fusion)");
            c.field(l, "machine", logWhat, log.machine);
            c.text(l, "monster", logWhat, log.monster, false);
            c.field(l, "add", logWhat, log.add);
            c.field(l, "ago", logWhat, log.ago);
            stead.logs.push_back(log);
        }
    }
}

/// The client's Home Land table ("xml/homeland.xml"): the seeds, the
/// machines' unlock rules and the products by level. A table that does not
/// parse, or a row without its numbers, is a fault at `at`.
void readHomeLandTable(Checker& c, const Json::Value& at, const std::string& text, HomeLand& homeland) {
    // Parse takes the length, so the text needs no closing zero. The faults point at the "table"
    // value in the world file, since the checker can place offsets in that text and not in the
    // XML.
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS || doc.RootElement() == nullptr) {
        c.fault(at, "the Home Land table is not XML");
        return;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    // Reads one attribute into a member of whatever integer type it has. decltype(out) is a
    // reference, so the reference is removed before the limits are asked: for a uint8_t member 300
    // is a fault. On a fault the member keeps its default and the row is still added, so each
    // missing attribute of a row gets its own message.
    const auto number = [&](const tinyxml2::XMLElement* e, const char* name, auto& out) {
        unsigned int value = 0;
        if (e->QueryUnsignedAttribute(name, &value) != tinyxml2::XML_SUCCESS ||
            value > std::numeric_limits<std::remove_reference_t<decltype(out)>>::max()) {
            c.fault(at, std::string("a Home Land table row <") + e->Name() + "> without a number \"" + name + "\"");
            return;
        }
        out = static_cast<std::remove_reference_t<decltype(out)>>(value);
    };
    // A missing section leaves its list empty without a fault. The names in the table differ from
    // those of the struct: "typeid" is the item a seed is, and "type" is its kind.
    if (const tinyxml2::XMLElement* seeds = root->FirstChildElement("Seeds")) {
        for (const tinyxml2::XMLElement* e = seeds->FirstChildElement("Seed"); e; e = e->NextSiblingElement("Seed")) {
            HomeLandSeed seed;
            number(e, "typeid", seed.item);
            number(e, "type", seed.type);
            number(e, "ripeTime", seed.ripeTime);
            number(e, "price", seed.price);
            homeland.seeds.push_back(seed);
        }
    }
    if (const tinyxml2::XMLElement* machines = root->FirstChildElement("Machines")) {
        for (const tinyxml2::XMLElement* e = machines->FirstChildElement("Machine"); e;
             e = e->NextSiblingElement("Machine")) {
            HomeLandMachineRule rule;
            number(e, "Number", rule.number);
            number(e, "needLevel", rule.needLevel);
            number(e, "needDiamond", rule.needDiamond);
            homeland.machines.push_back(rule);
        }
    }
    if (const tinyxml2::XMLElement* products = root->FirstChildElement("Products")) {
        for (const tinyxml2::XMLElement* e = products->FirstChildElement("Product"); e;
             e = e->NextSiblingElement("Product")) {
            HomeLandProduct product;
            number(e, "level", product.level);
            number(e, "basecoin", product.coin);
            number(e, "basereputation", product.reputation);
            homeland.products.push_back(product);
        }
    }
}

// The table is read before the steads, because the check of a machine's ripening time looks up the
// seeds. Without a table the seed list is empty and that check does not apply.
void readHomeLand(Checker& c, const Json::Value& root, World& world) {
    if (!root.isMember("homeland")) return;
    const Json::Value& v = root["homeland"];
    const std::string what = "\"homeland\"";
    if (!c.isObject(v, what)) return;
    c.onlyKeys(v, what, {"table", "steads"});
    std::string table;
    std::string tableText;
    // The file is opened when the key holds a string, and parsed when it could be read. A failure
    // at either step has reported itself, and the steads are read all the same.
    if (c.text(v, "table", what, table, false) && readBesideWorld(c, v["table"], table, tableText))
        readHomeLandTable(c, v["table"], tableText, world.homeland);
    std::set<std::string> accounts;
    if (const Json::Value* steads = c.array(v, "steads", what, false)) {
        for (const Json::Value& entry : *steads) {
            if (!c.isObject(entry, "a Home Land stead")) continue;
            HomeLandStead stead;
            readHomeLandStead(c, entry, world, stead);
            // The owner's name is entered before the stead is moved into the list, as it could not
            // be read from it afterwards. A second stead of the same owner is reported and
            // dropped.
            if (!accounts.insert(stead.account).second) {
                c.fault(entry, "a second Home Land stead of \"" + stead.account + "\"");
                continue;
            }
            world.homeland.steads.push_back(std::move(stead));
        }
    }
}

/// The guess's stakes and counts and the two record lists of "worldking".
void readWorldKingGuessAndRecords(Checker& c, const Json::Value& v, const std::string& what, WorldKing& k) {
    // The defaults give way when the list is there, and not before, so a world without the key
    // keeps them. The count is taken over the stakes that were accepted: a list of six with a 0 in
    // it gives one fault for the 0 and one for the length.
    if (const Json::Value* stakes = c.array(v, "guess_stakes", what, false)) {
        k.guessStakes.clear();
        for (const Json::Value& stake : *stakes) {
            if (!stake.isUInt() || stake.asUInt() == 0) {
                c.fault(stake, "a guess stake of " + what + " is a whole number from 1");
                continue;
            }
            k.guessStakes.push_back(stake.asUInt());
        }
        if (k.guessStakes.size() != 6) c.fault(*stakes, "\"guess_stakes\" of " + what + " holds six stakes");
    }
    c.field(v, "guess_ends_in", what, k.guessEndsIn);
    c.field(v, "guess_odd", what, k.guessOdd);
    c.field(v, "guess_even", what, k.guessEven);
    // Shared by both record lists, so a replay id that appears among the own records may not come
    // back among the general ones.
    std::set<uint64_t> replays;
    // The two lists have different keys but the same struct, so one loop reads both, and own
    // decides which keys are allowed and which members are filled.
    for (const char* list : {"own_records", "records"}) {
        const Json::Value* lines = c.array(v, list, what, false);
        if (!lines) continue;
        const bool own = std::string(list) == "own_records";
        for (const Json::Value& entry : *lines) {
            const std::string lineWhat = "a World King record";
            if (!c.isObject(entry, lineWhat)) continue;
            if (own) c.onlyKeys(entry, lineWhat, {"attack", "won", "enemy", "rank", "replay_id", "age"});
            else c.onlyKeys(entry, lineWhat, {"type", "attacker", "defender", "streak", "kills", "replay_id", "age"});
            WorldKingRecordLine line;
            if (own) {
                c.field(entry, "attack", lineWhat, line.attack);
                c.field(entry, "won", lineWhat, line.won);
                // For an own record the name of the enemy is kept in the attacker member, whoever
                // attacked; line.attack says which side that was. Code that shows these lines has
                // to know this.
                c.text(entry, "enemy", lineWhat, line.attacker, true);
                c.field(entry, "rank", lineWhat, line.rank);
            } else {
                c.field(entry, "type", lineWhat, line.type);
                c.text(entry, "attacker", lineWhat, line.attacker, true);
                c.text(entry, "defender", lineWhat, line.defender, true);
                c.field(entry, "streak", lineWhat, line.streak);
                c.field(entry, "kills", lineWhat, line.kills);
            }
            c.field(entry, "replay_id", lineWhat, line.replayId, true);
            c.field(entry, "age", lineWhat, line.age);
            // Runs before the line is moved into its list, because the replay id is read from it.
            // A repeated id is reported, and the line is still stored.
            if (!replays.insert(line.replayId).second)
                c.fault(entry, "a second World King record with replay " + std::to_string(line.replayId));
            (own ? k.ownRecords : k.records).push_back(std::move(line));
        }
    }
}

/// Another player's team, "generals": [[type, level, rank], ...] of whole
/// numbers to 65535, at most six.
void readTeam(Checker& c, const Json::Value& v, const std::string& what, std::vector<std::array<uint16_t, 3>>& out) {
    // The caller passes an empty list. Each general is a triple in the order type, level, rank, so
    // [12, 30, 2] is type 12 at level 30 and rank 2. The types are tested before the values, since
    // asUInt throws on a string.
    const Json::Value* generals = c.array(v, "generals", what, false);
    if (generals == nullptr) return;
    for (const Json::Value& g : *generals) {
        if (!g.isArray() || g.size() != 3 || !g[0].isUInt() || !g[1].isUInt() || !g[2].isUInt() ||
            g[0].asUInt() > 65535 || g[1].asUInt() > 65535 || g[2].asUInt() > 65535) {
            c.fault(g, "a general of " + what + " is [type, level, rank] of whole numbers to 65535");
            continue;
        }
        out.push_back({static_cast<uint16_t>(g[0].asUInt()), static_cast<uint16_t>(g[1].asUInt()),
                       static_cast<uint16_t>(g[2].asUInt())});
    }
    // Counts the generals that were accepted, after the loop. The triples refused above have their
    // own faults.
    if (out.size() > 6) c.fault(v["generals"], what + " fields at most six generals");
}

// Relies on world.accounts for the accounts signed up. The values keep the defaults of WorldKing
// where a key is absent, and the rules that tie attempts and records to the signed accounts come
// last, when all of them are known.
void readWorldKing(Checker& c, const Json::Value& root, World& world) {
    if (!root.isMember("worldking")) return;
    const Json::Value& v = root["worldking"];
    const std::string what = "\"worldking\"";
    if (!c.isObject(v, what)) return;
    c.onlyKeys(v, what, {"open", "ends_in", "group", "sign_vip", "sign_level", "sign_ends_in", "attempts",
                         "attempts_total", "attempt_price", "reset_price", "signed", "ladder", "guess_stakes",
                         "guess_ends_in", "guess_odd", "guess_even", "own_records", "records"});
    WorldKing& k = world.worldking;
    c.flag(v, "open", what, k.open);
    c.field(v, "ends_in", what, k.endsIn);
    c.field(v, "group", what, k.group);
    c.field(v, "sign_vip", what, k.signVip);
    c.field(v, "sign_level", what, k.signLevel);
    c.field(v, "sign_ends_in", what, k.signEndsIn);
    c.field(v, "attempts", what, k.attempts);
    c.field(v, "attempts_total", what, k.attemptsTotal);
    c.field(v, "attempt_price", what, k.attemptPrice);
    // The member's own type allows more than this, so the narrower limit is tested after the read.
    if (k.attemptPrice > 127) c.fault(v["attempt_price"], "the attempt price of " + what + " runs 0 to 127");
    c.field(v, "reset_price", what, k.resetPrice);
    if (const Json::Value* accounts = c.array(v, "signed", what, false)) {
        for (const Json::Value& name : *accounts) {
            // isString comes first, because asString on a list or an object throws. The names are
            // stored as they stand and are not checked for repetition.
            const bool known = name.isString() && std::any_of(world.accounts.begin(), world.accounts.end(),
                                                              [&](const Account& a) { return a.name == name.asString(); });
            if (!known) {
                c.fault(name, "\"signed\" of " + what + " names accounts of the world");
                continue;
            }
            k.signedAccounts.push_back(name.asString());
        }
    }
    // Role ids on this ladder. The set covers just this list, so the same id may also stand in
    // another section; listedPlayer then takes the first list that has it.
    std::set<uint32_t> ids;
    if (const Json::Value* ladder = c.array(v, "ladder", what, false)) {
        for (const Json::Value& entry : *ladder) {
            const std::string fighterWhat = "a World King fighter";
            if (!c.isObject(entry, fighterWhat)) continue;
            c.onlyKeys(entry, fighterWhat,
                       {"role_id", "name", "male", "level", "title", "power", "head", "server", "hp", "generals"});
            WorldKingFighter f;
            c.field(entry, "role_id", fighterWhat, f.roleId, true);
            if (!ids.insert(f.roleId).second) c.fault(entry, "a second World King fighter " + std::to_string(f.roleId));
            c.text(entry, "name", fighterWhat, f.name, true);
            c.field(entry, "male", fighterWhat, f.male);
            c.field(entry, "level", fighterWhat, f.level);
            c.field(entry, "title", fighterWhat, f.title);
            c.field(entry, "power", fighterWhat, f.power);
            c.field(entry, "head", fighterWhat, f.head);
            c.field(entry, "server", fighterWhat, f.server);
            c.field(entry, "hp", fighterWhat, f.hp);
            // The percentage is tested after the read because the type of the member allows more
            // than 100.
            if (f.hp > 100) c.fault(entry["hp"], "the HP percent of " + fighterWhat + " runs 0 to 100");
            readTeam(c, entry, fighterWhat, f.generals);
            k.ladder.push_back(std::move(f));
        }
    }
    // Has to come before the closing checks, which look at the own records it fills.
    readWorldKingGuessAndRecords(c, v, what, k);
    // The attempts spent and the own records belong to the roles signed up
    // from the start: with none, a role that signs up has every attempt and
    // no fight of its own, and the data may not say otherwise.
    if (k.signedAccounts.empty()) {
        if (v.isMember("attempts") && k.attempts != k.attemptsTotal)
            c.fault(v["attempts"], "\"attempts\" of " + what + " below \"attempts_total\" are those of "
                                   "\"signed\" accounts, and it names none");
        if (!k.ownRecords.empty())
            c.fault(v["own_records"], "\"own_records\" of " + what + " are those of \"signed\" accounts, and it "
                                      "names none");
    }
}

/// The foes of `chapter`'s dungeons from the client's chapter table
/// "chapter/chapter_<id>.xml" under `folder`: the general kinds of
/// "general01" to "general06" (0: nobody) at positions 1 to 6, at the
/// dungeon's "dungeon_level". A dungeon the table does not hold is a fault.
void readCampaignFoes(Checker& c, const Json::Value& at, const std::string& folder, CampaignChapter& chapter);

// Reads the fights first, since the dungeons name them, then the chapters, and last the foes from
// the client's tables, which are added to the dungeons already stored.
void readCampaign(Checker& c, const Json::Value& root, World& world) {
    if (!root.isMember("campaign")) return;
    const Json::Value& v = root["campaign"];
    const std::string what = "\"campaign\"";
    if (!c.isObject(v, what)) return;
    c.onlyKeys(v, what, {"types", "chapters", "fights", "levels", "sweep_times", "tables"});
    Campaign& campaign = world.campaign;
    // Without the key the campaign has difficulty 1 alone. A list that is given replaces this
    // default, even when it is empty.
    campaign.types = {1};
    if (const Json::Value* types = c.array(v, "types", what, false)) {
        campaign.types.clear();
        for (const Json::Value& type : *types) {
            if (!type.isUInt() || type.asUInt() < 1 || type.asUInt() > 3) {
                c.fault(type, "a campaign difficulty is 1, 2 or 3");
                continue;
            }
            campaign.types.push_back(static_cast<uint8_t>(type.asUInt()));
        }
    }
    c.field(v, "sweep_times", what, campaign.sweepTimes);
    if (const Json::Value* levels = c.array(v, "levels", what, false)) {
        for (const Json::Value& level : *levels) {
            if (!level.isUInt64()) c.fault(level, "\"levels\" of " + what + " must hold whole numbers");
            else campaign.levels.push_back(level.asUInt64());
        }
    }
    // Leads from a fight's name to its place in campaign.fights. A place is kept rather than a
    // pointer, because the list still grows and may move its elements.
    std::map<std::string, size_t> fightIndex;
    if (const Json::Value* fights = c.array(v, "fights", what, false)) {
        for (const Json::Value& entry : *fights) {
            const std::string fightWhat = "a campaign fight";
            if (!c.isObject(entry, fightWhat)) continue;
            c.onlyKeys(entry, fightWhat, {"name", "file", "hex"});
            CampaignFight fight;
            c.text(entry, "name", fightWhat, fight.name, true);
            std::string hex;
            std::string source;
            const bool inline_ = c.text(entry, "hex", fightWhat, hex, false);
            const bool fromFile = c.text(entry, "file", fightWhat, source, false);
            // The two flags are equal when both sources or neither were given. The entry is
            // dropped, since there is no single record to decode.
            if (inline_ == fromFile) {
                c.fault(entry, "a campaign fight needs exactly one of \"hex\" and \"file\"");
                continue;
            }
            // The place for later faults: the value that the record came from, so that the message
            // leads to the file name or to the inline text.
            const Json::Value& at = fromFile ? entry["file"] : entry["hex"];
            if (fromFile && !readBesideWorld(c, at, source, hex)) continue;
            Bytes frame;
            std::string why;
            // The steps run in order and stop at the first failure: hex pairs, then the layout of
            // the frame, then the name. The place that emplace stores is the size of the list
            // before the push, and the push happens just when the name was new, so names and
            // places stay in step.
            if (!parseHexRecord(hex, frame)) {
                c.fault(at, "a campaign fight must be hex byte pairs");
            } else if (!readCampaignFight(frame, fight, why)) {
                c.fault(at, "campaign fight \"" + fight.name + "\": " + why);
            } else if (!fightIndex.emplace(fight.name, campaign.fights.size()).second) {
                c.fault(entry["name"], "a second campaign fight named \"" + fight.name + "\"");
            } else {
                campaign.fights.push_back(std::move(fight));
            }
        }
    }
    // Chapter ids are unique, and dungeon ids are unique over all chapters, because a role's won
    // dungeon is named by its dungeon id without a chapter.
    std::set<uint16_t> chapterIds;
    std::set<uint16_t> dungeonIds;
    if (const Json::Value* chapters = c.array(v, "chapters", what, false)) {
        for (const Json::Value& entry : *chapters) {
            const std::string chapterWhat = "a campaign chapter";
            if (!c.isObject(entry, chapterWhat)) continue;
            c.onlyKeys(entry, chapterWhat, {"id", "dungeons"});
            CampaignChapter chapter;
            c.field(entry, "id", chapterWhat, chapter.id, true);
            if (!chapterIds.insert(chapter.id).second) c.fault(entry, "a second campaign chapter " + std::to_string(chapter.id));
            if (const Json::Value* dungeons = c.array(entry, "dungeons", chapterWhat, true)) {
                for (const Json::Value& d : *dungeons) {
                    const std::string dungeonWhat = "a campaign dungeon";
                    if (!c.isObject(d, dungeonWhat)) continue;
                    c.onlyKeys(d, dungeonWhat, {"id", "cost", "max_times", "fight", "reward"});
                    CampaignDungeon dungeon;
                    c.field(d, "id", dungeonWhat, dungeon.id, true);
                    c.field(d, "cost", dungeonWhat, dungeon.cost);
                    c.field(d, "max_times", dungeonWhat, dungeon.maxTimes);
                    if (d.isMember("reward")) {
                        const Json::Value& reward = d["reward"];
                        const std::string rewardWhat = "a campaign dungeon's reward";
                        if (c.isObject(reward, rewardWhat)) {
                            c.onlyKeys(reward, rewardWhat, {"coin", "role_exp", "ger_exp", "drops"});
                            c.field(reward, "coin", rewardWhat, dungeon.coin);
                            c.field(reward, "role_exp", rewardWhat, dungeon.roleExp);
                            c.field(reward, "ger_exp", rewardWhat, dungeon.gerExp);
                            readAttachments(c, reward, "drops", rewardWhat, dungeon.drops);
                            for (const auto& [item, count] : dungeon.drops)
                                if (count == 0 || count > kU16)
                                    c.fault(reward["drops"], "a drop of " + rewardWhat + " counts 1 to 65535 of item " +
                                                                 std::to_string(item));
                            // Marks that this dungeon pays what the world file says and not
                            // something else. It is set for an empty reward object too, so a
                            // dungeon can be made to pay nothing by its own reward.
                            dungeon.ownReward = true;
                        }
                    }
                    std::string fight;
                    // A named fight is turned into its place in the list. Without a name
                    // dungeon.fight keeps its default, and the test in the other branch makes sure
                    // that the campaign has at least one fight. This test needs the fights read
                    // beforehand.
                    if (c.text(d, "fight", dungeonWhat, fight, false)) {
                        auto found = fightIndex.find(fight);
                        if (found == fightIndex.end()) c.fault(d["fight"], "no campaign fight named \"" + fight + "\"");
                        else dungeon.fight = found->second;
                    } else if (campaign.fights.empty()) {
                        c.fault(d, "a campaign dungeon needs a fight and \"fights\" has none");
                    }
                    // Within a chapter the ids rise by exactly one: 101, 102, 104 is a fault at
                    // 104. The dungeon is stored anyway, so a following 105 is measured against
                    // 104 and gives no further message. The first dungeon of a chapter is free.
                    if (!chapter.dungeons.empty() && dungeon.id != chapter.dungeons.back().id + 1)
                        c.fault(d, "campaign dungeon ids rise by one within a chapter");
                    if (!dungeonIds.insert(dungeon.id).second)
                        c.fault(d, "a second campaign dungeon " + std::to_string(dungeon.id));
                    chapter.dungeons.push_back(dungeon);
                }
            }
            campaign.chapters.push_back(std::move(chapter));
        }
    }
    // The foes come last because readCampaignFoes walks the finished dungeons of a chapter and
    // looks each one up in the client's table for that chapter.
    std::string tables;
    if (c.text(v, "tables", what, tables, false))
        for (CampaignChapter& chapter : campaign.chapters) readCampaignFoes(c, v["tables"], tables, chapter);
}

/// The won dungeons of every account's role name dungeons of the campaign in
/// a difficulty it has, each once, the campaign's first dungeons in order,
/// with no more attempts left than a day has.
void checkRoleCampaigns(Checker& c, const Json::Value& root, const World& world) {
    // Works on the JSON values and not on the roles already read, so that a fault can be placed at
    // the value that caused it. Wrong types were reported by readRole before, so such entries are
    // passed over here.
    const Json::Value& accounts = root["accounts"];
    if (!accounts.isArray()) return;
    // The dungeons of all chapters in one row, in file order. The pointers lead into
    // world.campaign, which does not change while this runs.
    std::vector<const CampaignDungeon*> order;
    for (const CampaignChapter& chapter : world.campaign.chapters)
        for (const CampaignDungeon& dungeon : chapter.dungeons) order.push_back(&dungeon);
    for (const Json::Value& entry : accounts) {
        if (!entry.isObject() || !entry["role"].isObject() || !entry["role"]["campaign"].isArray()) continue;
        // For each difficulty, how many dungeons have been matched so far, which is also the place
        // of the next one expected. A difficulty starts at 0 when it is first looked up.
        std::map<uint8_t, size_t> won;
        for (const Json::Value& e : entry["role"]["campaign"]) {
            if (!e.isObject() || !e["type"].isUInt() || !e["dungeon"].isUInt()) continue;
            const unsigned type = e["type"].asUInt();
            if (std::find(world.campaign.types.begin(), world.campaign.types.end(), type) ==
                world.campaign.types.end()) {
                c.fault(e["type"], "a won dungeon's difficulty is one the campaign has");
                continue;
            }
            size_t& next = won[static_cast<uint8_t>(type)];
            // With the campaign 101, 102, 103, a role that won 101 and then 103 is refused at 103:
            // one dungeon is matched, so 102 comes next. The counter does not move on a fault, so
            // a later 102 would still fit. The bound is tested first, which keeps order[next]
            // inside the row.
            if (next >= order.size() || order[next]->id != e["dungeon"].asUInt()) {
                c.fault(e["dungeon"], next < order.size()
                                               ? "the won dungeons of a difficulty are the campaign's in order: dungeon " +
                                                         std::to_string(order[next]->id) + " comes next"
                                               : "the campaign has no dungeon after the ones won");
                continue;
            }
            // Must run before the counter moves on, as order[next] is still the dungeon of this
            // entry. An absent "left" reads as null and skips the test.
            if (e["left"].isUInt() && e["left"].asUInt() > order[next]->maxTimes)
                c.fault(e["left"], "a won dungeon has no more attempts left than its \"max_times\"");
            ++next;
        }
    }
}

/// Turns jsoncpp's "* Line L, Column C\n  message" report into our lines.
void addSyntaxErrors(const std::string& path, const std::string& report, std::vector<std::string>& errors) {
    std::istringstream lines(report);
    std::string line;
    std::string place;
    while (std::getline(lines, line)) {
        int l = 0;
        int col = 0;
        // Both numbers must have been read, so the result has to be 2. Other lines leave place as
        // it was.
        if (std::sscanf(line.c_str(), "* Line %d, Column %d", &l, &col) == 2) {
            place = path + ":" + std::to_string(l) + ":" + std::to_string(col) + ": ";
        } else if (!place.empty()) {
            const size_t start = line.find_first_not_of(' ');
            // Blank lines and the "See Line ..." hints that jsoncpp adds carry no message of their
            // own. They are passed over without clearing the place.
            if (start == std::string::npos || line.compare(start, 4, "See ") == 0) continue;
            errors.push_back(place + "syntax error: " + line.substr(start));
            // Once the message is taken the place is cleared, so further lines of the same entry
            // are ignored until the next place line.
            place.clear();
        }
    }
    // A text that failed to parse must leave at least one error, since an empty list is what means
    // success elsewhere. This covers a report in a form the loop did not recognise.
    if (errors.empty()) errors.push_back(path + ":1:1: syntax error");
}

}  // namespace

// Gives the 16 bytes of the MD5 digest as 32 lowercase hex digits. The input may hold zero bytes,
// as the length is passed along. readGateAndResources uses it for the checksum of each resource.
std::string md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // Writes the digest and its length in one call. The buffer has the largest size any digest of
    // the library needs, and size tells how much of it was filled.
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        // High half first, then the low half, which keeps a leading zero: the byte 0x07 becomes
        // "07" and 0xA7 becomes "a7".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// Compares versions part by part as numbers and returns -1, 0 or 1. "1.10" is above "1.9", because
// 10 is above 9, where a comparison of the texts would say the opposite. Missing parts count as 0,
// so "1.2" equals "1.2.0".
int compareVersions(const std::string& a, const std::string& b) {
    // A part that is not a number reads as -1, below every number.
    auto parts = [](const std::string& s) {
        std::vector<long long> out;
        std::stringstream in(s);
        std::string part;
        while (std::getline(in, part, '.')) {
            // A part of up to 17 digits fits in a long long, so stoll cannot go out of range. A
            // longer or an empty part, or one with another character, is taken as not a number.
            bool digits = !part.empty() && part.size() < 18;
            for (char ch : part) digits = digits && ch >= '0' && ch <= '9';
            out.push_back(digits ? std::stoll(part) : -1);
        }
        return out;
    };
    const std::vector<long long> x = parts(a);
    const std::vector<long long> y = parts(b);
    for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        // The shorter version is filled up with zeros. A part that is not a number is below even
        // this filler: "1.x" against "1" compares -1 with 0 and gives -1.
        const long long p = i < x.size() ? x[i] : 0;
        const long long q = i < y.size() ? y[i] : 0;
        if (p != q) return p < q ? -1 : 1;
    }
    return 0;
}

namespace {

// Fills one boss; readRaids calls it for the tower and for the lab. The fight comes at the end
// because its failures leave the function early, and the other faults of the section are then
// already reported.
void readRaidBoss(Checker& c, const Json::Value& v, const std::string& what, RaidBoss& boss) {
    if (!c.isObject(v, what)) return;
    c.onlyKeys(v, what, {"begin_after", "length", "hp", "level", "boss_type", "revive_after", "buff_step", "fight_damage",
                         "coins", "badges", "attackers", "attacker_damage", "last_report", "fight"});
    // Read as a signed number, since the moment may lie before the start of the world as well as
    // after it. Checker::field takes no negative values, so the test is written out here.
    if (v.isMember("begin_after")) {
        if (!v["begin_after"].isInt64()) c.fault(v["begin_after"], "\"begin_after\" of " + what + " must be a whole number of seconds");
        else boss.beginAfter = v["begin_after"].asInt64();
    }
    c.field(v, "length", what, boss.length);
    c.field(v, "hp", what, boss.hp);
    c.field(v, "level", what, boss.level);
    c.field(v, "boss_type", what, boss.bossType);
    c.field(v, "revive_after", what, boss.reviveAfter);
    c.field(v, "buff_step", what, boss.buffStep);
    c.field(v, "fight_damage", what, boss.fightDamage);
    c.field(v, "coins", what, boss.coins);
    c.field(v, "badges", what, boss.badges);
    c.field(v, "attacker_damage", what, boss.attackerDamage);
    // Tested whether or not "hp" was given, so a default of 0 would be reported too.
    if (boss.hp == 0) c.fault(v, what + " needs a boss with HP");
    if (const Json::Value* attackers = c.array(v, "attackers", what, false)) {
        for (const Json::Value& name : *attackers) {
            if (!name.isString()) c.fault(name, "\"attackers\" of " + what + " must be names");
            else boss.attackers.push_back(name.asString());
        }
    }
    if (v.isMember("last_report") && c.isObject(v["last_report"], "\"last_report\" of " + what)) {
        const Json::Value& r = v["last_report"];
        const std::string reportWhat = "\"last_report\" of " + what;
        c.onlyKeys(r, reportWhat, {"id", "level", "seconds", "hp", "ranking", "lucky"});
        uint64_t id = 0;
        // The id is kept in a signed 32-bit member, which gives the limit 2147483647. An id of 0
        // is refused by the next test.
        if (c.number(r, "id", reportWhat, 2147483647, id, true)) boss.reportId = static_cast<int32_t>(id);
        if (boss.reportId == 0) c.fault(r, reportWhat + " needs an \"id\" above 0");
        c.field(r, "level", reportWhat, boss.reportLevel);
        c.field(r, "seconds", reportWhat, boss.reportSeconds);
        c.field(r, "hp", reportWhat, boss.reportHp);
        if (const Json::Value* ranking = c.array(r, "ranking", reportWhat, false)) {
            for (const Json::Value& row : *ranking) {
                if (!c.isObject(row, "a report row")) continue;
                c.onlyKeys(row, "a report row", {"name", "harm"});
                std::string name;
                uint64_t harm = 0;
                c.text(row, "name", "a report row", name, true);
                c.field(row, "harm", "a report row", harm, true);
                boss.reportRanking.emplace_back(name, harm);
            }
        }
        if (const Json::Value* lucky = c.array(r, "lucky", reportWhat, false)) {
            for (const Json::Value& name : *lucky) {
                if (!name.isString()) c.fault(name, "\"lucky\" of " + reportWhat + " must be names");
                else boss.reportLucky.push_back(name.asString());
            }
        }
    }
    std::string source;
    // The fight is required and names a file. text() and readBesideWorld report their own
    // failures, so the function just returns after them.
    if (!c.text(v, "fight", what, source, true)) return;
    std::string hex;
    if (!readBesideWorld(c, v["fight"], source, hex)) return;
    Bytes frame;
    std::string why;
    // The record is decoded to bytes and then checked as a whole frame. readRaidFight writes
    // boss.fight when the frame passed, and otherwise explains in why what was wrong.
    if (!parseHexRecord(hex, frame)) c.fault(v["fight"], "the fight of " + what + " must be hex byte pairs");
    else if (!readRaidFight(frame, boss.fight, why)) c.fault(v["fight"], "the fight of " + what + ": " + why);
}

/// "raids": the tower raid and the lab raid, both required when present.
void readRaids(Checker& c, const Json::Value& root, World& world) {
    if (!root.isMember("raids")) return;
    const Json::Value& v = root["raids"];
    if (!c.isObject(v, "\"raids\"")) return;
    c.onlyKeys(v, "\"raids\"", {"tower", "lab"});
    // One raid alone is refused before either is read, so world.raids.present stays at its default
    // in that case.
    if (!v.isMember("tower") || !v.isMember("lab")) {
        c.fault(v, "\"raids\" needs \"tower\" and \"lab\"");
        return;
    }
    readRaidBoss(c, v["tower"], "the tower raid", world.raids.tower);
    readRaidBoss(c, v["lab"], "the lab raid", world.raids.lab);
    world.raids.present = true;
}

/// Rank rows by star: {"1": [{"name", "score"}...], ...}.
void readDungeonRanks(Checker& c, const Json::Value& v, const char* key,
                      std::map<uint8_t, std::vector<std::pair<std::string, uint16_t>>>& out) {
    // The outer keys are stars, the inner lists hold the rows of one star in file order. The
    // function is used for the current and for the last ranks.
    if (!v.isMember(key)) return;
    const std::string what = std::string("\"") + key + "\" of the dungeon";
    if (!c.isObject(v[key], what)) return;
    for (const std::string& star : v[key].getMemberNames()) {
        // A key of one character is turned into its digit: "3" gives 3. A longer key gives 0, and
        // a letter gives a number above 4, so both fail the range test that follows.
        const int level = star.size() == 1 ? star[0] - '0' : 0;
        if (level < 1 || level > 4) {
            c.fault(v[key][star], what + " are keyed by star \"1\" to \"4\"");
            continue;
        }
        const Json::Value& rows = v[key][star];
        if (!rows.isArray()) {
            c.fault(rows, what + " must list rows");
            continue;
        }
        for (const Json::Value& row : rows) {
            if (!c.isObject(row, "a dungeon rank row")) continue;
            c.onlyKeys(row, "a dungeon rank row", {"name", "score"});
            std::string name;
            uint16_t score = 0;
            c.text(row, "name", "a dungeon rank row", name, true);
            c.field(row, "score", "a dungeon rank row", score, true);
            out[static_cast<uint8_t>(level)].emplace_back(name, score);
        }
    }
}

/// A list of lucky stars of "compose": at most seven, each 1 to 7.
void readLuckyStars(Checker& c, const Json::Value& v, const char* key, const std::string& what,
                    std::vector<uint8_t>& out) {
    // Valid stars are collected one by one, and the length is tested on the list as it was
    // written, after the loop.
    const Json::Value* stars = c.array(v, key, what, false);
    if (stars == nullptr) return;
    for (const Json::Value& star : *stars) {
        if (!star.isUInt() || star.asUInt() < 1 || star.asUInt() > 7) c.fault(star, std::string("a star of \"") + key + "\" of " + what + " must be 1 to 7");
        else out.push_back(static_cast<uint8_t>(star.asUInt()));
    }
    if (stars->size() > 7) c.fault(*stars, std::string("\"") + key + "\" of " + what + " lists at most seven stars");
}

/// "compose": the lucky-star event of random composition.
void readCompose(Checker& c, const Json::Value& root, World& world) {
    // Fills the lucky stars, the fixed formulas, the random rows and the star tables of the event.
    // The two small helpers below are shared by the formulas and the random rows.
    if (!root.isMember("compose")) return;
    const Json::Value& v = root["compose"];
    const std::string what = "\"compose\"";
    if (!c.isObject(v, what)) return;
    c.onlyKeys(v, what, {"lucky_seconds", "content", "lucky_general_stars", "lucky_equipment_stars", "formulas",
                         "random", "general_stars", "equipment_stars"});
    ComposeEvent& e = world.compose;
    c.field(v, "lucky_seconds", what, e.luckySeconds);
    c.text(v, "content", what, e.content, false);
    readLuckyStars(c, v, "lucky_general_stars", what, e.luckyGeneralStars);
    readLuckyStars(c, v, "lucky_equipment_stars", what, e.luckyEquipmentStars);
    // Unlike readIdList, this requires the list and refuses 0 as an id. Bad ids are reported and
    // left out, so the count of the result covers the valid ones.
    auto ids = [&](const Json::Value& row, const char* key, const std::string& rowWhat, std::vector<uint16_t>& out) {
        const Json::Value* list = c.array(row, key, rowWhat, true);
        if (list == nullptr) return;
        for (const Json::Value& id : *list) {
            if (!id.isUInt() || id.asUInt() == 0 || id.asUInt() > 0xFFFF)
                c.fault(id, std::string("an id of \"") + key + "\" of " + rowWhat + " must be 1 to 65535");
            else
                out.push_back(static_cast<uint16_t>(id.asUInt()));
        }
    };
    // Reads the kind and tests it in one step. When the key is missing the kind keeps the value it
    // had, so a default other than 1 or 2 leads to a second message beside the one for the missing
    // key.
    auto kindOf = [&](const Json::Value& row, const std::string& rowWhat, uint8_t& kind) {
        c.field(row, "kind", rowWhat, kind, true);
        if (kind != 1 && kind != 2) c.fault(row, "\"kind\" of " + rowWhat + " must be 1 (generals) or 2 (equipment)");
    };
    if (const Json::Value* formulas = c.array(v, "formulas", what, false)) {
        for (const Json::Value& row : *formulas) {
            const std::string rowWhat = "a formula of " + what;
            if (!c.isObject(row, rowWhat)) continue;
            c.onlyKeys(row, rowWhat, {"id", "kind", "target", "materials", "coin"});
            ComposeEvent::Formula f;
            c.field(row, "id", rowWhat, f.id, true);
            kindOf(row, rowWhat, f.kind);
            c.field(row, "target", rowWhat, f.target, true);
            c.field(row, "coin", rowWhat, f.coin);
            ids(row, "materials", rowWhat, f.materials);
            // Counts the materials that were accepted. A formula with two ids, one of them 0,
            // gives a fault for the 0 and another one here.
            if (f.materials.size() < 2 || f.materials.size() > 5)
                c.fault(row, "\"materials\" of " + rowWhat + " lists two to five ids");
            e.formulas.push_back(f);
        }
    }
    if (const Json::Value* random = c.array(v, "random", what, false)) {
        for (const Json::Value& row : *random) {
            const std::string rowWhat = "a random row of " + what;
            if (!c.isObject(row, rowWhat)) continue;
            c.onlyKeys(row, rowWhat, {"kind", "star", "coin", "products"});
            ComposeEvent::Random r;
            kindOf(row, rowWhat, r.kind);
            c.field(row, "star", rowWhat, r.star, true);
            c.field(row, "coin", rowWhat, r.coin);
            ids(row, "products", rowWhat, r.products);
            if (r.products.empty()) c.fault(row, rowWhat + " needs at least one product");
            e.random.push_back(r);
        }
    }
    // Goes through both star tables with one body. The pairs carry pointers to the maps in
    // world.compose, so the values land there directly.
    for (const auto& [key, out] : {std::make_pair("general_stars", &e.generalStars),
                                   std::make_pair("equipment_stars", &e.equipmentStars)}) {
        if (!v.isMember(key)) continue;
        const Json::Value& stars = v[key];
        if (!c.isObject(stars, std::string("\"") + key + "\" of " + what)) continue;
        for (const std::string& name : stars.getMemberNames()) {
            // JSON keys are text, so the id is tested digit by digit before it is converted. At
            // most five digits keeps stoul within its range, and the last comparison refuses
            // numbers such as 70000, which have five digits but do not fit in 16 bits.
            const bool digits = !name.empty() && name.size() <= 5 &&
                                name.find_first_not_of("0123456789") == std::string::npos && std::stoul(name) <= 0xFFFF;
            const Json::Value& star = stars[name];
            if (!digits || !star.isUInt() || star.asUInt() < 1 || star.asUInt() > 7)
                c.fault(star, std::string("\"") + key + "\" of " + what + " maps ids (0-65535) to stars 1 to 7");
            else
                (*out)[static_cast<uint16_t>(std::stoul(name))] = static_cast<uint8_t>(star.asUInt());
        }
    }
}

/// "rob": the protection value and the treasures' compose states.
void readRob(Checker& c, const Json::Value& root, World& world) {
    // Reads the targets before the states, because an absent "states" ends the function. Both
    // lists are optional and refer to a compose by its id.
    if (!root.isMember("rob")) return;
    const Json::Value& v = root["rob"];
    const std::string what = "\"rob\"";
    if (!c.isObject(v, what)) return;
    c.onlyKeys(v, what, {"protection", "states", "targets"});
    c.field(v, "protection", what, world.rob.protection);
    if (const Json::Value* targets = c.array(v, "targets", what, false)) {
        for (const Json::Value& entry : *targets) {
            const std::string one = "a target of \"rob\"";
            if (!c.isObject(entry, one)) continue;
            c.onlyKeys(entry, one, {"compose_id", "role_id", "name", "male", "level", "title", "power", "piece"});
            RobTarget t;
            c.field(entry, "compose_id", one, t.composeId, true);
            c.field(entry, "role_id", one, t.roleId, true);
            c.text(entry, "name", one, t.name, true);
            c.field(entry, "male", one, t.male);
            c.field(entry, "level", one, t.level);
            c.field(entry, "title", one, t.title);
            c.field(entry, "power", one, t.power);
            c.field(entry, "piece", one, t.piece, true);
            world.rob.targets.push_back(t);
        }
    }
    const Json::Value* states = c.array(v, "states", what, false);
    if (states == nullptr) return;
    for (const Json::Value& entry : *states) {
        const std::string one = "a compose state of \"rob\"";
        if (!c.isObject(entry, one)) continue;
        c.onlyKeys(entry, one, {"compose_id", "state", "value"});
        RobComposeState state;
        c.field(entry, "compose_id", one, state.composeId, true);
        c.field(entry, "state", one, state.state);
        c.field(entry, "value", one, state.value);
        world.rob.states.push_back(state);
    }
}

/// "king": the king tournament's state.
void readKing(Checker& c, const Json::Value& root, World& world) {
    // Nothing but the section itself is needed: each value on the top level falls back on the
    // defaults of KingEvent. The ranks and the fights are lists with required parts.
    if (!root.isMember("king")) return;
    const Json::Value& v = root["king"];
    const std::string what = "\"king\"";
    if (!c.isObject(v, what)) return;
    c.onlyKeys(v, what, {"begin_in", "state", "round", "score", "last_period", "champion", "last_rank",
                         "buffer_level", "joined", "current_rank", "last_ranks", "last_fights"});
    KingEvent& k = world.king;
    c.field(v, "begin_in", what, k.beginIn);
    c.field(v, "state", what, k.state);
    c.field(v, "round", what, k.round);
    c.field(v, "score", what, k.score);
    c.field(v, "last_period", what, k.lastPeriod);
    c.text(v, "champion", what, k.champion, false);
    c.field(v, "last_rank", what, k.lastRank);
    c.field(v, "buffer_level", what, k.bufferLevel);
    c.flag(v, "joined", what, k.joined);
    c.field(v, "current_rank", what, k.currentRank);
    if (const Json::Value* ranks = c.array(v, "last_ranks", what, false)) {
        for (const Json::Value& e : *ranks) {
            const std::string rankWhat = "a rank of \"last_ranks\"";
            if (!c.isObject(e, rankWhat)) continue;
            c.onlyKeys(e, rankWhat, {"name", "total", "scores"});
            KingEvent::Rank r;
            c.text(e, "name", rankWhat, r.name, true);
            c.field(e, "total", rankWhat, r.total);
            if (const Json::Value* scores = c.array(e, "scores", rankWhat, false))
                for (const Json::Value& score : *scores) {
                    // A score is stored in a signed 16-bit member, which gives the limit 32767.
                    // The type is tested before the value is taken, and a bad score is left out of
                    // the row.
                    if (!score.isInt() || score.asInt() < 0 || score.asInt() > 32767)
                        c.fault(score, "a round's score is a whole number 0 to 32767");
                    else r.scores.push_back(static_cast<int16_t>(score.asInt()));
                }
            k.lastRanks.push_back(std::move(r));
        }
    }
    if (const Json::Value* fights = c.array(v, "last_fights", what, false)) {
        for (const Json::Value& e : *fights) {
            const std::string fightWhat = "a fight of \"last_fights\"";
            if (!c.isObject(e, fightWhat)) continue;
            c.onlyKeys(e, fightWhat, {"round", "first", "second", "stage", "first_won", "replay"});
            KingEvent::Fight f;
            c.field(e, "round", fightWhat, f.round, true);
            c.field(e, "first", fightWhat, f.first, true);
            c.field(e, "second", fightWhat, f.second, true);
            c.field(e, "stage", fightWhat, f.stage, true);
            c.flag(e, "first_won", fightWhat, f.firstWon);
            c.field(e, "replay", fightWhat, f.replay, true);
            // Round and stage are required keys, and their ranges are narrower than their types,
            // so they are tested after the read. A missing one therefore may also be reported here
            // through its default.
            if (f.round < 1 || f.round > 3) c.fault(e, "a fight's round runs 1 to 3");
            if (f.stage < 1 || f.stage > 7) c.fault(e, "a fight's stage runs 1 (the final) to 7");
            k.lastFights.push_back(f);
        }
    }
}

/// The members of `key` of "team_match" (`withScore`: ladder rows).
void readTeamMatchMembers(Checker& c, const Json::Value& v, const char* key, bool withScore,
                          std::vector<TeamMatchMember>& out) {
    // Used for three lists with the same shape. A score belongs to ladder rows alone, so for mates
    // and rivals the key counts as unknown.
    const Json::Value* list = c.array(v, key, "\"team_match\"", false);
    if (!list) return;
    const std::string what = "a member of \"team_match\"";
    for (const Json::Value& entry : *list) {
        if (!c.isObject(entry, what)) continue;
        if (withScore)
            c.onlyKeys(entry, what, {"role_id", "name", "male", "title", "head", "level", "power", "score", "generals"});
        else c.onlyKeys(entry, what, {"role_id", "name", "male", "title", "head", "level", "power", "generals"});
        TeamMatchMember m;
        c.field(entry, "role_id", what, m.roleId, true);
        c.text(entry, "name", what, m.name, true);
        c.field(entry, "male", what, m.male);
        c.field(entry, "title", what, m.title);
        c.field(entry, "head", what, m.head);
        c.field(entry, "level", what, m.level);
        c.field(entry, "power", what, m.power);
        if (withScore) c.field(entry, "score", what, m.score);
        readTeam(c, entry, what, m.generals);
        out.push_back(std::move(m));
    }
}

/// "team_match": the 3v3 team match.
void readTeamMatch(Checker& c, const Json::Value& root, World& world) {
    // The sizes are tested after the three lists are read, and also when a list is absent, so a
    // section without mates or rivals is refused. The reports come last and are optional.
    if (!root.isMember("team_match")) return;
    const Json::Value& v = root["team_match"];
    const std::string what = "\"team_match\"";
    if (!c.isObject(v, what)) return;
    c.onlyKeys(v, what, {"open", "closes_in", "opens_in", "rank", "score", "free_refreshes", "refresh_price", "mates",
                         "rivals", "ladder", "reports"});
    TeamMatch& t = world.teamMatch;
    c.flag(v, "open", what, t.open);
    c.field(v, "closes_in", what, t.closesIn);
    c.field(v, "opens_in", what, t.opensIn);
    c.field(v, "rank", what, t.rank);
    c.field(v, "score", what, t.score);
    c.field(v, "free_refreshes", what, t.freeRefreshes);
    c.field(v, "refresh_price", what, t.refreshPrice);
    readTeamMatchMembers(c, v, "mates", false, t.mates);
    readTeamMatchMembers(c, v, "rivals", false, t.rivals);
    readTeamMatchMembers(c, v, "ladder", true, t.ladder);
    // Exactly two mates make a team of three with the player. The rivals have to fill whole teams,
    // so 3 or 6 pass while 2 and 7 are faults.
    if (t.mates.size() != 2) c.fault(v, "\"mates\" of " + what + " holds the player's two team mates");
    if (t.rivals.size() < 3 || t.rivals.size() % 3 != 0)
        c.fault(v, "\"rivals\" of " + what + " holds whole teams of three");
    if (const Json::Value* reports = c.array(v, "reports", what, false)) {
        const std::string reportWhat = "a 1V3 report of " + what;
        for (const Json::Value& entry : *reports) {
            if (!c.isObject(entry, reportWhat)) continue;
            c.onlyKeys(entry, reportWhat, {"won", "age", "win_name", "god_name"});
            TeamMatchReport r;
            c.field(entry, "won", reportWhat, r.won);
            c.field(entry, "age", reportWhat, r.age);
            c.text(entry, "win_name", reportWhat, r.winName, true);
            c.text(entry, "god_name", reportWhat, r.godName, true);
            t.reports.push_back(std::move(r));
        }
    }
}

/// "tournaments.emperor": the emperor tournament's edition and its bracket.
void readEmperor(Checker& c, const Json::Value& tournaments, EmperorEdition& e) {
    // Returns without a fault when there is no edition; the edition counts as open from the moment
    // its object is accepted.
    if (!tournaments.isMember("emperor")) return;
    const Json::Value& v = tournaments["emperor"];
    const std::string what = "\"tournaments.emperor\"";
    if (!c.isObject(v, what)) return;
    c.onlyKeys(v, what, {"session", "round", "lround", "next_in", "champion", "players"});
    // Being present is what opens the edition. There is no key for it in the world file.
    e.open = true;
    c.field(v, "session", what, e.session);
    c.field(v, "round", what, e.round);
    if (e.round < 1 || e.round > 4) c.fault(v["round"], what + ": \"round\" goes from 1 to 4 (4 over)");
    c.field(v, "lround", what, e.lround);
    c.field(v, "next_in", what, e.nextIn);
    c.field(v, "champion", what, e.champion);
    const Json::Value* list = c.array(v, "players", what, true);
    if (!list) return;
    const std::string playerWhat = "a player of " + what;
    for (const Json::Value& entry : *list) {
        if (!c.isObject(entry, playerWhat)) continue;
        c.onlyKeys(entry, playerWhat, {"role_id", "name", "title", "reached", "male"});
        EmperorPlayer p;
        c.field(entry, "role_id", playerWhat, p.roleId, true);
        // The length is limited to 65535 bytes, the most a two-byte length can express. The test
        // applies to a name that was read, since a missing one was reported already.
        if (c.text(entry, "name", playerWhat, p.name, true) && (p.name.empty() || p.name.size() > 0xFFFF))
            c.fault(entry["name"], playerWhat + ": \"name\" is a non-empty string");
        c.field(entry, "title", playerWhat, p.title);
        c.field(entry, "reached", playerWhat, p.reached);
        if (p.reached < 1 || p.reached > 4)
            c.fault(entry, playerWhat + ": \"reached\" goes from 1 (first stage) to 4");
        c.field(entry, "male", playerWhat, p.male);
        e.players.push_back(std::move(p));
    }
    if (e.players.size() > 8) c.fault(*list, what + ": the bracket holds at most eight players");
    // A champion of 0 means that there is none yet, so the search starts as satisfied. Otherwise
    // one of the players must have this role id, which is why the test waits until the list is
    // complete.
    bool championFound = e.champion == 0;
    for (const EmperorPlayer& p : e.players) championFound = championFound || p.roleId == e.champion;
    if (!championFound) c.fault(v["champion"], what + ": \"champion\" names the role id of none of its players");
}

/// "tournaments": the emperor tournament's first start and edition, the championship.
void readTournaments(Checker& c, const Json::Value& root, World& world) {
    // The emperor's edition and the championship are independent of each other: either may be
    // missing. The championship is read last, because its absence ends the function.
    if (!root.isMember("tournaments")) return;
    const Json::Value& v = root["tournaments"];
    const std::string what = "\"tournaments\"";
    if (!c.isObject(v, what)) return;
    c.onlyKeys(v, what, {"emperor_opens_in", "emperor", "championship"});
    c.field(v, "emperor_opens_in", what, world.tournaments.emperorOpensIn);
    readEmperor(c, v, world.tournaments.emperor);
    if (!v.isMember("championship")) return;
    const Json::Value& cross = v["championship"];
    const std::string crossWhat = "\"tournaments.championship\"";
    if (!c.isObject(cross, crossWhat)) return;
    c.onlyKeys(cross, crossWhat,
               {"status", "ends_in", "session", "signed", "pre_over", "all_servers_ok", "sky", "earth"});
    Championship& ch = world.tournaments.championship;
    c.field(cross, "status", crossWhat, ch.status);
    if (ch.status > 13) c.fault(cross["status"], crossWhat + ": \"status\" goes from 0 to 13");
    c.field(cross, "ends_in", crossWhat, ch.endsIn);
    c.field(cross, "session", crossWhat, ch.session);
    c.flag(cross, "signed", crossWhat, ch.signedUp);
    c.flag(cross, "pre_over", crossWhat, ch.preOver);
    c.flag(cross, "all_servers_ok", crossWhat, ch.allServersOk);
    // One loop fills both name lists, and the last part of the body picks the target by the key.
    // Names must be non-empty and at most 65535 bytes long.
    for (const char* list : {"sky", "earth"}) {
        const std::string listWhat = crossWhat + " \"" + list + "\"";
        const Json::Value* found = c.array(cross, list, crossWhat, false);
        if (!found) continue;
        const Json::Value& names = *found;
        for (const Json::Value& name : names) {
            if (!name.isString() || name.asString().empty() || name.asString().size() > 0xFFFF) {
                c.fault(name, listWhat + " holds names: non-empty strings");
                continue;
            }
            (std::string(list) == "sky" ? ch.sky : ch.earth).push_back(name.asString());
        }
        // The limit counts the names of the list as written and is the largest number that fits in
        // two bytes.
        if (names.size() > 0xFFFF) c.fault(names, listWhat + " holds at most 65535 names");
    }
}

/// "race": the perfect race's scripted edition.
void readRace(Checker& c, const Json::Value& root, World& world) {
    // Needs world.accounts with their roles, since the accounts signed up from the start are
    // looked up there. The lists of finalists, quarter winners and coins keep their file order.
    if (!root.isMember("race")) return;
    const Json::Value& v = root["race"];
    const std::string what = "\"race\"";
    if (!c.isObject(v, what)) return;
    c.onlyKeys(v, what, {"sign_ends_in", "sign_level", "move_after", "last_champion", "finalists",
                         "quarter_winners", "coins", "signed_up"});
    RaceEdition& r = world.race;
    c.field(v, "sign_ends_in", what, r.signEndsIn);
    c.field(v, "sign_level", what, r.signLevel);
    c.field(v, "move_after", what, r.moveAfter);
    c.text(v, "last_champion", what, r.lastChampion, false);
    if (const Json::Value* list = c.array(v, "finalists", what, false)) {
        for (const Json::Value& entry : *list) {
            const std::string finalistWhat = "a race finalist";
            if (!c.isObject(entry, finalistWhat)) continue;
            c.onlyKeys(entry, finalistWhat, {"role_id", "name", "male", "title", "head"});
            RaceFinalist f;
            c.field(entry, "role_id", finalistWhat, f.roleId, true);
            c.text(entry, "name", finalistWhat, f.name, true);
            c.field(entry, "male", finalistWhat, f.male);
            c.field(entry, "title", finalistWhat, f.title);
            c.field(entry, "head", finalistWhat, f.head);
            r.finalists.push_back(std::move(f));
        }
        if (r.finalists.size() > 8) c.fault(*list, "\"finalists\" of " + what + " holds at most eight players");
    }
    if (const Json::Value* list = c.array(v, "quarter_winners", what, false)) {
        // The first entry may be 1 or 2, the second 3 or 4, the third 5 or 6 and the fourth 7 or
        // 8. A fifth entry is a fault, as eight finalists make four matches. The order of the
        // entries therefore matters.
        for (Json::ArrayIndex i = 0; i < list->size(); ++i) {
            const Json::Value& p = (*list)[i];
            // Match i is of positions 2i + 1 and 2i + 2.
            if (!p.isUInt() || (p.asUInt() != 2 * i + 1 && p.asUInt() != 2 * i + 2) || i >= 4) {
                c.fault(p, "\"quarter_winners\" of " + what + " names one of the two positions of each match");
                continue;
            }
            r.quarterWinners.push_back(static_cast<uint8_t>(p.asUInt()));
        }
    }
    if (const Json::Value* list = c.array(v, "coins", what, false)) {
        for (const Json::Value& coin : *list) {
            if (!coin.isUInt()) {
                c.fault(coin, "\"coins\" of " + what + " are whole numbers");
                continue;
            }
            r.coins.push_back(coin.asUInt());
        }
    }
    if (const Json::Value* list = c.array(v, "signed_up", what, false)) {
        for (const Json::Value& entry : *list) {
            const std::string startWhat = "a signed-up race account";
            if (!c.isObject(entry, startWhat)) continue;
            c.onlyKeys(entry, startWhat, {"account", "step"});
            RaceStart start;
            c.text(entry, "account", startWhat, start.account, true);
            c.field(entry, "step", startWhat, start.step, true);
            if (start.step < 1 || start.step > 24) c.fault(entry, "\"step\" of " + startWhat + " is one of 1 to 24");
            // Having an account is not enough here: it must also have a role, which is why the
            // optional role takes part in the test.
            const bool known = std::any_of(world.accounts.begin(), world.accounts.end(), [&](const Account& a) {
                return a.name == start.account && a.role;
            });
            // An empty account name has nothing to look up; a missing one was reported when the
            // text was read. The test therefore asks for a name before it complains that it is
            // unknown.
            if (!start.account.empty() && !known)
                c.fault(entry, "\"account\" of " + startWhat + " names no account with a role");
            r.starts.push_back(std::move(start));
        }
    }
}

/// A reward block: {"coin", "role_exp", "general_exp", "gold", "badges",
/// "items": [{"id", "level", "rank", "count"}], "generals": [{"type",
/// "level", "rank"}]}.
void readEventReward(Checker& c, const Json::Value& v, const std::string& what, EventReward& out) {
    // Shared by the boxes, the draws and the rank rewards of the events. All amounts are optional,
    // so an empty object is a reward of the defaults. The key "badges" fills the member
    // reputation.
    if (!c.isObject(v, what)) return;
    c.onlyKeys(v, what, {"coin", "role_exp", "general_exp", "gold", "badges", "items", "generals"});
    c.field(v, "coin", what, out.coin);
    c.field(v, "role_exp", what, out.roleExp);
    c.field(v, "general_exp", what, out.gerExp);
    c.field(v, "gold", what, out.gold);
    c.field(v, "badges", what, out.reputation);
    if (const Json::Value* list = c.array(v, "items", what, false)) {
        for (const Json::Value& e : *list) {
            const std::string item = "an item of " + what;
            if (!c.isObject(e, item)) continue;
            c.onlyKeys(e, item, {"id", "level", "rank", "count"});
            EventReward::ItemView view;
            c.field(e, "id", item, view.id, true);
            c.field(e, "level", item, view.level);
            c.field(e, "rank", item, view.rank);
            c.field(e, "count", item, view.count);
            out.items.push_back(view);
        }
    }
    if (const Json::Value* list = c.array(v, "generals", what, false)) {
        for (const Json::Value& e : *list) {
            const std::string general = "a general of " + what;
            if (!c.isObject(e, general)) continue;
            c.onlyKeys(e, general, {"type", "level", "rank"});
            EventReward::GeneralView view;
            c.field(e, "type", general, view.type, true);
            c.field(e, "level", general, view.level);
            c.field(e, "rank", general, view.rank);
            out.generals.push_back(view);
        }
    }
}

// Reads a list of rewards in file order, so that a place in the list can be a rank or the number
// of a draw.
void readEventRewards(Checker& c, const Json::Value& v, const char* key, const std::string& what,
                      std::vector<EventReward>& out) {
    if (const Json::Value* list = c.array(v, key, what, false))
        for (const Json::Value& e : *list) {
            // The place is added before the entry is read. An entry that is not an object thus
            // still takes up its place, and the ones behind it keep their numbers.
            out.emplace_back();
            readEventReward(c, e, "a reward of \"" + std::string(key) + "\" of " + what, out.back());
        }
}

/// {"name", "mark"} players of an event's rank list.
void readEventRankers(Checker& c, const Json::Value& v, const std::string& what, std::vector<EventRanker>& out) {
    // Keeps the players in the order of the file and does not sort them by mark.
    if (const Json::Value* list = c.array(v, "rankers", what, false))
        for (const Json::Value& e : *list) {
            const std::string ranker = "a ranker of " + what;
            if (!c.isObject(e, ranker)) continue;
            c.onlyKeys(e, ranker, {"name", "mark"});
            EventRanker r;
            c.text(e, "name", ranker, r.name, true);
            c.field(e, "mark", ranker, r.mark, true);
            out.push_back(std::move(r));
        }
}

// Fills the house from its section. The pool is required and has a least size, while the boxes,
// the rankers and the rank rewards may be missing.
void readTreasureHouse(Checker& c, const Json::Value& v, TreasureHouse& h) {
    const std::string what = "\"treasure_house\"";
    if (!c.isObject(v, what)) return;
    c.onlyKeys(v, what, {"stop_in", "reward_for", "free_times", "price", "refresh_price", "pool", "boxes",
                         "rankers", "rank_rewards"});
    c.field(v, "stop_in", what, h.stopIn);
    c.field(v, "reward_for", what, h.rewardFor);
    c.field(v, "free_times", what, h.freeTimes);
    c.field(v, "price", what, h.price);
    c.field(v, "refresh_price", what, h.refreshPrice);
    if (const Json::Value* list = c.array(v, "pool", what, true)) {
        for (const Json::Value& e : *list) {
            const std::string card = "a card of the treasure house's pool";
            if (!c.isObject(e, card)) continue;
            c.onlyKeys(e, card, {"kind", "type", "count", "value"});
            TreasureCard t;
            c.field(e, "kind", card, t.kind, true);
            c.field(e, "type", card, t.type);
            c.field(e, "count", card, t.count);
            c.field(e, "value", card, t.value);
            // A prize, kind 1, says by its type what it gives, so the type is tested for this kind
            // and no other. A lamp burst or a double card needs no type.
            if (t.kind < 1 || t.kind > 3) c.fault(e["kind"], "\"kind\" of " + card + " is 1 (prize), 2 (lamp burst) or 3 (double)");
            else if (t.kind == 1 && (t.type < 1 || t.type > 7))
                c.fault(e, "a prize of the treasure house's pool needs a \"type\" from 1 to 7");
            h.pool.push_back(t);
        }
        // The service keeps a board of sixteen cards per account, so a smaller pool could not fill
        // it. The size is taken over the cards that were stored.
        if (h.pool.size() < 16) c.fault(*list, "\"pool\" of " + what + " deals a board of sixteen: at least 16 cards");
    }
    if (const Json::Value* list = c.array(v, "boxes", what, false)) {
        uint32_t last = 0;
        for (const Json::Value& e : *list) {
            const std::string box = "a box of " + what;
            if (!c.isObject(e, box)) continue;
            c.onlyKeys(e, box, {"need", "reward"});
            TreasureHouse::Box b;
            c.field(e, "need", box, b.need, true);
            // Each box may not need less than the one before it; the same mark twice is accepted.
            // The marks 10, 30, 20 give a fault at 20. The last mark is taken over even after a
            // fault, so the next box is measured against 20.
            if (b.need < last) c.fault(e, "the boxes of " + what + " need rising marks");
            last = b.need;
            if (e.isMember("reward")) readEventReward(c, e["reward"], "the reward of " + box, b.reward);
            h.boxes.push_back(std::move(b));
        }
        // At most five boxes are accepted. The box loop has stored all of them by then, so the
        // fault is what keeps a longer list out of use.
        if (h.boxes.size() > 5) c.fault(*list, "\"boxes\" of " + what + " holds at most five boxes");
    }
    readEventRankers(c, v, what, h.rankers);
    readEventRewards(c, v, "rank_rewards", what, h.rankRewards);
}

// Name, icon and tiers are required, and there has to be at least one draw. The other lists and
// numbers may be left out.
void readFireCracker(Checker& c, const Json::Value& v, FireCrackerEvent& f) {
    const std::string what = "\"firecracker\"";
    if (!c.isObject(v, what)) return;
    c.onlyKeys(v, what, {"name", "description", "icon", "reward_in", "reward_for", "server_count", "price",
                         "return_gold", "tiers", "draws", "rankers", "rank_rewards"});
    c.text(v, "name", what, f.name, true);
    c.text(v, "description", what, f.description, false);
    c.text(v, "icon", what, f.icon, true);
    c.field(v, "reward_in", what, f.rewardIn);
    c.field(v, "reward_for", what, f.rewardFor);
    c.field(v, "server_count", what, f.serverCount);
    c.field(v, "price", what, f.price);
    c.field(v, "return_gold", what, f.returnGold);
    if (const Json::Value* list = c.array(v, "tiers", what, true)) {
        uint32_t last = 0;
        for (const Json::Value& e : *list) {
            const std::string tier = "a tier of " + what;
            if (!c.isObject(e, tier)) continue;
            c.onlyKeys(e, tier, {"count", "discount"});
            FireCrackerEvent::Tier t;
            c.field(e, "count", tier, t.count, true);
            c.field(e, "discount", tier, t.discount, true);
            // The counts of the tiers may stay equal but not fall, so a walk through the list
            // meets the tiers in order. The discount is given in tenths, which is why 10 is its
            // largest value.
            if (t.count < last) c.fault(e, "the tiers of " + what + " need rising counts");
            if (t.discount < 1 || t.discount > 10) c.fault(e, "\"discount\" of " + tier + " is 1 to 10 tenths");
            last = t.count;
            f.tiers.push_back(t);
        }
    }
    readEventRewards(c, v, "draws", what, f.draws);
    // An absent list and an empty one look the same after the read, so one test covers both.
    if (f.draws.empty()) c.fault(v, what + " needs at least one of \"draws\"");
    readEventRankers(c, v, what, f.rankers);
    readEventRewards(c, v, "rank_rewards", what, f.rankRewards);
}

/// "treasure_events": the treasure house and the firecracker, open for the
/// accounts named.
void readTreasureEvents(Checker& c, const Json::Value& root, World& world) {
    // Looks the account names up in world.accounts, so it has to run after readAccounts. Each of
    // the two events is optional on its own.
    if (!root.isMember("treasure_events")) return;
    const Json::Value& v = root["treasure_events"];
    const std::string what = "\"treasure_events\"";
    if (!c.isObject(v, what)) return;
    c.onlyKeys(v, what, {"accounts", "treasure_house", "firecracker"});
    TreasureEvents& t = world.treasureEvents;
    if (const Json::Value* list = c.array(v, "accounts", what, true))
        for (const Json::Value& name : *list) {
            const bool known = name.isString() && std::any_of(world.accounts.begin(), world.accounts.end(),
                                                               [&](const Account& a) { return a.name == name.asString(); });
            // Names that no account has are reported and left out; the others are stored in the
            // order of the file.
            if (!known) c.fault(name, "\"accounts\" of " + what + " name accounts of the world");
            else t.accounts.push_back(name.asString());
        }
    if (v.isMember("treasure_house")) {
        // The flag is set by the presence of the key and before the section is read, so it is also
        // set when the section has faults. The firecracker below works in the same way.
        t.hasHouse = true;
        readTreasureHouse(c, v["treasure_house"], t.house);
    }
    if (v.isMember("firecracker")) {
        t.hasFireCracker = true;
        readFireCracker(c, v["firecracker"], t.fireCracker);
    }
}

/// A whole number from `low` to `high` under `key`, when present.
bool signedField(Checker& c, const Json::Value& v, const char* key, const std::string& what, int64_t low,
                 int64_t high, int64_t& out) {
    // The counterpart of Checker::number for values that may be negative, such as times relative
    // to the start. The key is never required. out is written on success alone, so the default of
    // the caller stands for an absent or a refused value.
    if (!v.isMember(key)) return false;
    if (!v[key].isInt64() || v[key].asInt64() < low || v[key].asInt64() > high) {
        c.fault(v[key], "\"" + std::string(key) + "\" of " + what + " must be a whole number from " +
                            std::to_string(low) + " to " + std::to_string(high));
        return false;
    }
    out = v[key].asInt64();
    return true;
}

// Reads items and generals with one struct. A general has no count, so that key is refused for it
// and pay.count keeps its default.
void readActivityPays(Checker& c, const Json::Value& v, const char* key, bool general, std::vector<ActivityPay>& out) {
    const std::string what = general ? "a general an activity pays" : "an item an activity pays";
    const Json::Value* list = c.array(v, key, "an activity entry", false);
    if (list == nullptr) return;
    for (const Json::Value& p : *list) {
        if (!c.isObject(p, what)) continue;
        if (general) c.onlyKeys(p, what, {"type", "level", "rank"});
        else c.onlyKeys(p, what, {"type", "level", "rank", "count"});
        ActivityPay pay;
        c.field(p, "type", what, pay.type, true);
        c.field(p, "level", what, pay.level);
        c.field(p, "rank", what, pay.rank);
        if (!general) c.field(p, "count", what, pay.count);
        out.push_back(pay);
    }
}

// The caller has checked that v is an object. The rewards are plain amounts on the entry itself,
// with lists for items and generals, and the costs follow with a shape that depends on their kind.
void readActivityEntry(Checker& c, const Json::Value& v, ActivityEntry& e) {
    const std::string what = "an activity entry";
    c.onlyKeys(v, what, {"draw_id", "text", "max", "can", "need", "coin", "role_exp", "ger_exp", "gold", "reputation",
                         "items", "generals", "costs"});
    c.field(v, "draw_id", what, e.drawId, true);
    c.text(v, "text", what, e.text, false);
    // signedField works with 64 bits, so the value takes a detour through a local. It starts from
    // the default of the entry and is narrowed after the range test, where it fits in 16 bits.
    int64_t max = e.max;
    if (signedField(c, v, "max", what, -32768, 32767, max)) e.max = static_cast<int16_t>(max);
    c.field(v, "can", what, e.can);
    c.field(v, "need", what, e.need);
    c.field(v, "coin", what, e.coin);
    c.field(v, "role_exp", what, e.roleExp);
    c.field(v, "ger_exp", what, e.gerExp);
    c.field(v, "gold", what, e.gold);
    c.field(v, "reputation", what, e.reputation);
    readActivityPays(c, v, "items", false, e.items);
    readActivityPays(c, v, "generals", true, e.generals);
    if (const Json::Value* costs = c.array(v, "costs", what, false)) {
        for (const Json::Value& k : *costs) {
            const std::string costWhat = "an activity cost";
            if (!c.isObject(k, costWhat)) continue;
            c.onlyKeys(k, costWhat, {"kind", "amount", "id", "number"});
            ActivityCost cost;
            c.field(k, "kind", costWhat, cost.kind, true);
            // Kinds 1 to 5 are a plain amount, kinds 6 and 7 are a number of something named by
            // its id. The kind decides which keys are required, so it has to be read first. A key
            // of the other group is allowed by the key check but is not read.
            if (cost.kind >= 1 && cost.kind <= 5) {
                c.field(k, "amount", costWhat, cost.amount, true);
            } else if (cost.kind == 6 || cost.kind == 7) {
                c.field(k, "id", costWhat, cost.id, true);
                c.field(k, "number", costWhat, cost.number, true);
            } else {
                c.fault(k, "the kind of " + costWhat + " must be 1 to 7");
            }
            e.costs.push_back(cost);
        }
    }
}

/// A worship reward list: [{type 1-5, amount} or {type 6 item or 7 general, id, number}].
void readWorshipRewards(Checker& c, const Json::Value& v, const char* key, std::vector<WorshipReward>& out) {
    // The shape follows the type: 1 to 5 need an amount, 6 and 7 an id and a number. A reward with
    // any other type is reported and left out of the list.
    const std::string what = "a worship reward";
    const Json::Value* list = c.array(v, key, "\"worship\"", false);
    if (list == nullptr) return;
    for (const Json::Value& entry : *list) {
        if (!c.isObject(entry, what)) continue;
        c.onlyKeys(entry, what, {"type", "amount", "id", "number"});
        WorshipReward r;
        c.field(entry, "type", what, r.type, true);
        if (r.type >= 1 && r.type <= 5) {
            c.field(entry, "amount", what, r.amount, true);
        } else if (r.type == 6 || r.type == 7) {
            c.field(entry, "id", what, r.id, true);
            c.field(entry, "number", what, r.number, true);
        } else {
            c.fault(entry["type"], "the type of " + what + " must be 1 to 7");
            continue;
        }
        out.push_back(r);
    }
}

/// "worship" of "activities": the sign-in's and the box's rewards and the
/// days accounts start with.
void readWorship(Checker& c, const Json::Value& v, Worship& w) {
    // Belongs to "activities" and is read from there. The day counts are kept by account name, and
    // an account without an entry is absent from the map.
    if (!v.isMember("worship")) return;
    const Json::Value& ws = v["worship"];
    const std::string what = "\"worship\"";
    if (!c.isObject(ws, what)) return;
    c.onlyKeys(ws, what, {"sign_rewards", "box_rewards", "days"});
    readWorshipRewards(c, ws, "sign_rewards", w.signRewards);
    readWorshipRewards(c, ws, "box_rewards", w.boxRewards);
    const Json::Value* days = c.array(ws, "days", what, false);
    if (days == nullptr) return;
    for (const Json::Value& entry : *days) {
        const std::string dayWhat = "a worship day count";
        if (!c.isObject(entry, dayWhat)) continue;
        c.onlyKeys(entry, dayWhat, {"account", "days"});
        std::string account;
        uint8_t count = 0;
        c.text(entry, "account", dayWhat, account, true);
        c.field(entry, "days", dayWhat, count, true);
        // A count above 5 is reported and not stored. When an account is listed twice, the later
        // entry replaces the earlier one.
        if (count > 5) c.fault(entry["days"], "\"days\" of " + dayWhat + " must be 0 to 5");
        else w.days[account] = count;
    }
}

/// "activities": the configurable activities and the energy windows.
void readActivities(Checker& c, const Json::Value& root, World& world) {
    // The list of activities comes last because its absence ends the function; the worship and the
    // energy windows are read before that.
    if (!root.isMember("activities")) return;
    const Json::Value& v = root["activities"];
    const std::string what = "\"activities\"";
    if (!c.isObject(v, what)) return;
    Activities& a = world.activities;
    c.onlyKeys(v, what, {"list", "noon_after", "evening_after", "window_length", "energy", "worship"});
    readWorship(c, v, a.worship);
    // The two windows start at an offset in seconds of at most one day, 86400 s, to either side. A
    // negative offset lies before the moment from which it is counted.
    signedField(c, v, "noon_after", what, -86400, 86400, a.noonAfter);
    signedField(c, v, "evening_after", what, -86400, 86400, a.eveningAfter);
    c.field(v, "window_length", what, a.windowLength);
    c.field(v, "energy", what, a.energy);
    const Json::Value* list = c.array(v, "list", what, false);
    if (list == nullptr) return;
    std::set<uint16_t> ids;
    for (const Json::Value& entry : *list) {
        const std::string activityWhat = "an activity";
        if (!c.isObject(entry, activityWhat)) continue;
        c.onlyKeys(entry, activityWhat, {"id", "icon", "name", "type", "description", "start_after", "stop_after",
                                         "permanent", "type_value", "entries"});
        Activity activity;
        c.field(entry, "id", activityWhat, activity.id, true);
        c.text(entry, "icon", activityWhat, activity.icon, false);
        c.text(entry, "name", activityWhat, activity.name, true);
        c.field(entry, "type", activityWhat, activity.type, true);
        c.text(entry, "description", activityWhat, activity.description, false);
        // Start and stop may lie up to 31536000 s away, which is 365 days of 86400 s, before or
        // after the reference moment.
        signedField(c, entry, "start_after", activityWhat, -31536000, 31536000, activity.startAfter);
        signedField(c, entry, "stop_after", activityWhat, -31536000, 31536000, activity.stopAfter);
        c.flag(entry, "permanent", activityWhat, activity.permanent);
        c.field(entry, "type_value", activityWhat, activity.typeValue);
        if (const Json::Value* entries = c.array(entry, "entries", activityWhat, false)) {
            for (const Json::Value& e : *entries) {
                if (!c.isObject(e, "an activity entry")) continue;
                ActivityEntry read;
                readActivityEntry(c, e, read);
                activity.entries.push_back(read);
            }
        }
        // Runs before the activity is stored and reports a repeated id at the entry that repeats
        // it.
        if (!ids.insert(activity.id).second) c.fault(entry["id"], "two activities share the id " + std::to_string(activity.id));
        a.list.push_back(activity);
    }
}
/// A growth cost list: [[item id, number], ...].
void readGrowthCost(Checker& c, const Json::Value& v, const char* key, const std::string& what,
                    std::vector<std::pair<uint16_t, uint32_t>>& out) {
    // Each cost is a pair: [301, 20] is twenty of item 301. The item id must not be 0, while the
    // number may be. Faulty pairs are left out.
    const Json::Value* list = c.array(v, key, what, false);
    if (!list) return;
    for (const Json::Value& entry : *list) {
        if (!entry.isArray() || entry.size() != 2 || !entry[0].isUInt() || entry[0].asUInt() == 0 ||
            entry[0].asUInt() > 0xFFFF || !entry[1].isUInt()) {
            c.fault(entry, "a cost of " + what + " is [item id 1 to 65535, number]");
            continue;
        }
        out.emplace_back(static_cast<uint16_t>(entry[0].asUInt()), entry[1].asUInt());
    }
}

/// "clock_start": "HH:MM", the local time the world clock starts at.
void readClockStart(Checker& c, const Json::Value& root, World& world) {
    // An absent key and an empty text both leave the start of the clock at its default, without a
    // fault.
    std::string text;
    if (!c.text(root, "clock_start", "the world", text, false) || text.empty()) return;
    unsigned hour = 0, minute = 0;
    char end = 0;
    // The extra character at the end of the pattern catches text behind the minutes: "07:30" fills
    // two values and passes, while "07:305" also fills the third and is refused. A result below 2
    // means that a number or the colon is missing.
    if (std::sscanf(text.c_str(), "%2u:%2u%c", &hour, &minute, &end) != 2 || hour > 23 || minute > 59) {
        c.fault(root["clock_start"], "\"clock_start\" is a local time \"HH:MM\"");
        return;
    }
    // Seconds since midnight: "07:30" gives 7 * 3600 + 30 * 60 = 27000.
    world.clockStart = static_cast<int32_t>(hour * 3600 + minute * 60);
}

/// A client table under `folder` parsed into `doc`; a fault at `at` when it
/// cannot be read or is not XML.
bool parseClientTable(Checker& c, const Json::Value& at, const std::string& folder, const std::string& file,
                      tinyxml2::XMLDocument& doc) {
    // The folder comes from the world file, so it too is taken relative to that file. When the
    // result is true the document has a root element, and the callers use it without a further
    // test.
    std::string text;
    if (!readBesideWorld(c, at, folder + "/" + file, text)) return false;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS || doc.RootElement() == nullptr) {
        c.fault(at, "the client's table " + file + " is not XML");
        return false;
    }
    return true;
}

// Adds the foes to the dungeons of one chapter. The chapter's id gives the name of the file:
// chapter 3 is read from chapter/chapter_3.xml. When the table cannot be read the dungeons stay
// without foes and the fault is on record.
void readCampaignFoes(Checker& c, const Json::Value& at, const std::string& folder, CampaignChapter& chapter) {
    const std::string file = "chapter/chapter_" + std::to_string(chapter.id) + ".xml";
    tinyxml2::XMLDocument table;
    if (!parseClientTable(c, at, folder, file, table)) return;
    for (CampaignDungeon& dungeon : chapter.dungeons) {
        // Each dungeon searches the rows from the start, so their order in the table does not
        // matter. The loop ends at the matching row or at null, which means that the table does
        // not have the dungeon.
        const tinyxml2::XMLElement* row = table.RootElement()->FirstChildElement("Dungeon");
        while (row && row->UnsignedAttribute("ID") != dungeon.id) row = row->NextSiblingElement("Dungeon");
        if (!row) {
            c.fault(at, "campaign dungeon " + std::to_string(dungeon.id) + " is not in the client's table " + file);
            continue;
        }
        // A missing level counts as 1, and a level above 65535 is cut down to it, so that the
        // conversion to 16 bits further down does not change the value.
        const unsigned level = std::min<unsigned>(row->UnsignedAttribute("dungeon_level", 1), kU16);
        for (uint16_t position = 1; position <= 6; ++position) {
            const std::string name = "general0" + std::to_string(position);
            // An absent attribute reads as 0, the same as a place that nobody takes, so neither
            // adds a foe. With general01 and general04 set, the dungeon gets two foes at the
            // positions 1 and 4.
            const unsigned type = row->UnsignedAttribute(name.c_str(), 0);
            if (type > kU16) {
                c.fault(at, "\"" + name + "\" of dungeon " + std::to_string(dungeon.id) + " in " + file +
                                " is not a general kind 0 to 65535");
            } else if (type != 0) {
                // The third value is a fixed 0, because none of the attributes read here supplies
                // one.
                dungeon.foes.push_back(
                        {static_cast<uint16_t>(type), static_cast<uint16_t>(level), 0, position});
            }
        }
    }
}

/// The general kinds' base attack and HP ("general.xml") and the items'
/// attack and HP attributes ("item/item.xml") under the client's xml folder.
void readStatTables(Checker& c, const Json::Value& at, const std::string& folder, Growth& g) {
    // Reads four tables one after another, and a failure in one does not keep the others from
    // being read. The results go into the growth section, which calls this when it names a table
    // folder.
    tinyxml2::XMLDocument generals;
    if (parseClientTable(c, at, folder, "general.xml", generals)) {
        for (const tinyxml2::XMLElement* e = generals.RootElement()->FirstChildElement("general"); e;
             e = e->NextSiblingElement("general")) {
            unsigned int type = 0, attack = 0, hp = 0;
            if (e->QueryUnsignedAttribute("gertypeid", &type) != tinyxml2::XML_SUCCESS || type > 0xFFFF) {
                c.fault(at, "a general of the client's table general.xml without a type id 0 to 65535");
                continue;
            }
            // An absent attribute leaves its variable at 0, so a general without attack or HP
            // still gets an entry with that value at 0. The result of the calls is therefore not
            // looked at.
            e->QueryUnsignedAttribute("gerAttack", &attack);
            e->QueryUnsignedAttribute("gerHpMax", &hp);
            g.kindBase[static_cast<uint16_t>(type)] = {attack, hp};
        }
    }
    tinyxml2::XMLDocument items;
    if (parseClientTable(c, at, folder, "item/item.xml", items)) {
        for (const tinyxml2::XMLElement* e = items.RootElement()->FirstChildElement("Item"); e;
             e = e->NextSiblingElement("Item")) {
            unsigned int id = 0;
            if (e->QueryUnsignedAttribute("Id", &id) != tinyxml2::XML_SUCCESS || id > 0xFFFF) {
                c.fault(at, "an item of the client's table item/item.xml without an id 0 to 65535");
                continue;
            }
            // Attribute type 1 is kept as the attack and type 2 as the HP; other types are passed
            // over. If a type appears twice in an item, the later value counts.
            std::pair<uint32_t, uint32_t> stats{0, 0};
            for (const tinyxml2::XMLElement* a = e->FirstChildElement("Attribute"); a;
                 a = a->NextSiblingElement("Attribute")) {
                unsigned int type = 0, value = 0;
                a->QueryUnsignedAttribute("Type", &type);
                a->QueryUnsignedAttribute("Value", &value);
                if (type == 1) stats.first = value;
                else if (type == 2) stats.second = value;
            }
            // Items without attack and HP are not entered, so a lookup that finds nothing means
            // that the item adds neither.
            if (stats.first != 0 || stats.second != 0) g.itemBase[static_cast<uint16_t>(id)] = stats;
        }
    }
    // The level and rank-coin tables the client's growth windows preview with,
    // so a result is what its preview showed.
    tinyxml2::XMLDocument levels;
    if (parseClientTable(c, at, folder, "general_exp.xml", levels)) {
        // The list is emptied after the table was parsed, so an unreadable table leaves what was
        // there.
        g.levelExp.clear();
        for (const tinyxml2::XMLElement* e = levels.RootElement()->FirstChildElement("level"); e;
             e = e->NextSiblingElement("level")) {
            unsigned int level = 0;
            uint64_t exp = 0;
            if (e->QueryUnsignedAttribute("value", &level) != tinyxml2::XML_SUCCESS || level > 1000 ||
                e->QueryUnsigned64Attribute("exp", &exp) != tinyxml2::XML_SUCCESS) {
                c.fault(at, "a level of the client's table general_exp.xml without a value 0 to 1000 and an exp");
                continue;
            }
            // The list is indexed by level and grows as needed. Rows for the levels 1 and 3 give
            // four places, where 0 and 2 hold 0. The size test lets the rows stand in any order,
            // and the limit of 1000 on the level bounds how far one row can stretch the list.
            if (g.levelExp.size() <= level) g.levelExp.resize(level + 1, 0);
            g.levelExp[level] = exp;
        }
    }
    tinyxml2::XMLDocument ranks;
    if (parseClientTable(c, at, folder, "ger_rank.xml", ranks)) {
        g.rankCoin.clear();
        for (const tinyxml2::XMLElement* e = ranks.RootElement()->FirstChildElement("rank"); e;
             e = e->NextSiblingElement("rank")) {
            unsigned int star = 0, rank = 0, coin = 0;
            if (e->QueryUnsignedAttribute("star", &star) != tinyxml2::XML_SUCCESS ||
                e->QueryUnsignedAttribute("quality", &rank) != tinyxml2::XML_SUCCESS ||
                e->QueryUnsignedAttribute("coin", &coin) != tinyxml2::XML_SUCCESS) {
                c.fault(at, "a row of the client's table ger_rank.xml without star, quality and coin");
                continue;
            }
            g.rankCoin.push_back({star, rank, coin});
        }
    }
    // Tells later code that the numbers came from the client's tables. It is set after all four
    // were tried, also when one had faults, in which case the world is refused.
    g.statTables = true;
}

/// "growth": the general kinds' stars and special costs, the level table, the
/// rank-up coin rows, the restore price and the sale coin by star.
void readGrowth(Checker& c, const Json::Value& root, World& world) {
    // Reads the tables first when a folder is named. In that case "level_exp" and "rank_coin" in
    // the world file are faults, since their rows would be added behind those of the tables.
    if (!root.isMember("growth")) return;
    const Json::Value& v = root["growth"];
    const std::string what = "\"growth\"";
    if (!c.isObject(v, what)) return;
    Growth& g = world.growth;
    c.onlyKeys(v, what, {"kinds", "level_exp", "rank_coin", "restore_gold", "sale_coin", "tables"});
    std::string tables;
    const bool fromTables = c.text(v, "tables", what, tables, false);
    if (fromTables) {
        // One table for both sides: with the client's tables the level and
        // rank-coin rows come from them alone.
        for (const char* key : {"level_exp", "rank_coin"})
            if (v.isMember(key))
                c.fault(v[key], std::string("\"") + key + "\" of " + what + " comes from the client's tables when \"tables\" is given");
        readStatTables(c, v["tables"], tables, g);
    }
    if (const Json::Value* kinds = c.array(v, "kinds", what, false)) {
        for (const Json::Value& entry : *kinds) {
            const std::string kindWhat = "a growth kind";
            if (!c.isObject(entry, kindWhat)) continue;
            c.onlyKeys(entry, kindWhat, {"type", "star", "god", "saint"});
            // The costs "god" and "saint" are optional lists of item and number, while the type
            // and the star of the kind must be given.
            GrowthKind kind;
            c.field(entry, "type", kindWhat, kind.type, true);
            c.field(entry, "star", kindWhat, kind.star, true);
            readGrowthCost(c, entry, "god", kindWhat, kind.god);
            readGrowthCost(c, entry, "saint", kindWhat, kind.saint);
            g.kinds.push_back(kind);
        }
    }
    if (const Json::Value* levels = c.array(v, "level_exp", what, false)) {
        for (const Json::Value& entry : *levels) {
            if (!entry.isUInt64()) c.fault(entry, "\"level_exp\" of " + what + " lists whole numbers");
            else g.levelExp.push_back(entry.asUInt64());
        }
    }
    if (const Json::Value* rows = c.array(v, "rank_coin", what, false)) {
        for (const Json::Value& entry : *rows) {
            // The three numbers stand in the same order as the star, quality and coin that
            // readStatTables takes from the table, so both sources fill the list alike.
            if (!entry.isArray() || entry.size() != 3 || !entry[0].isUInt() || !entry[1].isUInt() ||
                !entry[2].isUInt()) {
                c.fault(entry, "a rank coin row of " + what + " is [star, rank, coin]");
                continue;
            }
            g.rankCoin.push_back({entry[0].asUInt(), entry[1].asUInt(), entry[2].asUInt()});
        }
    }
    c.field(v, "restore_gold", what, g.restoreGold);
    if (const Json::Value* coins = c.array(v, "sale_coin", what, false)) {
        for (const Json::Value& entry : *coins) {
            if (!entry.isUInt()) c.fault(entry, "\"sale_coin\" of " + what + " lists whole numbers");
            else g.saleCoin.push_back(entry.asUInt());
        }
    }
}

/// "dungeon": the endless dungeon, with its stages and its fight required.
/// Ten rising thresholds of "treasure_exp" or "treasure_exp5".
void readTreasureExp(Checker& c, const Json::Value& v, const char* key, const std::string& what,
                     std::vector<uint16_t>& out) {
    // Stops at the first bad entry and returns, which avoids a run of further messages about the
    // order and the length. Equal neighbours are accepted: 10, 10, 20 passes and 10, 20, 15 fails
    // at 15.
    const Json::Value* list = c.array(v, key, what, true);
    if (list == nullptr) return;
    for (const Json::Value& e : *list) {
        if (!e.isUInt() || e.asUInt() > 0xFFFF || (!out.empty() && e.asUInt() < out.back())) {
            c.fault(e, std::string("\"") + key + "\" of " + what + " holds rising thresholds 0 to 65535");
            return;
        }
        out.push_back(static_cast<uint16_t>(e.asUInt()));
    }
    // Reached when each entry was good, so a wrong length is the one thing left to report.
    if (out.size() != 10) c.fault(v[key], std::string("\"") + key + "\" of " + what + " holds ten thresholds");
}

/// The conditions of the client's task table "task.xml" in the folder
/// "task_tables" names: what each task counts and its target.
void readTaskTable(Checker& c, const Json::Value& root, World& world) {
    // Without the key the world has no task conditions. The key names a folder, and the table in
    // it has a fixed name.
    std::string folder;
    if (!c.text(root, "task_tables", "the world", folder, false)) return;
    tinyxml2::XMLDocument doc;
    if (!parseClientTable(c, root["task_tables"], folder, "task.xml", doc)) return;
    for (const tinyxml2::XMLElement* e = doc.RootElement()->FirstChildElement("task"); e;
         e = e->NextSiblingElement("task")) {
        unsigned int id = 0, type = 0, target = 0, value = 0;
        // The first condition of a task is the one that counts. The id and the condition's type
        // are required; target and value are 0 when their attributes are absent.
        const tinyxml2::XMLElement* condition = e->FirstChildElement("condition");
        if (e->QueryUnsignedAttribute("id", &id) != tinyxml2::XML_SUCCESS || condition == nullptr ||
            condition->QueryUnsignedAttribute("type", &type) != tinyxml2::XML_SUCCESS || type > 0xFF) {
            c.fault(root["task_tables"], "a task of the client's table task.xml without an id or a condition type");
            continue;
        }
        condition->QueryUnsignedAttribute("target", &target);
        condition->QueryUnsignedAttribute("value", &value);
        // Stored under the task id in the order type, target, value. A task id that comes twice
        // keeps the later row.
        world.taskConditions[id] = {static_cast<uint8_t>(type), target, value};
    }
}

/// One of the client's tables of <`row` id=".." ...> rows: for each
/// attribute, its value by row id into the map beside it; a row without the
/// attribute holds 0, as the client reads it. A table that does not parse, or
/// a row without its id, is a fault at `at`.
void readClientTable(Checker& c, const Json::Value& at, const std::string& folder, const std::string& file,
                     const char* row, const char* id,
                     std::initializer_list<std::pair<const char*, std::map<uint16_t, uint32_t>*>> columns) {
    // One pass over the file fills several maps, one per column. The maps belong to the caller and
    // are written through the pointers in the list, so they have to live until this returns.
    tinyxml2::XMLDocument doc;
    if (!parseClientTable(c, at, folder, file, doc)) return;
    for (const tinyxml2::XMLElement* e = doc.RootElement()->FirstChildElement(row); e;
         e = e->NextSiblingElement(row)) {
        unsigned int key = 0;
        if (e->QueryUnsignedAttribute(id, &key) != tinyxml2::XML_SUCCESS || key > 0xFFFF) {
            c.fault(at, "a row of the client's table " + file + " without an id 0 to 65535");
            continue;
        }
        for (const auto& [attribute, out] : columns) {
            // Starts at 0 for each column. The value is stored even when the attribute is absent,
            // so after the call each map has an entry for each row with a valid id.
            unsigned int value = 0;
            bool flag = false;
            // A "true"/"false" column reads as 1/0.
            if (e->QueryUnsignedAttribute(attribute, &value) != tinyxml2::XML_SUCCESS &&
                e->QueryBoolAttribute(attribute, &flag) == tinyxml2::XML_SUCCESS)
                value = flag ? 1 : 0;
            (*out)[static_cast<uint16_t>(key)] = value;
        }
    }
}

/// The <rank star=".." quality=".." coin=".."/> rows of the client's
/// item/item_rank.xml under `folder`, in file order.
void readRankRows(Checker& c, const Json::Value& at, const std::string& folder,
                  std::vector<std::array<int64_t, 3>>& rows) {
    // The numbers are read as signed 64-bit values. A row that lacks one of the three is reported
    // and left out, and the others keep the order of the file.
    const std::string file = "item/item_rank.xml";
    tinyxml2::XMLDocument doc;
    if (!parseClientTable(c, at, folder, file, doc)) return;
    for (const tinyxml2::XMLElement* e = doc.RootElement()->FirstChildElement("rank"); e;
         e = e->NextSiblingElement("rank")) {
        int64_t star = 0, quality = 0, coin = 0;
        if (e->QueryInt64Attribute("star", &star) != tinyxml2::XML_SUCCESS ||
            e->QueryInt64Attribute("quality", &quality) != tinyxml2::XML_SUCCESS ||
            e->QueryInt64Attribute("coin", &coin) != tinyxml2::XML_SUCCESS) {
            c.fault(at, "a row of the client's table " + file + " without its star, quality and coin");
            continue;
        }
        rows.push_back({star, quality, coin});
    }
}

/// The client's reinforce tables under its xml folder `folder`.
void readReinforceTables(Checker& c, const Json::Value& at, const std::string& folder, ItemGrowth& g) {
    // Three of the tables map an id to one number. The item table is read into temporary maps
    // first, because its type and star are joined into one entry per item.
    readClientTable(c, at, folder, "description/enhance_level_cost.xml", "item", "id", {{"exp", &g.levelCost}});
    readClientTable(c, at, folder, "description/itemtype.xml", "item", "id", {{"EnhanceCostRatio", &g.typeRatio}});
    readClientTable(c, at, folder, "description/enhance_star_ratio.xml", "item", "id",
                    {{"EnhanceCostRatio", &g.starRatio}});
    // These hold the columns of the item table for the moment. readClientTable enters each row in
    // all three, so an item found in types has its star as well.
    std::map<uint16_t, uint32_t> types, stars, stacks;
    readClientTable(c, at, folder, "item/item.xml", "Item", "Id",
                    {{"Type", &types}, {"Star", &stars}, {"Stack", &stacks}});
    for (const auto& [item, type] : types)
        g.itemTypeStar[item] = {static_cast<uint16_t>(std::min<uint32_t>(type, 0xFFFF)),
                                static_cast<uint16_t>(std::min<uint32_t>(stars[item], 0xFFFF))};
    // An item counts as stacking when its stack value is not 0. The column may also hold true or
    // false, which readClientTable turns into 1 and 0.
    for (const auto& [item, stack] : stacks)
        if (stack != 0) g.stacking.insert(item);
    readRankRows(c, at, folder, g.rankRows);
    g.reinforceTables = true;
}

// The client's tables are optional here, but both lists of treasure thresholds are required as
// soon as the section exists.
void readItemGrowth(Checker& c, const Json::Value& root, World& world) {
    if (!root.isMember("item_growth")) return;
    const Json::Value& v = root["item_growth"];
    const std::string what = "\"item_growth\"";
    if (!c.isObject(v, what)) return;
    ItemGrowth& g = world.itemGrowth;
    c.onlyKeys(v, what, {"reinforce_coin", "auto_steps", "rank_coin", "treasure_exp", "treasure_exp5",
                         "five_star_items", "potions", "pvp_max", "tables"});
    std::string tables;
    if (c.text(v, "tables", what, tables, false)) readReinforceTables(c, v["tables"], tables, g);
    c.field(v, "reinforce_coin", what, g.reinforceCoin);
    c.field(v, "auto_steps", what, g.autoSteps);
    // Tested after the read and whether or not the key was given, so the rule also covers the
    // default.
    if (g.autoSteps == 0) c.fault(v["auto_steps"], "\"auto_steps\" of " + what + " must be 1 or more");
    c.field(v, "rank_coin", what, g.rankCoin);
    c.field(v, "pvp_max", what, g.pvpMax);
    readTreasureExp(c, v, "treasure_exp", what, g.treasureExp);
    readTreasureExp(c, v, "treasure_exp5", what, g.treasureExp5);
    readIdList(c, v, "five_star_items", what, g.fiveStarItems);
    if (const Json::Value* list = c.array(v, "potions", what, false)) {
        for (const Json::Value& e : *list) {
            const std::string potionWhat = "a potion of " + what;
            if (!c.isObject(e, potionWhat)) continue;
            c.onlyKeys(e, potionWhat, {"item", "kind", "amount"});
            ItemGrowth::Potion potion;
            c.field(e, "item", potionWhat, potion.item, true);
            c.field(e, "kind", potionWhat, potion.kind, true);
            c.field(e, "amount", potionWhat, potion.amount, true);
            // The range of the kind is narrower than its type, so it is tested after the read. The
            // potion is stored either way.
            if (potion.kind < 1 || potion.kind > 3) c.fault(e["kind"], "\"kind\" of " + potionWhat + " must be 1 to 3");
            g.potions.push_back(potion);
        }
    }
}

// Reads what pieces make, the sale prices by item and the coin for an item in general. The three
// parts are independent, and each may be missing.
void readBag(Checker& c, const Json::Value& root, World& world) {
    if (!root.isMember("bag")) return;
    const Json::Value& v = root["bag"];
    const std::string what = "\"bag\"";
    if (!c.isObject(v, what)) return;
    BagWorld& bag = world.bag;
    c.onlyKeys(v, what, {"pieces", "prices", "coin_per_item"});
    c.field(v, "coin_per_item", what, bag.coinPerItem);
    if (const Json::Value* list = c.array(v, "pieces", what, false)) {
        for (const Json::Value& e : *list) {
            const std::string pieceWhat = "a piece of " + what;
            if (!c.isObject(e, pieceWhat)) continue;
            c.onlyKeys(e, pieceWhat, {"item", "makes", "general", "need", "universal_max", "universal"});
            BagWorld::Piece piece;
            c.field(e, "item", pieceWhat, piece.item, true);
            c.field(e, "makes", pieceWhat, piece.makes, true);
            c.flag(e, "general", pieceWhat, piece.general);
            c.field(e, "need", pieceWhat, piece.need, true);
            c.field(e, "universal_max", pieceWhat, piece.universalMax);
            c.field(e, "universal", pieceWhat, piece.universal);
            // At least one piece has to be needed. The key is required, so a missing one shows up
            // as a fault of its own too.
            if (piece.need == 0) c.fault(e["need"], "\"need\" of " + pieceWhat + " must be 1 or more");
            bag.pieces.push_back(piece);
        }
    }
    if (const Json::Value* list = c.array(v, "prices", what, false)) {
        for (const Json::Value& e : *list) {
            const std::string priceWhat = "a price of " + what;
            if (!c.isObject(e, priceWhat)) continue;
            c.onlyKeys(e, priceWhat, {"item", "coin"});
            BagWorld::Price price;
            c.field(e, "item", priceWhat, price.item, true);
            c.field(e, "coin", priceWhat, price.coin, true);
            bag.prices.push_back(price);
        }
    }
}

/// The endless dungeon's stage table (the client's own XML): the courage
/// and coins each <Dungeon ID=".." addMorale=".." coin=".."> row pays. A table that does not
/// parse, or a row without its numbers, is a fault at `at`.
/// What a row of the dungeon's stage table pictures: the kind on its card and
/// the positions (1-6) its boss marks name.
struct StageLook {
    uint32_t icon = 0;
    // One character per position: '1' at place i marks position i + 1 as a boss. "010000"
    // therefore marks position 2.
    std::string bossMarks;
};

// Fills the courage and the coins by stage id into the dungeon, and keeps the picture of each
// stage aside in looks, which readDungeonFoes compares with the foes.
void readDungeonTable(Checker& c, const Json::Value& at, const std::string& text, DungeonEvent& d,
                      std::map<uint16_t, StageLook>& looks) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS || doc.RootElement() == nullptr) {
        c.fault(at, "the dungeon's stage table is not XML");
        return;
    }
    for (const tinyxml2::XMLElement* e = doc.RootElement()->FirstChildElement("Dungeon"); e;
         e = e->NextSiblingElement("Dungeon")) {
        unsigned int id = 0, morale = 0;
        if (e->QueryUnsignedAttribute("ID", &id) != tinyxml2::XML_SUCCESS || id == 0 || id > 0xFFFF ||
            e->QueryUnsignedAttribute("addMorale", &morale) != tinyxml2::XML_SUCCESS) {
            c.fault(at, "a row of the dungeon's stage table without a stage id 1 to 65535 and \"addMorale\"");
            continue;
        }
        d.stageMorale[static_cast<uint16_t>(id)] = morale;
        unsigned int coins = 0;
        // Coins are entered when they are above 0, so a stage without an entry pays none. The
        // courage is different: it is required and stored even when it is 0.
        if (e->QueryUnsignedAttribute("coin", &coins) == tinyxml2::XML_SUCCESS && coins > 0)
            d.stageCoins[static_cast<uint16_t>(id)] = coins;
        // The entry is made for each valid row, also when the row has neither an icon nor marks;
        // it then has no boss position to compare.
        StageLook& look = looks[static_cast<uint16_t>(id)];
        e->QueryUnsignedAttribute("dungeon_icon", &look.icon);
        if (const char* marks = e->Attribute("boss_postion")) look.bossMarks = marks;
    }
    // Catches a file that is valid XML but some other table, which would otherwise pass without a
    // word.
    if (d.stageMorale.empty()) c.fault(at, "the dungeon's stage table has no <Dungeon> rows");
}

/// "foes": {"<stage id>": [[type, level, rank, position 1-6], ...]}. A stage
/// the table pictures must field its pictured kind at its boss position, or
/// its card and its fight would tell two stories.
void readDungeonFoes(Checker& c, const Json::Value& v, const std::map<uint16_t, StageLook>& looks, DungeonEvent& d) {
    // The looks come from the stage table and are empty without one, in which case the comparison
    // with the pictured boss falls away and just the shape of the foes is tested.
    if (!v.isMember("foes")) return;
    const Json::Value& foes = v["foes"];
    if (!c.isObject(foes, "\"foes\" of the dungeon")) return;
    for (const std::string& key : foes.getMemberNames()) {
        const std::string what = "the foes of dungeon stage " + key;
        char* end = nullptr;
        // strtoul reports in end where it stopped. Anything left over, as in "12a", refuses the
        // key, and so does a value of 0 or above 65535.
        const unsigned long id = std::strtoul(key.c_str(), &end, 10);
        if (key.empty() || *end != '\0' || id == 0 || id > 0xFFFF) {
            c.fault(foes[key], "a stage of the dungeon's foes is named by its stage id 1 to 65535");
            continue;
        }
        const Json::Value& list = foes[key];
        if (!list.isArray() || list.empty() || list.size() > 6) {
            c.fault(list, what + " are one to six [type, level, rank, position]");
            continue;
        }
        std::vector<std::array<uint16_t, 4>> team;
        // Positions already taken in this team, so that no two foes share one.
        std::set<uint16_t> taken;
        for (const Json::Value& g : list) {
            bool ok = g.isArray() && g.size() == 4;
            for (Json::ArrayIndex i = 0; ok && i < 4; ++i) ok = g[i].isUInt() && g[i].asUInt() <= 0xFFFF;
            // The order of the tests matters: ok is looked at first, since asUInt needs a number,
            // and the position is entered in the set last, so a foe with a bad position takes no
            // place.
            if (!ok || g[3].asUInt() < 1 || g[3].asUInt() > 6 || !taken.insert(static_cast<uint16_t>(g[3].asUInt())).second) {
                c.fault(g, "a foe of " + what + " is [type, level, rank, position] with its own position 1 to 6");
                continue;
            }
            team.push_back({static_cast<uint16_t>(g[0].asUInt()), static_cast<uint16_t>(g[1].asUInt()),
                            static_cast<uint16_t>(g[2].asUInt()), static_cast<uint16_t>(g[3].asUInt())});
        }
        const auto look = looks.find(static_cast<uint16_t>(id));
        if (look != looks.end())
            for (size_t pos = 0; pos < look->second.bossMarks.size() && pos < 6; ++pos) {
                // With the icon 40 and the marks "010000", the team needs a foe of type 40 at
                // position 2. Marks beyond the sixth character are ignored.
                if (look->second.bossMarks[pos] != '1') continue;
                const bool pictured = std::any_of(team.begin(), team.end(), [&](const std::array<uint16_t, 4>& f) {
                    return f[3] == pos + 1 && f[0] == look->second.icon;
                });
                if (!pictured)
                    c.fault(list, what + " field no general of kind " + std::to_string(look->second.icon) +
                                      " at the boss position " + std::to_string(pos + 1) + " the stage table gives");
            }
        // The team is moved away after the last comparison that reads it.
        d.foes[static_cast<uint16_t>(id)] = std::move(team);
    }
}

// The order inside this reader matters: the stages come before the table, which must contain them,
// and the table before the foes, which are compared with its pictures. The fight is last, because
// a problem with its file ends the function.
void readDungeon(Checker& c, const Json::Value& root, World& world) {
    if (!root.isMember("dungeon")) return;
    const Json::Value& v = root["dungeon"];
    const std::string what = "\"dungeon\"";
    if (!c.isObject(v, what)) return;
    DungeonEvent& d = world.dungeon;
    c.onlyKeys(v, what, {"begin_after", "lives", "star", "stages", "morale_per_win", "buff_cost", "buff_step",
                         "ranks", "last_ranks", "pass_reward_after", "draw", "fight", "length", "table", "foes"});
    if (v.isMember("begin_after")) {
        if (!v["begin_after"].isInt64()) c.fault(v["begin_after"], "\"begin_after\" of " + what + " must be a whole number of seconds");
        else d.beginAfter = v["begin_after"].asInt64();
    }
    c.field(v, "length", what, d.length);
    c.field(v, "lives", what, d.lives);
    c.field(v, "star", what, d.star);
    if (d.star < 1 || d.star > 4) c.fault(v["star"], "\"star\" of " + what + " must be 1 to 4");
    c.field(v, "morale_per_win", what, d.moralePerWin);
    c.field(v, "buff_cost", what, d.buffCost);
    c.field(v, "buff_step", what, d.buffStep);
    c.field(v, "pass_reward_after", what, d.passRewardAfter);
    if (const Json::Value* stages = c.array(v, "stages", what, true)) {
        for (const Json::Value& row : *stages) {
            if (!row.isArray() || row.size() != 3) {
                c.fault(row, "a stage of " + what + " offers three stage ids");
                continue;
            }
            std::array<uint16_t, 3> ids{};
            // Goes through all three ids before it reports, so a row with several bad ids gives
            // one fault. A row is stored whole or not at all.
            bool ok = true;
            for (Json::ArrayIndex i = 0; i < 3; ++i) {
                if (!row[i].isUInt() || row[i].asUInt() == 0 || row[i].asUInt() > 0xFFFF) ok = false;
                else ids[i] = static_cast<uint16_t>(row[i].asUInt());
            }
            if (!ok) c.fault(row, "a stage of " + what + " offers stage ids 1 to 65535");
            else d.stages.push_back(ids);
        }
        if (d.stages.empty()) c.fault(v["stages"], what + " needs at least one stage");
    }
    std::string table, tableText;
    std::map<uint16_t, StageLook> looks;
    if (c.text(v, "table", what, table, false) && readBesideWorld(c, v["table"], table, tableText)) {
        readDungeonTable(c, v["table"], tableText, d, looks);
        // Every stage offered must be in the table, or its card and its pay
        // would tell two stories.
        for (const auto& ids : d.stages)
            for (uint16_t id : ids)
                if (!d.stageMorale.empty() && d.stageMorale.count(id) == 0)
                    c.fault(v["stages"], "stage " + std::to_string(id) + " of " + what + " is not in its stage table");
    }
    readDungeonFoes(c, v, looks, d);
    readDungeonRanks(c, v, "ranks", d.ranks);
    readDungeonRanks(c, v, "last_ranks", d.lastRanks);
    if (const Json::Value* draw = c.array(v, "draw", what, false)) {
        for (const Json::Value& entry : *draw) {
            if (!c.isObject(entry, "a dungeon draw entry")) continue;
            c.onlyKeys(entry, "a dungeon draw entry", {"type", "type_id", "num"});
            // The reward is kept as type, type id and number in 32-bit places. Type and number go
            // through 16-bit locals first, because the type of the target sets the range that
            // field() allows.
            std::array<uint32_t, 3> reward{};
            uint16_t type = 0, num = 0;
            c.field(entry, "type", "a dungeon draw entry", type, true);
            c.field(entry, "type_id", "a dungeon draw entry", reward[1], true);
            c.field(entry, "num", "a dungeon draw entry", num, true);
            reward[0] = type;
            reward[2] = num;
            d.draw.push_back(reward);
        }
        // The length is tested just when the list is given; without it the dungeon has no draw
        // entries from here.
        if (d.draw.size() != 3) c.fault(v["draw"], "\"draw\" of " + what + " holds three rewards");
    }
    std::string source;
    if (!c.text(v, "fight", what, source, true)) return;
    std::string hex;
    if (!readBesideWorld(c, v["fight"], source, hex)) return;
    Bytes frame;
    CampaignFight fight;
    std::string why;
    if (!parseHexRecord(hex, frame)) c.fault(v["fight"], "the fight of " + what + " must be hex byte pairs");
    else if (!readCampaignFight(frame, fight, why)) c.fault(v["fight"], "the fight of " + what + ": " + why);
    else {
        // The score byte is the last of the campaign's body and does not belong to the dungeon's
        // fight. It has to go before the size of the reward is worked out from the length of the
        // body.
        fight.body.pop_back();  // the campaign's score byte
        d.fight = fight.body;
        d.fightItems = fight.items;
        // The reward runs from rewardAt to the end of the shortened body. A body of 200 bytes with
        // the reward at 150 leaves 199 after the score is cut, so the reward is 49 bytes long.
        d.fightRewardSize = d.fight.size() - fight.rewardAt;
    }
    d.present = true;
}

/// "demo_fight": a file (relative to the world file) holding the whole
/// frame of reply 10185 as hex byte pairs; the body after its head is kept.
void readDemoFight(Checker& c, const Json::Value& root, World& world) {
    // The record is optional. When it is given, it has to be one whole frame with the expected id
    // and a result of 1, or the world is refused.
    std::string source;
    if (!c.text(root, "demo_fight", "the world", source, false)) return;
    std::string hex;
    if (!readBesideWorld(c, root["demo_fight"], source, hex)) return;
    Bytes frame;
    if (!parseHexRecord(hex, frame)) {
        c.fault(root["demo_fight"], "the demo fight must be hex byte pairs");
        return;
    }
    constexpr uint16_t kReplyId = 10185;
    // A frame starts with its length in two bytes, then a byte that is not looked at here, then
    // the id in two bytes. The length counts the head as well, so it must equal the number of
    // bytes. The size is tested first, which keeps the index 5 within the frame.
    const bool whole = frame.size() >= 6 && (static_cast<size_t>(frame[0]) << 8 | frame[1]) == frame.size() &&
                       static_cast<uint16_t>(frame[3] << 8 | frame[4]) == kReplyId && frame[5] == 1;
    if (!whole) {
        c.fault(root["demo_fight"], "the demo fight must be one whole frame of 10185 with result 1");
        return;
    }
    // The body is kept from the byte after the head, so it begins with the result 1.
    world.demoFight.assign(frame.begin() + 5, frame.end());
}

/// A recorded frame of `id`, as {"file": path beside the world file} or
/// {"hex": byte pairs}: the record after its head and `skip` bytes, less
/// `trailing` bytes at the end.
bool readArenaRecord(Checker& c, const Json::Value& v, const char* key, uint16_t id, size_t skip, size_t trailing,
                     Bytes& out) {
    // Returns true when out was filled. skip counts from the byte behind the five-byte head and so
    // includes the result byte, which this function has compared with 1 itself.
    const std::string name = std::string("\"") + key + "\" of \"arena\"";
    if (!v.isMember(key)) {
        c.fault(v, "\"arena\" needs \"" + std::string(key) + "\"");
        return false;
    }
    const Json::Value& record = v[key];
    if (!c.isObject(record, name)) return false;
    c.onlyKeys(record, name, {"file", "hex"});
    std::string hex;
    std::string source;
    const bool inline_ = c.text(record, "hex", name, hex, false);
    const bool fromFile = c.text(record, "file", name, source, false);
    if (inline_ == fromFile) {
        c.fault(record, name + " needs exactly one of \"hex\" and \"file\"");
        return false;
    }
    const Json::Value& at = fromFile ? record["file"] : record["hex"];
    if (fromFile && !readBesideWorld(c, at, source, hex)) return false;
    Bytes frame;
    if (!parseHexRecord(hex, frame)) {
        c.fault(at, name + " must be hex byte pairs");
        return false;
    }
    // The strict comparison leaves at least one byte for the record between the skipped and the
    // trailing bytes. With skip 3 and trailing 2 the frame must have 11 bytes or more. It also
    // keeps the indexes that follow inside the frame.
    const bool whole = frame.size() > 5 + skip + trailing &&
                       (static_cast<size_t>(frame[0]) << 8 | frame[1]) == frame.size() &&
                       static_cast<uint16_t>(frame[3] << 8 | frame[4]) == id && frame[5] == 1;
    if (!whole) {
        c.fault(at, name + " must be one whole frame of " + std::to_string(id) + " with result 1");
        return false;
    }
    // For the challenge fight, with skip 3 and trailing 2, a frame of 100 bytes keeps the bytes
    // from 8 up to and including 97, which are 90.
    out.assign(frame.begin() + 5 + skip, frame.end() - static_cast<std::ptrdiff_t>(trailing));
    return true;
}

/// "arena": the ladder's own rank, players, challenge fight, top-eight
/// replays and replay fight.
void readArena(Checker& c, const Json::Value& root, World& world) {
    // The own rank is read first, because the ranks of the other players are checked against it. A
    // replay record is asked for when the replay list is present.
    if (!root.isMember("arena")) return;
    const Json::Value& v = root["arena"];
    const std::string what = "\"arena\"";
    if (!c.isObject(v, what)) return;
    c.onlyKeys(v, what, {"rank", "players", "fight", "replays", "replay"});
    Arena& arena = world.arena;
    c.field(v, "rank", what, arena.rank, true);
    // Starts with the own rank, so a listed player cannot hold it as well.
    std::set<uint16_t> ranks{arena.rank};
    std::set<uint32_t> ids;
    if (const Json::Value* players = c.array(v, "players", what, true)) {
        for (const Json::Value& e : *players) {
            const std::string playerWhat = "an arena player";
            if (!c.isObject(e, playerWhat)) continue;
            c.onlyKeys(e, playerWhat, {"role_id", "name", "male", "level", "title", "power", "rank", "head", "generals"});
            ArenaPlayer p;
            c.field(e, "role_id", playerWhat, p.roleId, true);
            c.text(e, "name", playerWhat, p.name, true);
            c.field(e, "male", playerWhat, p.male);
            c.field(e, "level", playerWhat, p.level);
            c.field(e, "title", playerWhat, p.title);
            c.field(e, "power", playerWhat, p.power);
            c.field(e, "rank", playerWhat, p.rank, true);
            c.field(e, "head", playerWhat, p.head);
            readTeam(c, e, playerWhat, p.generals);
            // A rank of 0 is refused before the set is asked, so it is not entered.
            if (p.rank == 0 || !ranks.insert(p.rank).second)
                c.fault(e, "an arena player's rank is 1 or more and taken by no one else");
            if (!ids.insert(p.roleId).second) c.fault(e, "a second arena player " + std::to_string(p.roleId));
            arena.players.push_back(std::move(p));
        }
    }
    // 10805: result 1, flag, the record, the new rank (2 bytes).
    readArenaRecord(c, v, "fight", 10805, 3, 2, arena.fight);
    if (const Json::Value* replays = c.array(v, "replays", what, false)) {
        for (const Json::Value& e : *replays) {
            const std::string replayWhat = "an arena replay";
            if (!c.isObject(e, replayWhat)) continue;
            c.onlyKeys(e, replayWhat, {"id", "first", "second", "first_number", "second_number", "age"});
            ArenaReplay r;
            c.field(e, "id", replayWhat, r.id, true);
            c.text(e, "first", replayWhat, r.first, true);
            c.text(e, "second", replayWhat, r.second, true);
            c.field(e, "first_number", replayWhat, r.firstNumber);
            c.field(e, "second_number", replayWhat, r.secondNumber);
            c.field(e, "age", replayWhat, r.age);
            arena.replays.push_back(std::move(r));
        }
        // 10810: result 1, the record.
        readArenaRecord(c, v, "replay", 10810, 1, 0, arena.replay);
    }
}

/// An attachment list: [[id, count], ...].
void readAttachments(Checker& c, const Json::Value& v, const char* key, const std::string& what,
                     std::vector<std::pair<uint16_t, uint32_t>>& out) {
    if (const Json::Value* list = c.array(v, key, what, false)) readAttachmentList(c, *list, what, out);
}

void readAttachmentList(Checker& c, const Json::Value& list, const std::string& what,
                        std::vector<std::pair<uint16_t, uint32_t>>& out) {
    for (const Json::Value& pair : list) {
        // The shared reader for pairs of id and count. A count of 0 is accepted here, and callers
        // that do not allow it test the result. Faulty pairs are left out, so the result may be
        // shorter than the list.
        if (!pair.isArray() || pair.size() != 2 || !pair[0].isUInt() || pair[0].asUInt() > kU16 || !pair[1].isUInt()) {
            c.fault(pair, "an attachment of " + what + " is [id, count] (id up to 65535)");
            continue;
        }
        out.emplace_back(static_cast<uint16_t>(pair[0].asUInt()), pair[1].asUInt());
    }
}

/// "mail": the mailboxes of accounts' roles and the report replay.
void readMail(Checker& c, const Json::Value& root, World& world) {
    // Reads the replay that battle reports share and the mailboxes. Each box belongs to an account
    // with a role, so the accounts have to be read before.
    if (!root.isMember("mail")) return;
    const Json::Value& v = root["mail"];
    const std::string what = "\"mail\"";
    if (!c.isObject(v, what)) return;
    c.onlyKeys(v, what, {"replay", "boxes"});
    std::string source;
    if (c.text(v, "replay", what, source, false)) {
        std::string hex;
        Bytes frame;
        if (readBesideWorld(c, v["replay"], source, hex)) {
            constexpr uint16_t kReplayId = 13000;
            // Each test needs the one before it: the bytes must have been decoded, and at least
            // five of them must be there before the id and the length are read. Unlike in the demo
            // fight, the result byte is not compared.
            if (!parseHexRecord(hex, frame) || frame.size() < 5 ||
                static_cast<uint16_t>(frame[3] << 8 | frame[4]) != kReplayId ||
                static_cast<size_t>(frame[0] << 8 | frame[1]) != frame.size())
                c.fault(v["replay"], "the mail replay must be one whole frame of 13000");
            else
                world.mail.replay.assign(frame.begin() + 5, frame.end());
        }
    }
    const Json::Value* boxes = c.array(v, "boxes", what, false);
    if (!boxes) return;
    for (const Json::Value& entry : *boxes) {
        const std::string boxWhat = "a mailbox";
        if (!c.isObject(entry, boxWhat)) continue;
        c.onlyKeys(entry, boxWhat, {"account", "letters", "reports"});
        Mailbox box;
        if (c.text(entry, "account", boxWhat, box.account, true)) {
            bool known = false;
            // The account must have a role as well as the right name.
            for (const Account& a : world.accounts) known = known || (a.name == box.account && a.role);
            if (!known) c.fault(entry["account"], "no account \"" + box.account + "\" with a role");
        }
        // Letters and reports of one box share this set, so a report may not have the uid of a
        // letter. Another box may use the same uid again.
        std::set<uint64_t> uids;
        if (const Json::Value* letters = c.array(entry, "letters", boxWhat, false)) {
            for (const Json::Value& e : *letters) {
                const std::string letterWhat = "a letter";
                if (!c.isObject(e, letterWhat)) continue;
                c.onlyKeys(e, letterWhat, {"uid", "table", "type", "sender", "sender_name", "content", "ago",
                                           "template", "params", "items", "generals", "unread"});
                MailLetter letter;
                c.field(e, "uid", letterWhat, letter.uid, true);
                c.field(e, "table", letterWhat, letter.table, true);
                c.field(e, "type", letterWhat, letter.type, true);
                // Letters lie in the tables 1 to 3 and battle reports in 4 and 5, which is why the
                // two readers test different ranges.
                if (letter.table < 1 || letter.table > 3) c.fault(e, "a letter's table is 1, 2 or 3");
                if (letter.type < 1 || letter.type > 6) c.fault(e, "a letter's type is 1 to 6");
                c.field(e, "sender", letterWhat, letter.sender);
                c.text(e, "sender_name", letterWhat, letter.senderName, false);
                c.text(e, "content", letterWhat, letter.content, false);
                c.field(e, "ago", letterWhat, letter.ago);
                c.field(e, "template", letterWhat, letter.templateId);
                if (const Json::Value* params = c.array(e, "params", letterWhat, false)) {
                    for (const Json::Value& p : *params) {
                        // Parameters may be negative, so they are tested as signed 32-bit
                        // integers, unlike most numbers in this file.
                        if (!p.isInt()) c.fault(p, "a letter parameter is a 32-bit integer");
                        else letter.params.push_back(p.asInt());
                    }
                }
                readAttachments(c, e, "items", letterWhat, letter.items);
                readAttachments(c, e, "generals", letterWhat, letter.generals);
                c.flag(e, "unread", letterWhat, letter.unread);
                // The uid is entered before the letter is moved into the box, since it is read
                // from it.
                if (!uids.insert(letter.uid).second) c.fault(e, "a second mail with uid " + std::to_string(letter.uid));
                box.letters.push_back(std::move(letter));
            }
        }
        if (const Json::Value* reports = c.array(entry, "reports", boxWhat, false)) {
            for (const Json::Value& e : *reports) {
                const std::string reportWhat = "a battle report";
                if (!c.isObject(e, reportWhat)) continue;
                c.onlyKeys(e, reportWhat, {"uid", "table", "flags", "name", "sender", "ago", "value", "unread"});
                MailReport report;
                c.field(e, "uid", reportWhat, report.uid, true);
                c.field(e, "table", reportWhat, report.table, true);
                if (report.table != 4 && report.table != 5) c.fault(e, "a battle report's table is 4 or 5");
                c.field(e, "flags", reportWhat, report.flags, true);
                c.text(e, "name", reportWhat, report.name, true);
                c.field(e, "sender", reportWhat, report.sender);
                c.field(e, "ago", reportWhat, report.ago);
                c.field(e, "value", reportWhat, report.value);
                c.flag(e, "unread", reportWhat, report.unread);
                if (!uids.insert(report.uid).second) c.fault(e, "a second mail with uid " + std::to_string(report.uid));
                box.reports.push_back(std::move(report));
            }
        }
        world.mail.boxes.push_back(std::move(box));
    }
}

}  // namespace

namespace {

/// The top-up packages of the client's table `file` (its row without an id
/// is the first top-up text, not a package).
void readPayPackages(Checker& c, const Json::Value& at, const std::string& folder, const std::string& file,
                     std::vector<SdkPayItem>& out) {
    // Returns whether the attribute was there as a number, so that the conditions below can chain
    // the reads and stop at the first one missing.
    const auto number = [](const tinyxml2::XMLElement* e, const char* name, unsigned int& value) {
        return e->QueryUnsignedAttribute(name, &value) == tinyxml2::XML_SUCCESS;
    };
    tinyxml2::XMLDocument pays;
    if (!parseClientTable(c, at, folder, file, pays)) return;
    for (const tinyxml2::XMLElement* e = pays.RootElement()->FirstChildElement("pay"); e;
         e = e->NextSiblingElement("pay")) {
        if (e->Attribute("id") == nullptr) continue;
        unsigned int id = 0, gold = 0, bonus = 0, price = 0, firstExtra = 0;
        // A package must have a price above 0. The extra for a first purchase may be missing and
        // then stays 0, but if the attribute is there it has to be a number.
        if (!number(e, "id", id) || !number(e, "gold", gold) || !number(e, "bonus", bonus) ||
            !number(e, "price", price) || price == 0 ||
            (e->Attribute("extreward") != nullptr && !number(e, "extreward", firstExtra))) {
            c.fault(at, "a package of the client's table " + file + " without its id, gold, bonus and price");
            continue;
        }
        out.push_back({id, gold, bonus, price, firstExtra});
    }
}

/// What a payment credits, from the client's tables under `folder`: the
/// top-up packages ("shop/pay.xml" through the publisher, "shop/payApp.xml"
/// through the platform store), the first top-up's rewards ("shop/firstpay.xml") and the
/// diamonds bought each VIP level needs ("role_vip_config.xml").
void readSdkTables(Checker& c, const Json::Value& at, const std::string& folder, SdkData& sdk) {
    const auto number = [](const tinyxml2::XMLElement* e, const char* name, unsigned int& out) {
        return e->QueryUnsignedAttribute(name, &out) == tinyxml2::XML_SUCCESS;
    };
    // The same reader fills both package lists. They are kept apart, because
    // checkStoreSellsPayItems compares the store's products with the second one alone.
    readPayPackages(c, at, folder, "shop/pay.xml", sdk.payItems);
    readPayPackages(c, at, folder, "shop/payApp.xml", sdk.storePayItems);
    tinyxml2::XMLDocument firstPay;
    if (parseClientTable(c, at, folder, "shop/firstpay.xml", firstPay)) {
        for (const tinyxml2::XMLElement* e = firstPay.RootElement()->FirstChildElement("reward"); e;
             e = e->NextSiblingElement("reward")) {
            unsigned int id = 0, count = 0, type = 0;
            // The reward type is 1 or 2 and the id has to fit in 16 bits, so the conversions in
            // the line that stores the reward keep the values.
            if (!number(e, "id", id) || id > 0xFFFF || !number(e, "num", count) || !number(e, "rewardtype", type) ||
                (type != 1 && type != 2)) {
                c.fault(at, "a reward of the client's table shop/firstpay.xml is {id 0 to 65535, num, rewardtype 1 or 2}");
                continue;
            }
            sdk.firstPay.push_back({static_cast<uint8_t>(type), static_cast<uint16_t>(id), count});
        }
    }
    tinyxml2::XMLDocument vips;
    if (parseClientTable(c, at, folder, "role_vip_config.xml", vips)) {
        for (const tinyxml2::XMLElement* e = vips.RootElement()->FirstChildElement("vip"); e;
             e = e->NextSiblingElement("vip")) {
            unsigned int level = 0, pay = 0;
            if (!number(e, "level", level) || level > 255 || !number(e, "lvuppay", pay)) {
                c.fault(at, "a level of the client's table role_vip_config.xml is {level 0 to 255, lvuppay}");
                continue;
            }
            // Levels that have no row are filled with the largest 32-bit number, so a comparison
            // does not take them for reached at a small sum. Rows for the levels 0 and 2 leave
            // level 1 at that number.
            if (sdk.vipPay.size() <= level) sdk.vipPay.resize(level + 1, UINT32_MAX);
            sdk.vipPay[level] = pay;
        }
    }
}

/// "sdk": the publisher SDK server's accounts and pay-cancel messages.
void readSdk(Checker& c, const Json::Value& root, World& world) {
    // The one test covers a missing section, which is no fault, and one that is not an object,
    // which isObject reports.
    if (!root.isMember("sdk") || !c.isObject(root["sdk"], "\"sdk\"")) return;
    const Json::Value& sdk = root["sdk"];
    c.onlyKeys(sdk, "\"sdk\"", {"accounts", "pay_messages", "pay_channels", "pay_help", "pay_tel", "tables"});
    if (const Json::Value* accounts = c.array(sdk, "accounts", "\"sdk\"", false)) {
        for (const Json::Value& entry : *accounts) {
            if (!c.isObject(entry, "an SDK account")) continue;
            c.onlyKeys(entry, "an SDK account", {"name", "password"});
            SdkAccount account;
            // Both results are kept so that an account is stored when name and password were both
            // read. Either one missing gives its own fault and no half-filled account.
            const bool named = c.text(entry, "name", "an SDK account", account.name, true);
            const bool keyed = c.text(entry, "password", "an SDK account", account.password, true);
            if (named && account.name.empty()) c.fault(entry, "an SDK account needs a non-empty \"name\"");
            if (named && keyed) world.sdk.accounts.push_back(account);
        }
    }
    if (const Json::Value* messages = c.array(sdk, "pay_messages", "\"sdk\"", false)) {
        for (const Json::Value& entry : *messages) {
            if (!c.isObject(entry, "a pay message")) continue;
            c.onlyKeys(entry, "a pay message", {"url", "message"});
            std::string url;
            std::string message;
            const bool hasUrl = c.text(entry, "url", "a pay message", url, true);
            const bool hasMessage = c.text(entry, "message", "a pay message", message, true);
            // A message is stored as a pair of address and text, and both have to be there.
            if (hasUrl && hasMessage) world.sdk.payMessages.emplace_back(url, message);
        }
    }
    if (const Json::Value* channels = c.array(sdk, "pay_channels", "\"sdk\"", false)) {
        for (const Json::Value& entry : *channels) {
            if (!c.isObject(entry, "a pay channel")) continue;
            c.onlyKeys(entry, "a pay channel", {"type", "desc"});
            SdkPayChannel channel;
            c.field(entry, "type", "a pay channel", channel.type, true);
            // The type starts at 0 here, so the upper end is all that needs a test after the read.
            if (channel.type > 5) c.fault(entry["type"], "a pay channel's \"type\" is 0 to 5");
            c.text(entry, "desc", "a pay channel", channel.desc, true);
            world.sdk.payChannels.push_back(channel);
        }
    }
    c.text(sdk, "pay_help", "\"sdk\"", world.sdk.payHelp, false);
    c.text(sdk, "pay_tel", "\"sdk\"", world.sdk.payTel, false);
    std::string tables;
    // The tables come last, and their faults are reported at the value that names the folder.
    if (c.text(sdk, "tables", "\"sdk\"", tables, false)) readSdkTables(c, sdk["tables"], tables, world.sdk);
}

}  // namespace

namespace {

/// A build on the game's own accounts buys its top-up packages from the
/// platform store under their ids: a world whose store has products must
/// sell every such package, for the diamonds the package shows.
void checkStoreSellsPayItems(Checker& c, const Json::Value& root, const World& world) {
    // Needs both the SDK tables and the store, so it runs after their readers. A world without
    // products has no store to compare and passes.
    if (world.store.products.empty()) return;
    for (const SdkPayItem& package : world.sdk.storePayItems) {
        const std::string id = std::to_string(package.id);
        // A store product is known by a text id, while a package has a number, so package 7 is
        // looked for as "7". A product with the id "07" would not match.
        const auto sold = std::find_if(world.store.products.begin(), world.store.products.end(),
                                       [&id](const StoreProduct& p) { return p.id == id; });
        if (sold == world.store.products.end())
            c.fault(root["store"], "the store does not sell the top-up package " + id + " of shop/payApp.xml");
        else if (sold->diamonds != package.gold)
            c.fault(root["store"], "the store's product " + id + " gives " + std::to_string(sold->diamonds) +
                                           " diamonds where its package shows " + std::to_string(package.gold));
    }
}

/// "store": the store peer's products and unfinished purchases.
void readStore(Checker& c, const Json::Value& root, World& world) {
    // Reads the products before the purchases. The purchases name their product by its id as a
    // text, and just the buyer is looked up in the world.
    if (!root.isMember("store") || !c.isObject(root["store"], "\"store\"")) return;
    const Json::Value& store = root["store"];
    c.onlyKeys(store, "\"store\"", {"products", "unfinished"});
    if (const Json::Value* products = c.array(store, "products", "\"store\"", false)) {
        for (const Json::Value& entry : *products) {
            if (!c.isObject(entry, "a store product")) continue;
            c.onlyKeys(entry, "a store product", {"id", "diamonds"});
            StoreProduct product;
            if (c.text(entry, "id", "a store product", product.id, true) && product.id.empty())
                c.fault(entry, "a store product needs a non-empty \"id\"");
            c.field(entry, "diamonds", "a store product", product.diamonds, true);
            world.store.products.push_back(product);
        }
    }
    if (const Json::Value* unfinished = c.array(store, "unfinished", "\"store\"", false)) {
        for (const Json::Value& entry : *unfinished) {
            if (!c.isObject(entry, "an unfinished purchase")) continue;
            c.onlyKeys(entry, "an unfinished purchase", {"id", "product", "receipt", "account"});
            StoreUnfinished purchase;
            c.text(entry, "account", "an unfinished purchase", purchase.account, true);
            // The buyer must be one of the world's accounts. A missing name is empty and matches
            // none, so it leads to this fault too.
            const bool known = std::any_of(world.accounts.begin(), world.accounts.end(),
                                           [&](const Account& a) { return a.name == purchase.account; });
            if (!known) c.fault(entry, "an unfinished purchase names no account of the world as its buyer");
            c.text(entry, "id", "an unfinished purchase", purchase.id, true);
            c.text(entry, "product", "an unfinished purchase", purchase.product, true);
            c.text(entry, "receipt", "an unfinished purchase", purchase.receipt, true);
            if (purchase.id.empty() || purchase.receipt.empty())
                c.fault(entry, "an unfinished purchase needs a non-empty \"id\" and \"receipt\"");
            world.store.unfinished.push_back(purchase);
        }
    }
}

}  // namespace

namespace {

/// One microblog peer of "sharing".
void readMicroblogPeer(Checker& c, const Json::Value& sharing, const char* key, MicroblogPeer& peer) {
    // The two peers have the same keys, and the name of the peer goes into the messages so that
    // their faults can be told apart. An absent peer leaves the defaults without a fault.
    const std::string what = std::string("\"sharing\" \"") + key + "\"";
    if (!sharing.isMember(key) || !c.isObject(sharing[key], what)) return;
    const Json::Value& v = sharing[key];
    c.onlyKeys(v, what, {"app_key", "app_secret", "user_id", "expires_in", "official_account", "min_post_seconds"});
    // The first five keys are required, while the least time between two posts may be left out.
    // The closing test refuses texts that are present but empty, which the reads accept.
    c.text(v, "app_key", what, peer.appKey, true);
    c.text(v, "app_secret", what, peer.appSecret, true);
    c.text(v, "user_id", what, peer.userId, true);
    c.field(v, "expires_in", what, peer.expiresIn, true);
    c.text(v, "official_account", what, peer.officialAccount, true);
    c.field(v, "min_post_seconds", what, peer.minPostSeconds, false);
    if (peer.appKey.empty() || peer.userId.empty() || peer.expiresIn == 0)
        c.fault(v, what + " needs a non-empty \"app_key\" and \"user_id\" and a positive \"expires_in\"");
}

/// "sharing": the Sina and Tencent microblog peers.
void readSharing(Checker& c, const Json::Value& root, World& world) {
    // The letter comes last, because its absence ends the function. The peers are read whether or
    // not there is a letter.
    if (!root.isMember("sharing") || !c.isObject(root["sharing"], "\"sharing\"")) return;
    const Json::Value& sharing = root["sharing"];
    c.onlyKeys(sharing, "\"sharing\"", {"sina", "tencent", "bind_letter"});
    readMicroblogPeer(c, sharing, "sina", world.sharing.sina);
    readMicroblogPeer(c, sharing, "tencent", world.sharing.tencent);
    const std::string what = "\"bind_letter\" of \"sharing\"";
    if (!sharing.isMember("bind_letter") || !c.isObject(sharing["bind_letter"], what)) return;
    const Json::Value& v = sharing["bind_letter"];
    c.onlyKeys(v, what, {"content", "items", "generals"});
    MailLetter& letter = world.sharing.bindLetter;
    c.text(v, "content", what, letter.content, true);
    readAttachments(c, v, "items", what, letter.items);
    readAttachments(c, v, "generals", what, letter.generals);
    // The letter has no keys for table and type in the world file; they are set here. Type 2
    // stands for a letter with items or generals and type 1 for one without, so the attachments
    // have to be read before.
    letter.table = 1;
    letter.type = letter.items.empty() && letter.generals.empty() ? 1 : 2;
    world.sharing.hasBindLetter = true;
}

}  // namespace

/// One chat line of "social".
void readChatLine(Checker& c, const Json::Value& e, const std::string& what, ChatLine& line) {
    // The caller has checked that e is an object. The channel is tested after the read and whether
    // or not it was given, so its default has to satisfy the rule as well.
    c.onlyKeys(e, what, {"channel", "name", "text", "title", "role", "location", "ago"});
    c.field(e, "channel", what, line.channel);
    if (line.channel != 1 && line.channel != 3) c.fault(e["channel"], "\"channel\" of " + what + " must be 1 or 3");
    c.text(e, "name", what, line.name, true);
    c.text(e, "text", what, line.text, true);
    c.field(e, "title", what, line.title);
    c.field(e, "role", what, line.role);
    c.text(e, "location", what, line.location, false);
    c.field(e, "ago", what, line.ago);
}

/// One player of "friends" or "players".
void readFriendEntry(Checker& c, const Json::Value& e, const std::string& what, FriendEntry& f) {
    // Serves friends and players to add alike, and what tells the two apart in the messages. The
    // entry is filled in place, at the end of the caller's list.
    c.onlyKeys(e, what, {"role", "name", "male", "level", "title", "power", "offline_for", "location", "head",
                         "monster", "rank", "gift", "sent", "gold_for", "generals"});
    c.field(e, "role", what, f.role, true);
    c.text(e, "name", what, f.name, true);
    c.flag(e, "male", what, f.male);
    c.field(e, "level", what, f.level);
    c.field(e, "title", what, f.title);
    c.field(e, "power", what, f.power);
    c.field(e, "offline_for", what, f.offlineFor);
    c.text(e, "location", what, f.location, false);
    c.field(e, "head", what, f.head);
    c.field(e, "monster", what, f.monster);
    c.field(e, "rank", what, f.rank);
    c.flag(e, "gift", what, f.gift);
    c.flag(e, "sent", what, f.sent);
    c.field(e, "gold_for", what, f.goldFor);
    readTeam(c, e, what, f.generals);
}

/// "social_settings": the setting kinds of every role, the gift codes with
/// the valid one's rewards, the players who entered each account's invite
/// code, and the accounts that have entered a code before.
void readSocialSettings(Checker& c, const Json::Value& root, World& world) {
    // Everything in this section is optional, but once there are gift codes the valid one has to
    // be named. The accounts in it are names and are stored as they stand.
    if (!root.isMember("social_settings")) return;
    const Json::Value& v = root["social_settings"];
    const std::string what = "\"social_settings\"";
    if (!c.isObject(v, what)) return;
    SocialSettings& s = world.socialSettings;
    c.onlyKeys(v, what, {"setting_kinds", "gift_codes", "invited", "code_entered"});
    if (const Json::Value* kinds = c.array(v, "setting_kinds", what, false))
        for (const Json::Value& kind : *kinds) {
            if (!kind.isUInt() || kind.asUInt() > 255) c.fault(kind, "a setting kind must be a number below 256");
            else s.settingKinds.push_back(static_cast<uint8_t>(kind.asUInt()));
        }
    if (v.isMember("gift_codes") && c.isObject(v["gift_codes"], "\"gift_codes\"")) {
        const Json::Value& g = v["gift_codes"];
        const std::string gift = "\"gift_codes\"";
        c.onlyKeys(g, gift, {"valid", "used", "coin", "gold", "items", "generals"});
        c.text(g, "valid", gift, s.validGiftCode, true);
        c.text(g, "used", gift, s.usedGiftCode, false);
        c.field(g, "coin", gift, s.giftCoin);
        c.field(g, "gold", gift, s.giftGold);
        if (const Json::Value* items = c.array(g, "items", gift, false))
            for (const Json::Value& item : *items) {
                // A gift item is [item id, number], and unlike an attachment its number too is
                // limited to 65535.
                if (!item.isArray() || item.size() != 2 || !item[0].isUInt() || !item[1].isUInt() ||
                    item[0].asUInt() > 65535 || item[1].asUInt() > 65535)
                    c.fault(item, "a gift item is [item id, number]");
                else s.giftItems.emplace_back(item[0].asUInt(), item[1].asUInt());
            }
        if (const Json::Value* generals = c.array(g, "generals", gift, false))
            for (const Json::Value& general : *generals) {
                if (!general.isUInt() || general.asUInt() > 65535) c.fault(general, "a gift general is a template id");
                else s.giftGenerals.push_back(static_cast<uint16_t>(general.asUInt()));
            }
    }
    if (v.isMember("invited") && c.isObject(v["invited"], "\"invited\"")) {
        // The keys of this object are the account names, so no key check can be made on it. An
        // account whose list is empty gets no entry in the map, since the entry is made when the
        // first player is stored.
        for (const std::string& account : v["invited"].getMemberNames()) {
            const Json::Value& list = v["invited"][account];
            if (!list.isArray()) {
                c.fault(list, "the invited players of an account are a list");
                continue;
            }
            for (const Json::Value& e : list) {
                const std::string player = "an invited player";
                if (!c.isObject(e, player)) continue;
                c.onlyKeys(e, player, {"role", "name", "male", "level", "title", "paid"});
                InvitedPlayer p;
                c.field(e, "role", player, p.role, true);
                c.text(e, "name", player, p.name, true);
                c.flag(e, "male", player, p.male);
                c.field(e, "level", player, p.level);
                c.field(e, "title", player, p.title);
                c.flag(e, "paid", player, p.paid);
                s.invited[account].push_back(p);
            }
        }
    }
    if (const Json::Value* entered = c.array(v, "code_entered", what, false))
        for (const Json::Value& name : *entered) {
            if (!name.isString()) c.fault(name, "\"code_entered\" lists account names");
            else s.codeEntered.push_back(name.asString());
        }
}

/// "social": the scripted chat speaker, recent chat, the mute list, the
/// emperor's name, whether feedback is open, and the friends.
void readSocial(Checker& c, const Json::Value& root, World& world) {
    // Reads the chat, the mute list and the friends. The friend books are looked up against
    // world.accounts, so the accounts must be there.
    if (!root.isMember("social")) return;
    const Json::Value& v = root["social"];
    const std::string what = "\"social\"";
    if (!c.isObject(v, what)) return;
    SocialWorld& s = world.social;
    c.onlyKeys(v, what, {"speaker", "speaker_interval_seconds", "recent", "mutes", "emperor", "feedback_open",
                         "friends", "players", "gifts_per_day"});
    uint64_t interval = 4;
    // Works like the broadcast interval: up to one hour, 0 refused with its own message, and the
    // default of the section kept when the key is absent.
    if (c.number(v, "speaker_interval_seconds", what, 3600, interval, false)) {
        if (interval == 0) c.fault(v["speaker_interval_seconds"], "\"speaker_interval_seconds\" must be at least 1");
        s.speakerInterval = static_cast<int>(interval);
    }
    // The two lists have lines of the same form, and the key decides at the end of the loop which
    // of them takes the line.
    for (const char* key : {"speaker", "recent"}) {
        const Json::Value* list = c.array(v, key, what, false);
        if (list == nullptr) continue;
        for (const Json::Value& e : *list) {
            const std::string line = std::string("a \"") + key + "\" chat line";
            if (!c.isObject(e, line)) continue;
            ChatLine chat;
            readChatLine(c, e, line, chat);
            (std::string(key) == "speaker" ? s.speaker : s.recent).push_back(chat);
        }
    }
    if (const Json::Value* mutes = c.array(v, "mutes", what, false))
        for (const Json::Value& name : *mutes) {
            if (!name.isString()) c.fault(name, "\"mutes\" of " + what + " must list names");
            else s.mutes.push_back(name.asString());
        }
    c.text(v, "emperor", what, s.emperor, false);
    c.flag(v, "feedback_open", what, s.feedbackOpen);
    c.field(v, "gifts_per_day", what, s.giftsPerDay);
    if (const Json::Value* books = c.array(v, "friends", what, false))
        for (const Json::Value& e : *books) {
            const std::string book = "a friend book";
            if (!c.isObject(e, book)) continue;
            c.onlyKeys(e, book, {"account", "list"});
            FriendBook b;
            c.text(e, "account", book, b.account, true);
            const bool known = std::any_of(world.accounts.begin(), world.accounts.end(),
                                           [&b](const Account& a) { return a.name == b.account; });
            if (!known) c.fault(e, "friends of an unknown account \"" + b.account + "\"");
            if (const Json::Value* list = c.array(e, "list", book, true))
                for (const Json::Value& f : *list) {
                    if (!c.isObject(f, "a friend")) continue;
                    // The place is added after the entry proved to be an object, so a faulty entry
                    // leaves no empty friend behind. It is then filled through the reference to
                    // the last element.
                    b.friends.emplace_back();
                    readFriendEntry(c, f, "a friend", b.friends.back());
                }
            s.friendBooks.push_back(std::move(b));
        }
    if (const Json::Value* players = c.array(v, "players", what, false))
        for (const Json::Value& f : *players) {
            if (!c.isObject(f, "a player to add")) continue;
            s.players.emplace_back();
            readFriendEntry(c, f, "a player to add", s.players.back());
        }
}

/// The level race of an account's "events".
void readLevelRace(Checker& c, const Json::Value& v, LevelRace& r) {
    // The rivals and the prizes are lists in file order. The times are offsets in seconds, and the
    // end may be equal to the stop but not before it.
    const std::string what = "\"level_race\"";
    if (!c.isObject(v, what)) return;
    c.onlyKeys(v, what, {"stop_after", "end_after", "rivals", "prizes"});
    c.field(v, "stop_after", what, r.stopAfter);
    c.field(v, "end_after", what, r.endAfter);
    // The difference is the time between the stop and the end of the race, and it may be 0. The
    // test also covers the defaults when a key is absent.
    if (r.endAfter < r.stopAfter) c.fault(v, what + " must end (\"end_after\") no earlier than it stops");
    if (const Json::Value* list = c.array(v, "rivals", what, false)) {
        for (const Json::Value& entry : *list) {
            const std::string rivalWhat = "a level race rival";
            if (!c.isObject(entry, rivalWhat)) continue;
            c.onlyKeys(entry, rivalWhat, {"name", "exp"});
            LevelRaceRival rival;
            c.text(entry, "name", rivalWhat, rival.name, false);
            c.field(entry, "exp", rivalWhat, rival.exp, true);
            r.rivals.push_back(std::move(rival));
        }
        // The ranking holds the player too, and a rank is one byte.
        if (r.rivals.size() > 254) c.fault(*list, "\"rivals\" of " + what + " holds at most 254 players");
    }
    if (const Json::Value* list = c.array(v, "prizes", what, false)) {
        for (const Json::Value& entry : *list) {
            const std::string prizeWhat = "a level race prize";
            if (!c.isObject(entry, prizeWhat)) continue;
            c.onlyKeys(entry, prizeWhat, {"amounts", "items", "generals"});
            LevelRacePrize prize;
            if (const Json::Value* amounts = c.array(entry, "amounts", prizeWhat, false)) {
                if (amounts->size() > 5) c.fault(*amounts, "\"amounts\" of " + prizeWhat + " holds at most five amounts");
                // The place of an amount says what it is, so a refused one leaves its place at the
                // default instead of moving the next one up. The loop stops at five even when the
                // list is longer.
                for (Json::ArrayIndex i = 0; i < amounts->size() && i < 5; ++i) {
                    const Json::Value& a = (*amounts)[i];
                    if (!a.isUInt()) c.fault(a, "an amount of " + prizeWhat + " must be a whole number from 0 to 4294967295");
                    else prize.amounts[i] = a.asUInt();
                }
            }
            readActivityPays(c, entry, "items", false, prize.items);
            readActivityPays(c, entry, "generals", true, prize.generals);
            r.prizes.push_back(std::move(prize));
        }
    }
}

/// The gift-money rebate of an account's "events".
void readGiftMoney(Checker& c, const Json::Value& v, GiftMoney& g) {
    // The start may lie in the past, so it is read with a sign and up to a year to either side,
    // while the closing time is an offset that cannot be negative.
    const std::string what = "\"gift_money\"";
    if (!c.isObject(v, what)) return;
    c.onlyKeys(v, what, {"name", "description", "icon", "start_after", "close_after", "activities"});
    c.text(v, "name", what, g.name, true);
    c.text(v, "description", what, g.description, false);
    c.text(v, "icon", what, g.icon, true);
    signedField(c, v, "start_after", what, -31536000, 31536000, g.startAfter);
    c.field(v, "close_after", what, g.closeAfter);
    const Json::Value* list = c.array(v, "activities", what, false);
    if (list == nullptr) return;
    std::set<uint8_t> ids;
    for (const Json::Value& entry : *list) {
        const std::string activityWhat = "a rebate activity";
        if (!c.isObject(entry, activityWhat)) continue;
        c.onlyKeys(entry, activityWhat, {"id", "name", "status", "start_after", "close_after", "reward_after", "lines"});
        RebateActivity a;
        c.field(entry, "id", activityWhat, a.id, true);
        // The ids are unique within this rebate. The set is made anew for each account, so two
        // accounts may have activities with the same ids.
        if (!ids.insert(a.id).second)
            c.fault(entry["id"], "a second rebate activity with id " + std::to_string(a.id));
        c.text(entry, "name", activityWhat, a.name, true);
        c.field(entry, "status", activityWhat, a.status);
        if (a.status > 5) c.fault(entry["status"], "\"status\" of " + activityWhat + " must be 0 to 5");
        signedField(c, entry, "start_after", activityWhat, -31536000, 31536000, a.startAfter);
        c.field(entry, "close_after", activityWhat, a.closeAfter);
        c.field(entry, "reward_after", activityWhat, a.rewardAfter);
        if (const Json::Value* lines = c.array(entry, "lines", activityWhat, false)) {
            for (const Json::Value& l : *lines) {
                const std::string lineWhat = "a rebate line";
                if (!c.isObject(l, lineWhat)) continue;
                c.onlyKeys(l, lineWhat, {"type", "ratio", "amount"});
                RebateLine line;
                c.field(l, "type", lineWhat, line.type, true);
                if (line.type < 1 || line.type > 3) c.fault(l["type"], "\"type\" of " + lineWhat + " must be 1 to 3");
                c.field(l, "ratio", lineWhat, line.ratio, true);
                c.field(l, "amount", lineWhat, line.amount, true);
                a.lines.push_back(line);
            }
            // Tests the lines that were stored, after the loop. Each of them has one of three
            // types.
            if (a.lines.size() > 3) c.fault(*lines, "\"lines\" of " + activityWhat + " holds at most three lines");
        }
        g.activities.push_back(std::move(a));
    }
}

/// "events": per account, the events screen's level race and gift-money
/// rebate.
void readEvents(Checker& c, const Json::Value& root, World& world) {
    // An entry without a usable account name is dropped at once, because the events are stored
    // under that name.
    const Json::Value* list = c.array(root, "events", "the world", false);
    if (list == nullptr) return;
    for (const Json::Value& entry : *list) {
        const std::string what = "an account's events";
        if (!c.isObject(entry, what)) continue;
        c.onlyKeys(entry, what, {"account", "level_race", "gift_money"});
        std::string account;
        if (!c.text(entry, "account", what, account, true)) continue;
        const bool known = std::any_of(world.accounts.begin(), world.accounts.end(),
                                       [&](const Account& a) { return a.name == account; });
        if (!known) c.fault(entry["account"], "\"account\" of " + what + " names no account of the world");
        else if (world.events.count(account) != 0) c.fault(entry["account"], "a second events entry for \"" + account + "\"");
        // Finds or makes the entry of the account. A repeated account was reported just before,
        // and its sections would then replace the earlier ones.
        AccountEvents& events = world.events[account];
        // emplace() makes the member exist as soon as the key is there, and the reader fills it in
        // place. Code that asks whether an account has a level race therefore asks for the
        // presence of the key and not for its content.
        if (entry.isMember("level_race")) readLevelRace(c, entry["level_race"], events.levelRace.emplace());
        if (entry.isMember("gift_money")) readGiftMoney(c, entry["gift_money"], events.giftMoney.emplace());
    }
}


// Returns true when no fault was found. On false the world may be filled in part and must not be
// used. path is needed for the messages and as the base for the side files, so parseWorld can also
// take a text that is not on disk.
bool parseWorld(const std::string& text, const std::string& path, World& world, std::vector<std::string>& errors) {
    // Both results start fresh, so nothing is left from an earlier call with the same objects and
    // the empty error list at the end speaks for this text alone.
    errors.clear();
    world = World();
    Json::CharReaderBuilder builder;
    // Strict mode refuses comments, repeated keys and text after the document, and it wants an
    // object or a list at the root.
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string report;
    // A syntax error ends the run, as there is no document to check. The report of the parser is
    // brought into the same form as the other messages.
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &report)) {
        addSyntaxErrors(path, report, errors);
        return false;
    }
    Checker c(path, text, errors);
    // Without an object at the root none of the readers could look for its section, so this is the
    // one other fault that ends the run early.
    if (!c.isObject(root, "the world")) return false;
    c.onlyKeys(root, "the world",
               {"version_gate", "resources", "notice", "servers", "accounts", "login_notices", "broadcasts",
                "lowest_client_version", "new_role", "exploration", "campaign", "demo_fight", "role_caps",
                "purchases", "raids", "mail", "sdk", "arena", "homeland", "dungeon", "shops",
                "item_growth", "activities", "worldking", "social", "growth", "compose",
                "social_settings", "bag",
                "rob", "king", "tournaments",
                "store", "team_match", "race",
                "sharing", "events", "treasure_events", "clock_start", "task_tables"});
    readClockStart(c, root, world);
    readTaskTable(c, root, world);
    readGateAndResources(c, root, world);
    c.text(root, "notice", "the world", world.notice, false);
    c.text(root, "lowest_client_version", "the world", world.lowestClientVersion, false);
    readServers(c, root, world);
    // The accounts come early, because the mail, the Home Land, the World King, the race, the
    // store and the events look account names up in them. Moving one of those in front of this
    // call would make its names unknown.
    readAccounts(c, root, world);
    if (root.isMember("new_role") && c.isObject(root["new_role"], "\"new_role\"")) {
        readRole(c, root["new_role"], world.newRole, true);
    }
    readNotices(c, root, world);
    readBroadcasts(c, root, world);
    // Has to stay ahead of readShops, which looks up the goods of the explore shops.
    readExploration(c, root, world);
    readCampaign(c, root, world);
    // Needs the campaign from the call above and checks the roles from the accounts against it,
    // which readRole could not do yet.
    checkRoleCampaigns(c, root, world);
    readShops(c, root, world);
    readDemoFight(c, root, world);
    readPurchases(c, root, world);
    readArena(c, root, world);
    readRaids(c, root, world);
    readMail(c, root, world);
    readSdk(c, root, world);
    readHomeLand(c, root, world);
    readWorldKing(c, root, world);
    readDungeon(c, root, world);
    readItemGrowth(c, root, world);
    readActivities(c, root, world);
    readSocial(c, root, world);
    readGrowth(c, root, world);
    readCompose(c, root, world);
    readSocialSettings(c, root, world);
    readBag(c, root, world);
    readRob(c, root, world);
    readKing(c, root, world);
    readRace(c, root, world);
    readTreasureEvents(c, root, world);
    readTournaments(c, root, world);
    readStore(c, root, world);
    // Compares the store just read with the packages from readSdk, so it has to come after both.
    checkStoreSellsPayItems(c, root, world);
    readTeamMatch(c, root, world);
    readSharing(c, root, world);
    readEvents(c, root, world);
    // The caps are few enough to be read here. Without the section the world keeps its defaults.
    if (root.isMember("role_caps") && c.isObject(root["role_caps"], "\"role_caps\"")) {
        c.onlyKeys(root["role_caps"], "\"role_caps\"", {"energy", "discovery"});
        c.field(root["role_caps"], "energy", "\"role_caps\"", world.energyMax);
        c.field(root["role_caps"], "discovery", "\"role_caps\"", world.discoveryMax);
    }
    return errors.empty();
}

// Looks for a role in the lists of other players and returns a copy of what they share: id, name,
// level, power and generals. The order decides when an id stands in several lists: arena, World
// King ladder, team match, friend books, then the players to add. No match gives an empty result.
std::optional<ListedPlayer> listedPlayer(const World& world, uint32_t roleId) {
    // The lists have different structs, and the role id is called roleId in some and role in
    // others. The caller therefore passes id and level, while name, power and generals have the
    // same names everywhere.
    auto listed = [roleId](const auto& player, uint32_t id, uint16_t level) -> std::optional<ListedPlayer> {
        if (id != roleId) return std::nullopt;
        return ListedPlayer{id, player.name, level, player.power, player.generals};
    };
    for (const ArenaPlayer& p : world.arena.players)
        if (auto found = listed(p, p.roleId, p.level)) return found;
    for (const WorldKingFighter& f : world.worldking.ladder)
        if (auto found = listed(f, f.roleId, f.level)) return found;
    for (const auto* members : {&world.teamMatch.mates, &world.teamMatch.rivals, &world.teamMatch.ladder})
        for (const TeamMatchMember& m : *members)
            if (auto found = listed(m, m.roleId, m.level)) return found;
    for (const FriendBook& book : world.social.friendBooks)
        for (const FriendEntry& f : book.friends)
            if (auto found = listed(f, f.role, f.level)) return found;
    for (const FriendEntry& f : world.social.players)
        if (auto found = listed(f, f.role, f.level)) return found;
    return std::nullopt;
}

// The entry point for a world on disk. The file is read in one piece, since the checker needs the
// whole text to work out the places of faults.
bool readWorld(const std::string& path, World& world, std::vector<std::string>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Replaces whatever the list held by this one message. The world is left as it was in this
        // case, because parseWorld, which resets it, is not reached.
        errors.assign(1, path + ": cannot open the world file");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseWorld(text.str(), path, world, errors);
}

namespace {

/// Reads big-endian fields of a reply body; a read past the end fails.
struct FightCursor {
    // Holds a reference, so the body must live as long as the cursor. pos stays between 0 and the
    // size of the body, which the subtraction in take relies on.
    const Bytes& bytes;
    size_t pos = 0;
    // Reads n bytes as one number with the high byte first: 01 2C gives 300. Without a target the
    // bytes are just passed, which also serves for more than eight at once. On failure nothing
    // moves, so pos still shows where the missing field begins.
    bool take(size_t n, uint64_t* value = nullptr) {
        // Compares with what is left instead of adding n to pos, so a large n cannot overflow the
        // sum.
        if (bytes.size() - pos < n) return false;
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v = (v << 8) | bytes[pos + i];
        pos += n;
        if (value) *value = v;
        return true;
    }
};

/// Moves past one fight record; the part that ends early, or null.
const char* skipFightRecord(FightCursor& in) {
    // The position is taken over on failure as well. It then stands at the part that ended early,
    // and the callers put it in their message.
    RecordedFight record;
    const char* part = readFightRecord(in.bytes, in.pos, record);
    in.pos = record.end;
    return part;
}

}  // namespace

// Decodes the seats and the result of a fight and steps over the actions. It returns null on
// success, and otherwise the name of the part that was cut off. out.begin and out.end mark the
// record within the body, and on failure end is where the reading stopped.
const char* readFightRecord(const Bytes& body, size_t at, RecordedFight& out) {
    out = RecordedFight{};
    out.begin = at;
    out.end = at;
    // A start behind the end would break the subtraction in the cursor, so it is refused first. A
    // start exactly at the end passes this test and fails at the count.
    if (at > body.size()) return "the fighter count";
    FightCursor in{body, at};
    // The work is done in a lambda that is called at once, so that it can return from any depth
    // while out.end is still set behind it in each case.
    const char* part = [&]() -> const char* {
        uint64_t v = 0;
        if (!in.take(2, &v)) return "the fighter count";
        // A fighter takes 8 + 2 + 1 + 4 + 8 + 1 = 24 bytes. One test for all of them makes the
        // reads in the loop sure to succeed, so their results are not looked at, and it refuses a
        // false count before any seat is stored.
        if (body.size() - in.pos < v * 24) return "the fighters";
        for (uint64_t i = 0; i < v; ++i) {
            uint64_t id = 0, type = 0, position = 0, hp = 0, rank = 0;
            in.take(8, &id);
            in.take(2, &type);
            in.take(1, &position);
            in.take(4, &hp);
            in.take(8);  // max HP, SP
            in.take(1, &rank);
            FightSeat seat;
            seat.id = id;
            seat.type = static_cast<uint16_t>(type);
            // The byte is taken as a signed number, so 0xFF is position -1 and not 255.
            seat.position = static_cast<int8_t>(position);
            seat.hp = static_cast<uint32_t>(hp);
            // The rank is signed as well, and a negative one is raised to 0: the byte 0xFF is -1
            // and becomes 0, while 3 stays 3.
            seat.rank = static_cast<uint8_t>(std::max<int8_t>(0, static_cast<int8_t>(rank)));
            out.seats.push_back(seat);
        }
        if (!in.take(2, &v)) return "the action count";
        // An action is two bytes, a count of targets, one byte per target and six more bytes. With
        // three targets it takes 2 + 2 + 3 + 6 = 13. The content is not kept; the loop has to walk
        // it, because the lengths vary and the result follows behind.
        for (uint64_t actions = v; actions > 0; --actions) {
            uint64_t targets = 0;
            if (!in.take(2) || !in.take(2, &targets)) return "an action";
            // The count is signed: 0xFFFF means -1 and is treated as no targets. Taken as unsigned
            // it would ask for 65535 bytes.
            const int16_t signedTargets = static_cast<int16_t>(targets);
            if (!in.take(signedTargets > 0 ? static_cast<size_t>(signedTargets) : 0) || !in.take(6)) return "an action";
        }
        uint64_t result = 0;
        if (!in.take(1, &result)) return "the fight result";
        out.result = static_cast<uint8_t>(result);
        return nullptr;
    }();
    out.end = in.pos;
    return part;
}

// Checks that a frame is a raid fight: the head with its id, the result 1, two bytes that are
// stepped over, the fight record and twelve closing bytes. out is written at the end, so it is
// untouched when the function returns false.
bool readRaidFight(const Bytes& frame, Bytes& out, std::string& why) {
    constexpr uint16_t kReplyId = 11232;
    // The size is tested before the head is read. The length in the first two bytes counts the
    // head itself and must equal the size of the frame.
    const bool headed = frame.size() >= 5 && (static_cast<size_t>(frame[0]) << 8 | frame[1]) == frame.size();
    if (!headed || static_cast<uint16_t>(frame[3] << 8 | frame[4]) != kReplyId) {
        why = "it must be one whole frame of 11232";
        return false;
    }
    const Bytes body(frame.begin() + 5, frame.end());
    FightCursor in{body};
    uint64_t result = 0;
    if (!in.take(1, &result) || result != 1) {
        why = "its result must be 1";
        return false;
    }
    if (!in.take(2)) {
        why = "the skipped field ends early";
        return false;
    }
    if (const char* part = skipFightRecord(in)) {
        // The cursor works on the body, which begins after five bytes of head. Adding 5 turns its
        // position into one within the frame, which is what the hex file shows.
        why = std::string(part) + " ends at byte " + std::to_string(in.pos + 5);
        return false;
    }
    // Twelve bytes must follow the record and nothing after them. A longer frame would mean that
    // the record was read with the wrong lengths.
    if (!in.take(12) || in.pos != body.size()) {
        why = "the reborn time, coins and badges must end the frame";
        return false;
    }
    out = body;
    return true;
}

// Checks and takes apart a campaign fight: the result, two bytes stepped over, the fight record,
// the reward and one score byte. On failure why tells the reason, and out may have been filled in
// part, so callers drop it. The name in out is not touched.
bool readCampaignFight(const Bytes& frame, CampaignFight& out, std::string& why) {
    constexpr uint16_t kReplyId = 10207;
    if (frame.size() < 5) {
        why = "the frame is shorter than its head";
        return false;
    }
    // The first two bytes give the length of the whole frame. The id stands behind a third byte
    // that is not looked at.
    const size_t length = static_cast<size_t>(frame[0]) << 8 | frame[1];
    const uint16_t id = static_cast<uint16_t>(frame[3] << 8 | frame[4]);
    if (length != frame.size()) {
        why = "the frame's length says " + std::to_string(length) + " but it holds " + std::to_string(frame.size());
        return false;
    }
    if (id != kReplyId) {
        why = "the frame's id is " + std::to_string(id) + ", not 10207";
        return false;
    }
    const Bytes body(frame.begin() + 5, frame.end());
    FightCursor in{body};
    uint64_t v = 0;
    // Builds the message for a part that was cut off and returns false, so that the caller can
    // return it directly. The 5 added is the head, which the cursor does not count.
    auto fail = [&](const char* what) {
        why = std::string(what) + " ends at byte " + std::to_string(in.pos + 5);
        return false;
    };
    if (!in.take(1, &v)) return fail("the result");
    if (v != 1) {
        why = "the result is " + std::to_string(v) + ", not 1";
        return false;
    }
    if (!in.take(2)) return fail("the skipped field");
    if (const char* part = skipFightRecord(in)) return fail(part);
    // The place of the reward within the body, not within the frame. readDungeon uses it to tell
    // how long the reward is.
    out.rewardAt = in.pos;
    uint64_t present = 0;
    if (!in.take(2, &present)) return fail("the reward");
    // Cleared before the reward is read, because a frame without one skips the whole block and
    // would otherwise keep old values.
    out.coin = 0;
    out.roleExp = 0;
    out.gerEntries.clear();
    out.items.clear();
    // The count is signed, so 0 and negative values both mean that no reward follows, and the
    // score comes next. A value above 1 is treated like 1.
    if (static_cast<int16_t>(present) >= 1) {
        uint64_t coin = 0;
        uint64_t exp = 0;
        if (!in.take(4, &coin) || !in.take(4, &exp)) return fail("the reward");
        out.coin = static_cast<uint32_t>(coin);
        out.roleExp = static_cast<uint32_t>(exp);
        // The general experience entries: u8 index, u32 experience, u8 level-up.
        if (!in.take(2, &v)) return fail("the reward");
        // Each entry takes 1 + 4 + 1 = 6 bytes. The index and the level-up mark are kept and the
        // experience is passed over. A negative count runs the loop not at all.
        for (int16_t entries = static_cast<int16_t>(v); entries > 0; --entries) {
            uint64_t index = 0;
            uint64_t levelUp = 0;
            if (!in.take(1, &index) || !in.take(4) || !in.take(1, &levelUp)) return fail("the reward");
            out.gerEntries.emplace_back(static_cast<uint8_t>(index), static_cast<uint8_t>(levelUp));
        }
        // The reserved field, the items (u16 template, u8 level, u8 rank, u16
        // count) and the generals (three u16).
        if (!in.take(4) || !in.take(2, &v)) return fail("the reward");
        for (int16_t items = static_cast<int16_t>(v); items > 0; --items) {
            uint64_t id = 0;
            uint64_t count = 0;
            // The two bytes passed over in the middle are level and rank. The count is 16 bits in
            // the frame and is kept in 32.
            if (!in.take(2, &id) || !in.take(2) || !in.take(2, &count)) return fail("the reward");
            out.items.emplace_back(static_cast<uint16_t>(id), static_cast<uint32_t>(count));
        }
        if (!in.take(2, &v)) return fail("the reward");
        const int16_t generals = static_cast<int16_t>(v);
        // The generals are stepped over in one go, six bytes each; a negative count moves nothing.
        // They are not stored, but the score behind them could not be found without this.
        if (!in.take(generals > 0 ? static_cast<size_t>(generals) * 6 : 0)) return fail("the reward");
    }
    if (!in.take(1, &v)) return fail("the score");
    // The score has to be the last byte. This is the check on the walk as a whole: a wrong length
    // anywhere before would most likely leave bytes over here.
    if (in.pos != body.size()) {
        why = std::to_string(body.size() - in.pos) + " bytes follow the score";
        return false;
    }
    out.score = static_cast<uint8_t>(v);
    // The body is kept whole, from the result to the score byte. readDungeon removes that last
    // byte for its own use.
    out.body = body;
    return true;
}

// The special members are defaulted here and not in the class, so the code that copies, moves and
// destroys the many members of World is made in this file alone. Each of them does the plain
// member-by-member work.
World::World() = default;
World::World(const World&) = default;
World::World(World&&) = default;
World& World::operator=(const World&) = default;
World& World::operator=(World&&) = default;
World::~World() = default;

}  // namespace devserver
