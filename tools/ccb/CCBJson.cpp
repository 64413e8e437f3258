/*
 * Converts a Document to and from its JSON text form. For reading, jsoncpp turns the source into a
 * value tree, and parseDocument with the helpers it calls checks shape, kind and range while
 * filling a Document; compileJson then adds checkAgainstLoaders. The helpers pass along the path
 * of the value in hand and throw JsonError on a problem, so the first one ends the read and
 * documentFromJson returns it as a message. Timelines are collected before anything that refers to
 * them by name or id. Writing builds an OrderedJson tree, leaves out various defaults the reader
 * restores, and prints it.
 */
#include "CCBJson.h"

#include <json/json.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <set>
#include <utility>

#include "CCBClassTable.h"

namespace ccb {

namespace {

// Sections: reading the text form (checks of shape, kind and range), then
// writing it (an insertion-ordered value and its printer).

const char* const kTargetNames[3] = {"none", "root", "owner"};

/// Deeper JSON is refused by the parser before any document rule is looked at.
constexpr unsigned kMaxJsonNesting = 1000;

/// Thrown only inside this file and caught by documentFromJson.
struct JsonError {
    // Complete text for the user, with the path already in front, for example "$.root.class: must
    // not be empty".
    std::string message;
};

// Since this never returns, a helper with a result, such as boolValue, can end in a call to it
// without a return statement after it.
[[noreturn]] void failJson(const std::string& where, const std::string& what) {
    throw JsonError{where + ": " + what};
}

// Words the kind of a value for "expected ..., got ..." messages. The default case gathers
// jsoncpp's signed, unsigned and real kinds, which a document author has no reason to tell apart.
std::string describe(const Json::Value& v) {
    switch (v.type()) {
        case Json::nullValue: return "null";
        case Json::booleanValue: return "true/false";
        case Json::stringValue: return "a string";
        case Json::arrayValue: return "an array";
        case Json::objectValue: return "an object";
        default: return "a number";
    }
}

// Fifteen significant digits print the 32-bit limits in full (2147483647, not 2.14748e+09) and
// still show 0.1 as 0.1 instead of its binary expansion.
std::string numberText(double d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", d);
    return buffer;
}

/// Refuses keys outside `allowed`, naming the first unknown one.
void onlyKeys(const Json::Value& v, const std::string& at, const char* what,
              std::initializer_list<const char*> allowed) {
    // A misspelt optional key would otherwise go unnoticed and leave its default in place, so the
    // message also lists the accepted keys.
    for (const std::string& key : v.getMemberNames()) {
        bool known = false;
        for (const char* name : allowed) known = known || key == name;
        if (known) continue;
        std::string list;
        for (const char* name : allowed) list += std::string(list.empty() ? "" : ", ") + name;
        failJson(at + "." + key, std::string("unknown key; ") + what + " takes " + list);
    }
}

// Must run before a value's members are looked up: jsoncpp raises its own exception for member
// access on a string, number or array, and that message would carry no path.
void requireObject(const Json::Value& v, const std::string& at, const char* what) {
    if (!v.isObject()) failJson(at, std::string("expected ") + what + " (an object), got " + describe(v));
}

// Tests presence, not content: a key set to null passes here and is judged by the helper that
// reads the value. The result refers into `object`, so it is valid as long as that tree is.
const Json::Value& required(const Json::Value& object, const char* key, const std::string& at) {
    if (!object.isMember(key)) failJson(at + "." + key, "missing");
    return object[key];
}

/// The array under `key`, or an empty one when the key is absent.
const Json::Value& list(const Json::Value& object, const char* key, const std::string& at) {
    static const Json::Value empty(Json::arrayValue);
    if (!object.isMember(key)) return empty;
    const Json::Value& v = object[key];
    if (!v.isArray()) failJson(at + "." + key, "expected an array, got " + describe(v));
    return v;
}

double number(const Json::Value& v, const std::string& at) {
    // Booleans are turned away first, so that true cannot pass as 1 whatever the library counts as
    // numeric.
    if (v.isBool() || !v.isNumeric()) failJson(at, "expected a number, got " + describe(v));
    return v.asDouble();
}

// Makes sure the caller can narrow to float without overflow: 1e39 fits a double but lies above
// FLT_MAX (about 3.4e38) and is refused. Loss of precision is accepted.
double floatValue(const Json::Value& v, const std::string& at) {
    const double d = number(v, at);
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) failJson(at, numberText(d) + " is out of range for a float");
    return d;
}

// Accepts a whole value however it is spelt, so 2.0 passes and 2.5 does not. The bounds used here
// fit a double exactly, which makes the comparison exact and the callers' casts to int safe from
// overflow.
double wholeNumber(const Json::Value& v, const std::string& at, double min, double max) {
    const double d = number(v, at);
    if (d != std::trunc(d)) failJson(at, "expected a whole number, got " + numberText(d));
    if (d < min || d > max) {
        // The extra hint appears just for ranges that start at 0; -3 against 0 to 255 gets it, 300
        // does not.
        failJson(at, numberText(d) + " is out of range (" + numberText(min) + " to " + numberText(max) + ")" +
                     (min == 0 && d < 0 ? "; it must not be negative" : ""));
    }
    return d;
}

// The ceiling is the signed maximum, since callers store results such as ids and the version in an
// int.
double unsignedValue(const Json::Value& v, const std::string& at) { return wholeNumber(v, at, 0, INT32_MAX); }

// Takes 0 and 1 as well as true and false; other numbers, 2 for instance, are refused instead of
// being read as true.
bool boolValue(const Json::Value& v, const std::string& at) {
    if (v.isBool()) return v.asBool();
    if (v.isNumeric() && (v.asDouble() == 0 || v.asDouble() == 1)) return v.asDouble() != 0;
    failJson(at, "expected true or false, got " + describe(v));
}

std::string text(const Json::Value& v, const std::string& at) {
    if (!v.isString()) failJson(at, "expected a string, got " + describe(v));
    std::string s = v.asString();
    // The limit is in bytes, not characters: text whose characters take three bytes each in UTF-8
    // reaches it after 21845 of them.
    if (s.size() > 0xFFFF)
        failJson(at, "string of " + std::to_string(s.size()) + " bytes; a document string holds at most 65535");
    if (s.find('\0') != std::string::npos) failJson(at, "string contains a NUL character");
    return s;
}

std::string nonEmptyText(const Json::Value& v, const std::string& at) {
    std::string s = text(v, at);
    if (s.empty()) failJson(at, "must not be empty");
    return s;
}

// The position of a name in kTargetNames is its TargetType value, so the array and the enum have
// to keep the same order. "document" is accepted as a second spelling of "root", while targetJson
// writes "root". The numbers 0 to 2 are taken too.
int target(const Json::Value& v, const std::string& at) {
    if (v.isString()) {
        for (int i = 0; i < 3; ++i)
            if (v.asString() == kTargetNames[i]) return i;
        if (v.asString() == "document") return kTargetDocumentRoot;
        failJson(at, "unknown target '" + v.asString() + "'");
    }
    return static_cast<int>(wholeNumber(v, at, 0, 2));
}

// Lookup tables for timeline references. parseDocument fills both completely before the first
// timelineRef call; with a half-filled table a valid reference to a later timeline would be
// refused.
struct Timelines {
    std::map<std::string, int> idsByName;
    std::set<int> ids;
};

/// A timeline given by name or id; -1 (or null) for none.
int timelineRef(const Json::Value& v, const Timelines& timelines, const std::string& at) {
    // An absent key arrives here as null when the caller uses the const operator[] of jsoncpp, so
    // "chained" and "autoPlay" can be left out without a separate test.
    if (v.isNull()) return -1;
    if (v.isString()) {
        auto found = timelines.idsByName.find(v.asString());
        if (found == timelines.idsByName.end()) failJson(at, "no timeline named '" + v.asString() + "'");
        return found->second;
    }
    // -1 spells "none" as a number and skips the lookup; other ids must belong to a known
    // timeline.
    const int id = static_cast<int>(wholeNumber(v, at, -1, INT32_MAX));
    if (id != -1 && timelines.ids.count(id) == 0) failJson(at, "no timeline with id " + std::to_string(id));
    return id;
}

// Turns a value into one Field per layout letter. The result has the layout's length even if fewer
// parts are given: with a layout of "ff", the value [3] yields 3 and 0. Extra parts are an error.
// The type is used for the message alone, and must be a known code because propTypeName returns
// null for others.
std::vector<Field> fieldsFromJson(int type, const char* layout, const Json::Value& v, const std::string& at) {
    std::vector<Field> out(std::char_traits<char>::length(layout));
    // A flat list of the value's parts (nested arrays, as in Color4FVar, are flattened).
    std::vector<const Json::Value*> parts;
    // A value that is not an array counts as a single part, so one-field types can be written
    // bare. Just one level of nesting is opened: [[1,2],[3,4]] gives four parts, but an array
    // inside those reaches the field checks and is refused there.
    if (v.isArray()) {
        for (const Json::Value& item : v) {
            if (item.isArray()) {
                for (const Json::Value& inner : item) parts.push_back(&inner);
            } else {
                parts.push_back(&item);
            }
        }
    } else {
        parts.push_back(&v);
    }
    // Must come before the loop, which uses the part index for both layout and out.
    if (parts.size() > out.size()) {
        failJson(at, "too many value fields (" + std::to_string(parts.size()) + " given, " + propTypeName(type) +
                     " takes " + std::to_string(out.size()) + ")");
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The index counts flattened parts, so in [[1,2,3,4],[5,"x",7,8]] the string is reported
        // at [5], not at [1][1].
        const std::string field = v.isArray() ? at + "[" + std::to_string(i) + "]" : at;
        const Json::Value& part = *parts[i];
        switch (layout[i]) {
            case 'f': out[i].number = floatValue(part, field); break;
            case 'u': out[i].number = unsignedValue(part, field); break;
            case 's': out[i].number = wholeNumber(part, field, INT32_MIN, INT32_MAX); break;
            case 'b': out[i].number = wholeNumber(part, field, 0, 255); break;
            case 'B': out[i].number = boolValue(part, field) ? 1 : 0; break;
            // Covers 'r', the string kind, which is the one that fills Field::text instead of
            // Field::number.
            default: out[i].text = text(part, field); break;
        }
    }
    return out;
}

// Adds the friendlier spellings to the plain field list: an object for the two block types and a
// bare string for a sprite frame. Everything else, including a block written as an array, goes
// through fieldsFromJson.
std::vector<Field> valueFromJson(int type, const Json::Value& v, const std::string& at) {
    if ((type == kBlock || type == kBlockCCControl) && v.isObject()) {
        if (type == kBlock) {
            onlyKeys(v, at, "a Block value", {"selector", "target"});
        } else {
            onlyKeys(v, at, "a BlockCCControl value", {"selector", "target", "events"});
        }
        // The order selector, target, events is the order valueJson reads the fields back in.
        // Omitted keys become an empty selector, the owner as target and 32 for events.
        std::vector<Field> out(type == kBlock ? 2 : 3);
        out[0].text = v.isMember("selector") ? text(v["selector"], at + ".selector") : "";
        out[1].number = v.isMember("target") ? target(v["target"], at + ".target") : kTargetOwner;
        if (type == kBlockCCControl)
            out[2].number = v.isMember("events") ? unsignedValue(v["events"], at + ".events") : 32;
        return out;
    }
    // A lone string fills the second of the two fields and leaves the first empty. To set both,
    // the value is written as an array of two strings.
    if (type == kSpriteFrame && v.isString()) return {Field{}, Field{0, text(v, at)}};
    return fieldsFromJson(type, valueLayout(type), v, at);
}

// Accepts a name or a code from 0 to 27. Later steps rely on that range: propTypeName gives a
// non-null name for each code that gets through here.
int typeFromJson(const Json::Value& v, const std::string& at) {
    if (v.isString()) {
        const int code = propTypeFromName(v.asString());
        if (code < 0) failJson(at, "unknown property type '" + v.asString() + "'");
        return code;
    }
    return static_cast<int>(wholeNumber(v, at, 0, kPropTypeCount - 1));
}

Property propertyFromJson(const Json::Value& v, const std::string& at) {
    requireObject(v, at, "a property");
    onlyKeys(v, at, "a property", {"name", "type", "value", "platform"});
    Property p;
    p.name = nonEmptyText(required(v, "name", at), at + ".name");
    // The type has to be known before the value is read, because it selects the layout the value
    // is checked against.
    p.type = typeFromJson(required(v, "type", at), at + ".type");
    p.platform = v.isMember("platform") ? static_cast<int>(wholeNumber(v["platform"], at + ".platform", 0, 2)) : 0;
    p.value = valueFromJson(p.type, required(v, "value", at), at + ".value");
    return p;
}

std::vector<Property> propertiesFromJson(const Json::Value& object, const char* key, const std::string& at) {
    std::vector<Property> out;
    const Json::Value& items = list(object, key, at);
    for (Json::ArrayIndex i = 0; i < items.size(); ++i) {
        // Peeks at the name before the item has been validated, just to build the error path.
        // isObject has to be tested first, since looking up a key in a string or number raises an
        // exception. An item without a usable name is reported by its index.
        const std::string name = items[i].isObject() && items[i]["name"].isString() ? items[i]["name"].asString() : "";
        out.push_back(propertyFromJson(items[i], itemPath(at + "." + key, name, i)));
    }
    return out;
}

// Reads one keyframe of an animated property; `type` is the property's type and decides whether a
// value is required, optional in form or forbidden. Without an "easing" key the default 1, linear,
// stays.
Keyframe keyframeFromJson(const Json::Value& v, int type, const std::string& at) {
    requireObject(v, at, "a keyframe");
    onlyKeys(v, at, "a keyframe", {"time", "easing", "opt", "value"});
    Keyframe key;
    key.time = static_cast<float>(floatValue(required(v, "time", at), at + ".time"));
    if (v.isMember("easing")) {
        const Json::Value& easing = v["easing"];
        if (easing.isString()) {
            key.easing = easingFromName(easing.asString());
            // easingFromName returns -1 for an unknown name, and that must not reach
            // easingHasOption or the document.
            if (key.easing < 0) failJson(at + ".easing", "unknown easing '" + easing.asString() + "'");
        } else {
            key.easing = static_cast<int>(wholeNumber(easing, at + ".easing", 0, 13));
        }
    }
    // Other easings carry no option; one given to them is checked but not written.
    if (easingHasOption(key.easing) || v.isMember("opt"))
        key.easingOpt = static_cast<float>(floatValue(required(v, "opt", at), at + ".opt"));
    const char* layout = keyframeLayout(type);
    // An empty layout means keyframes of this type hold no value, so a given one is refused here
    // instead of being dropped silently.
    if (layout[0] == '\0') {
        if (v.isMember("value")) failJson(at + ".value", std::string(propTypeName(type)) + " keyframes carry no value");
    } else {
        const Json::Value& value = required(v, "value", at);
        // Same shorthand for sprite frames as in valueFromJson, repeated because keyframes are
        // read with keyframeLayout instead of valueLayout.
        key.value = type == kSpriteFrame && value.isString()
                        ? std::vector<Field>{Field{}, Field{0, text(value, at + ".value")}}
                        : fieldsFromJson(type, layout, value, at + ".value");
    }
    return key;
}

// Reads what one timeline animates on one node. The timeline is resolved against the finished
// tables, and each property's type is read before its keyframes, as it determines their layout.
// Keyframes keep the order they are listed in; their times are not compared here.
NodeTimeline animationFromJson(const Json::Value& v, const Timelines& timelines, const std::string& at) {
    requireObject(v, at, "an animation");
    onlyKeys(v, at, "an animation", {"timeline", "properties"});
    NodeTimeline nt;
    nt.timelineId = timelineRef(required(v, "timeline", at), timelines, at + ".timeline");
    // timelineRef gives -1 for both null and -1. That is a valid "none" elsewhere, but an
    // animation has to belong to a timeline.
    if (nt.timelineId < 0) failJson(at + ".timeline", "missing");
    const Json::Value& props = list(v, "properties", at);
    for (Json::ArrayIndex j = 0; j < props.size(); ++j) {
        const Json::Value& p = props[j];
        const std::string pat = itemPath(at + ".properties", p.isObject() && p["name"].isString() ? p["name"].asString() : "", j);
        requireObject(p, pat, "an animated property");
        onlyKeys(p, pat, "an animated property", {"name", "type", "keyframes"});
        AnimatedProperty ap;
        ap.name = nonEmptyText(required(p, "name", pat), pat + ".name");
        ap.type = typeFromJson(required(p, "type", pat), pat + ".type");
        const Json::Value& keys = list(p, "keyframes", pat);
        for (Json::ArrayIndex k = 0; k < keys.size(); ++k)
            ap.keyframes.push_back(keyframeFromJson(keys[k], ap.type, pat + ".keyframes[" + std::to_string(k) + "]"));
        nt.properties.push_back(std::move(ap));
    }
    return nt;
}

// Reads a node and then its children by recursion. jsControlled must already hold the document's
// final setting, and the timeline tables must be complete, as both are passed down unchanged to
// the whole tree.
Node nodeFromJson(const Json::Value& v, const Timelines& timelines, bool jsControlled, const std::string& at,
                  int depth) {
    requireObject(v, at, "a node");
    // The root comes in with depth 1, so level 256 is accepted and 257 refused. Checking on entry
    // also bounds the recursion. A node at level n sits 2n JSON levels deep (its object plus the
    // list around it), so 257 is about 514 and this message is reached well before the parser's
    // limit of 1000.
    if (depth > kMaxNodeDepth) {
        failJson(at, "nodes nested deeper than " + std::to_string(kMaxNodeDepth) +
                     " levels, the most the reader reads");
    }
    onlyKeys(v, at, "a node",
             {"class", "member", "memberTarget", "controller", "properties", "extraProperties", "animations",
              "children"});
    Node n;
    if (v.isMember("class")) n.className = nonEmptyText(v["class"], at + ".class");
    if (v.isMember("controller")) {
        if (!jsControlled) failJson(at + ".controller", "only script-controlled documents (\"jsControlled\") carry one");
        n.controllerName = text(v["controller"], at + ".controller");
    }
    // A member name and a target go together. A name alone gets the owner as target, a name with
    // "none" is refused, and a target alone is accepted if it is "none", which amounts to no
    // member at all.
    if (v.isMember("member")) {
        n.memberName = nonEmptyText(v["member"], at + ".member");
        n.memberTarget = v.isMember("memberTarget") ? target(v["memberTarget"], at + ".memberTarget") : kTargetOwner;
        if (n.memberTarget == kTargetNone) failJson(at + ".memberTarget", "a member needs the target root or owner");
    } else if (v.isMember("memberTarget")) {
        n.memberTarget = target(v["memberTarget"], at + ".memberTarget");
        if (n.memberTarget != kTargetNone) failJson(at + ".member", "missing");
    }
    n.properties = propertiesFromJson(v, "properties", at);
    n.extraProperties = propertiesFromJson(v, "extraProperties", at);
    const Json::Value& anims = list(v, "animations", at);
    for (Json::ArrayIndex i = 0; i < anims.size(); ++i)
        n.animated.push_back(animationFromJson(anims[i], timelines, at + ".animations[" + std::to_string(i) + "]"));
    const Json::Value& children = list(v, "children", at);
    for (Json::ArrayIndex i = 0; i < children.size(); ++i) {
        n.children.push_back(
            nodeFromJson(children[i], timelines, jsControlled, at + ".children[" + std::to_string(i) + "]", depth + 1));
    }
    return n;
}

// Fills `out`, which must hold fresh defaults, as optional keys that are absent leave its fields
// alone. The order matters: jsControlled before the nodes that depend on it, and all timelines
// before the references to them. A failure part-way leaves `out` partly filled.
void parseDocument(const Json::Value& root, Document& out) {
    requireObject(root, "$", "a document");
    onlyKeys(root, "$", "a document", {"version", "jsControlled", "classes", "autoPlay", "timelines", "root"});
    // Takes the number as given, without comparing it with the format version the model was made
    // for.
    if (root.isMember("version")) out.version = static_cast<int>(unsignedValue(root["version"], "$.version"));
    if (root.isMember("jsControlled")) out.jsControlled = boolValue(root["jsControlled"], "$.jsControlled");
    if (root.isMember("classes")) {
        const Json::Value& classes = root["classes"];
        requireObject(classes, "$.classes", "game classes by name");
        for (const std::string& name : classes.getMemberNames()) {
            const std::string at = "$.classes." + name;
            if (name.empty()) failJson(at, "a class needs a name");
            // Two rules apply: the new name must not clash with a library class, and the base must
            // itself be a library class. One game class therefore cannot name another as its base.
            if (findClass(name)) failJson(at, "'" + name + "' is a class of the engine's loader library");
            const std::string base = text(classes[name], at);
            if (!findClass(base)) failJson(at, "unknown loader class '" + base + "'");
            out.gameClasses.emplace(name, base);
        }
    }
    const Json::Value& timelines = list(root, "timelines", "$");
    // First pass over the timelines: names, ids and durations. References wait for the second
    // pass, so that a timeline can chain to one listed after it.
    Timelines known;
    for (Json::ArrayIndex i = 0; i < timelines.size(); ++i) {
        const std::string at = "$.timelines[" + std::to_string(i) + "]";
        const Json::Value& v = timelines[i];
        requireObject(v, at, "a timeline");
        onlyKeys(v, at, "a timeline", {"name", "id", "duration", "chained", "callbacks", "sounds"});
        Timeline t;
        t.name = nonEmptyText(required(v, "name", at), at + ".name");
        // Without an "id" the position in the list is used. The two styles can collide: if the
        // first timeline sets id 1 and the second sets none, the second also gets 1 and is refused
        // as a duplicate below.
        t.id = v.isMember("id") ? static_cast<int>(unsignedValue(v["id"], at + ".id")) : static_cast<int>(i);
        t.duration = v.isMember("duration") ? static_cast<float>(floatValue(v["duration"], at + ".duration")) : 0;
        // Both names and ids must be unique, since timelineRef would otherwise have two candidates
        // for one reference.
        if (!known.idsByName.emplace(t.name, t.id).second) failJson(at + ".name", "a second timeline named '" + t.name + "'");
        if (!known.ids.insert(t.id).second) failJson(at + ".id", "a second timeline with id " + std::to_string(t.id));
        out.timelines.push_back(std::move(t));
    }
    // Second pass: chaining, callbacks and sounds. The first pass added one Timeline per item, so
    // index i refers to the same timeline in both lists.
    for (Json::ArrayIndex i = 0; i < timelines.size(); ++i) {
        const std::string at = "$.timelines[" + std::to_string(i) + "]";
        const Json::Value& v = timelines[i];
        Timeline& t = out.timelines[i];
        t.chainedId = timelineRef(v["chained"], known, at + ".chained");
        const Json::Value& callbacks = list(v, "callbacks", at);
        for (Json::ArrayIndex k = 0; k < callbacks.size(); ++k) {
            const std::string kat = at + ".callbacks[" + std::to_string(k) + "]";
            requireObject(callbacks[k], kat, "a callback keyframe");
            onlyKeys(callbacks[k], kat, "a callback keyframe", {"time", "selector", "target"});
            CallbackKeyframe c;
            c.time = static_cast<float>(floatValue(required(callbacks[k], "time", kat), kat + ".time"));
            c.selector = nonEmptyText(required(callbacks[k], "selector", kat), kat + ".selector");
            // Without a target the CallbackKeyframe default, the owner, stays.
            if (callbacks[k].isMember("target")) c.target = target(callbacks[k]["target"], kat + ".target");
            t.callbacks.push_back(std::move(c));
        }
        const Json::Value& sounds = list(v, "sounds", at);
        for (Json::ArrayIndex k = 0; k < sounds.size(); ++k) {
            const std::string kat = at + ".sounds[" + std::to_string(k) + "]";
            const Json::Value& s = sounds[k];
            requireObject(s, kat, "a sound keyframe");
            onlyKeys(s, kat, "a sound keyframe", {"time", "file", "pitch", "pan", "gain"});
            SoundKeyframe sound;
            sound.time = static_cast<float>(floatValue(required(s, "time", kat), kat + ".time"));
            sound.file = nonEmptyText(required(s, "file", kat), kat + ".file");
            // Absent keys keep the defaults of SoundKeyframe: pitch 1, pan 0 and gain 1.
            if (s.isMember("pitch")) sound.pitch = static_cast<float>(floatValue(s["pitch"], kat + ".pitch"));
            if (s.isMember("pan")) sound.pan = static_cast<float>(floatValue(s["pan"], kat + ".pan"));
            if (s.isMember("gain")) sound.gain = static_cast<float>(floatValue(s["gain"], kat + ".gain"));
            t.sounds.push_back(std::move(sound));
        }
    }
    // An absent "autoPlay" reads as null and gives -1, no timeline.
    out.autoPlayId = timelineRef(root["autoPlay"], known, "$.autoPlay");
    out.root = nodeFromJson(required(root, "root", "$"), known, out.jsControlled, "$.root", 1);
}

// Writing ------------------------------------------------------------------------------

/// A JSON value that keeps its keys in the order they were set.
class OrderedJson {
public:
    enum Kind { kNull, kBool, kNumber, kString, kArray, kObject };

    OrderedJson() = default;

    // Containers start out empty and are filled with set (objects) or append (arrays); the class
    // does not check that the call matches the kind.
    static OrderedJson object() { return OrderedJson(kObject, {}); }
    static OrderedJson array() { return OrderedJson(kArray, {}); }
    static OrderedJson boolean(bool b) { return OrderedJson(kBool, b ? "true" : "false"); }
    // Numbers are stored as finished text, so printing copies them as they are and the format is
    // settled when the value is made.
    static OrderedJson integer(long long v) { return OrderedJson(kNumber, std::to_string(v)); }
    static OrderedJson string(const std::string& s) { return OrderedJson(kString, s); }
    /// The shortest decimal that reads back as the same float.
    static OrderedJson floating(double value) {
        const float f = static_cast<float>(value);
        // JSON has no number form for these, so they are written as strings.
        if (!std::isfinite(f)) return string(std::isnan(f) ? "NaN" : f > 0 ? "Infinity" : "-Infinity");
        char buffer[32];
        // Tries one digit more each time until the text converts back to the same float. 0.1f
        // stops at the first digit with "0.1", although its exact value is nearer 0.100000001;
        // nine digits are enough to tell all floats apart.
        for (int digits = 1; digits <= 9; ++digits) {
            std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(f));
            if (std::strtof(buffer, nullptr) == f) break;
        }
        const double d = std::strtod(buffer, nullptr);
        // Removes exponents from ordinary whole numbers: 100 first comes out as "1e+02" and is
        // written as 100. The 1e15 limit keeps the cast within long long, and larger values keep
        // their exponent form, as in 1e+20.
        if (d == std::trunc(d) && std::fabs(d) < 1e15) return integer(static_cast<long long>(d));
        return OrderedJson(kNumber, buffer);
    }

    bool isNull() const { return kind_ == kNull; }

    // Adds the key at the end without looking for an earlier one, so the caller must set a key
    // once per object; the reader refuses duplicate keys.
    void set(const std::string& key, OrderedJson value) { members_.emplace_back(key, std::move(value)); }
    void append(OrderedJson value) { items_.push_back(std::move(value)); }

    // Appends the value to `out`. `indent` is the indentation of the line the value starts on, and
    // it matters for containers alone.
    void write(std::string& out, int indent) const {
        switch (kind_) {
            case kNull: out += "null"; break;
            case kBool:
            case kNumber: out += text_; break;
            case kString: writeString(out, text_); break;
            case kArray:
            case kObject: writeContainer(out, indent); break;
        }
    }

private:
    OrderedJson(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

    bool isScalar() const { return kind_ != kArray && kind_ != kObject; }

    /// Escapes what JSON requires; every other byte, UTF-8 text included, goes out as it is.
    static void writeString(std::string& out, const std::string& s) {
        out += '"';
        for (const char c : s) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    if (static_cast<unsigned char>(c) < 0x20) {
                        char escape[8];
                        std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                        out += escape;
                    } else {
                        out += c;
                    }
            }
        }
        out += '"';
    }

    /// True when the value holds containers no deeper than `levels`.
    bool shallow(int levels) const {
        // shallow(1) holds for a container of scalars, shallow(2) also for one whose members are
        // such containers. At 0 even an empty container counts as too deep. The search stops at
        // the given depth, so large trees are cheap to test.
        if (isScalar()) return true;
        if (levels == 0) return false;
        for (const OrderedJson& item : items_)
            if (!item.shallow(levels - 1)) return false;
        for (const auto& member : members_)
            if (!member.second.shallow(levels - 1)) return false;
        return true;
    }

    /// The value on one line.
    void writeLine(std::string& out) const {
        // write handles scalars without coming back here, so the two do not call each other
        // endlessly.
        if (isScalar()) {
            write(out, 0);
            return;
        }
        const bool isArray = kind_ == kArray;
        out += isArray ? '[' : '{';
        const std::size_t n = isArray ? items_.size() : members_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i) out += ", ";
            if (isArray) {
                items_[i].writeLine(out);
            } else {
                writeString(out, members_[i].first);
                out += ": ";
                members_[i].second.writeLine(out);
            }
        }
        out += isArray ? ']' : '}';
    }

    /// Small records (a property, a keyframe, a value) stay on one line;
    /// larger ones take a line per member.
    void writeContainer(std::string& out, int indent) const {
        constexpr std::size_t kLineWidth = 100;
        if (shallow(2)) {
            std::string line;
            writeLine(line);
            // A container of plain scalars stays on one line at whatever length. One level more is
            // allowed if text and indentation fit in 100 columns: at indent 6 a 94-character line
            // stays whole and a 95-character one is split. The key in front of the value is not
            // counted.
            if (line.size() + static_cast<std::size_t>(indent) <= kLineWidth || shallow(1)) {
                out += line;
                return;
            }
        }
        const bool isArray = kind_ == kArray;
        out += isArray ? "[\n" : "{\n";
        const std::size_t n = isArray ? items_.size() : members_.size();
        for (std::size_t i = 0; i < n; ++i) {
            out.append(indent + 2, ' ');
            if (isArray) {
                items_[i].write(out, indent + 2);
            } else {
                writeString(out, members_[i].first);
                out += ": ";
                members_[i].second.write(out, indent + 2);
            }
            // No comma after the last entry, because the reader is set to refuse trailing commas.
            out += i + 1 < n ? ",\n" : "\n";
        }
        out.append(indent, ' ');
        out += isArray ? ']' : '}';
    }

    // The kind decides which member is in use: text_ for scalars (strings are kept unescaped until
    // printed), members_ for objects and items_ for arrays.
    Kind kind_ = kNull;
    std::string text_;
    std::vector<std::pair<std::string, OrderedJson>> members_;
    std::vector<OrderedJson> items_;
};

// Inverse of the switch in fieldsFromJson. The default covers the whole-number kinds 'u', 's' and
// 'b', which differ in range but not in how they are written.
OrderedJson fieldJson(char kind, const Field& f) {
    switch (kind) {
        case 'f': return OrderedJson::floating(f.number);
        case 'B': return OrderedJson::boolean(f.number != 0);
        case 'r': return OrderedJson::string(f.text);
        default: return OrderedJson::integer(static_cast<long long>(f.number));
    }
}

// A target outside the three names is kept as a number, so a decoded document can still be
// printed.
OrderedJson targetJson(int t) {
    return t >= 0 && t < 3 ? OrderedJson::string(kTargetNames[t]) : OrderedJson::integer(t);
}

/// Null when the layout carries no value.
OrderedJson valueJson(int type, const char* layout, const std::vector<Field>& fields) {
    const std::size_t n = std::char_traits<char>::length(layout);
    if (n == 0) return OrderedJson();
    // The size test protects the fixed indices below. A block with too few fields falls through
    // and is written as a plain array of what it has.
    if ((type == kBlock || type == kBlockCCControl) && fields.size() >= n) {
        OrderedJson v = OrderedJson::object();
        v.set("selector", OrderedJson::string(fields[0].text));
        v.set("target", targetJson(static_cast<int>(fields[1].number)));
        if (type == kBlockCCControl) v.set("events", OrderedJson::integer(static_cast<long long>(fields[2].number)));
        return v;
    }
    // One-field types are written bare instead of as an array of one. A missing field gives null.
    if (n == 1) return fields.empty() ? OrderedJson() : fieldJson(layout[0], fields[0]);
    OrderedJson v = OrderedJson::array();
    // Writes two inner arrays, the first four fields and the next four. fieldsFromJson flattens
    // them again, so the order of the eight values survives reading back.
    if (type == kColor4FVar) {
        OrderedJson colour = OrderedJson::array(), variance = OrderedJson::array();
        for (std::size_t i = 0; i < fields.size() && i < 8; ++i)
            (i < 4 ? colour : variance).append(fieldJson('f', fields[i]));
        v.append(std::move(colour));
        v.append(std::move(variance));
        return v;
    }
    for (std::size_t i = 0; i < fields.size() && i < n; ++i) v.append(fieldJson(layout[i], fields[i]));
    return v;
}

// A code without a name is written as a number, because propTypeName returns null for it and a
// string cannot be built from that.
OrderedJson typeJson(int type) {
    const char* name = propTypeName(type);
    return name ? OrderedJson::string(name) : OrderedJson::integer(type);
}

OrderedJson propertyJson(const Property& p) {
    OrderedJson v = OrderedJson::object();
    v.set("name", OrderedJson::string(p.name));
    v.set("type", typeJson(p.type));
    if (p.platform != 0) v.set("platform", OrderedJson::integer(p.platform));
    // A type with an empty layout gets "value": null here; unlike for keyframes, the key is not
    // left out.
    v.set("value", valueJson(p.type, valueLayout(p.type), p.value));
    return v;
}

OrderedJson propertiesJson(const std::vector<Property>& properties) {
    OrderedJson list = OrderedJson::array();
    for (const Property& p : properties) list.append(propertyJson(p));
    return list;
}

// Mirrors nodeFromJson and leaves out empty lists and unset members. `names` maps a timeline id to
// its name where that name is unambiguous; other ids are written as numbers, a form timelineRef
// also takes.
OrderedJson nodeJson(const Node& n, const std::map<int, std::string>& names) {
    auto timelineName = [&](int id) {
        auto found = names.find(id);
        return found != names.end() ? OrderedJson::string(found->second) : OrderedJson::integer(id);
    };
    OrderedJson v = OrderedJson::object();
    v.set("class", OrderedJson::string(n.className));
    if (!n.controllerName.empty()) v.set("controller", OrderedJson::string(n.controllerName));
    if (n.memberTarget != 0) {
        v.set("member", OrderedJson::string(n.memberName));
        v.set("memberTarget", targetJson(n.memberTarget));
    }
    if (!n.properties.empty()) v.set("properties", propertiesJson(n.properties));
    if (!n.extraProperties.empty()) v.set("extraProperties", propertiesJson(n.extraProperties));
    if (!n.animated.empty()) {
        OrderedJson anims = OrderedJson::array();
        for (const NodeTimeline& nt : n.animated) {
            OrderedJson a = OrderedJson::object();
            a.set("timeline", timelineName(nt.timelineId));
            OrderedJson props = OrderedJson::array();
            for (const AnimatedProperty& ap : nt.properties) {
                OrderedJson p = OrderedJson::object();
                p.set("name", OrderedJson::string(ap.name));
                p.set("type", typeJson(ap.type));
                OrderedJson keys = OrderedJson::array();
                for (const Keyframe& k : ap.keyframes) {
                    OrderedJson key = OrderedJson::object();
                    key.set("time", OrderedJson::floating(k.time));
                    const char* easing = easingName(k.easing);
                    key.set("easing", easing ? OrderedJson::string(easing) : OrderedJson::integer(k.easing));
                    // Written under the same condition under which the reader demands it.
                    if (easingHasOption(k.easing)) key.set("opt", OrderedJson::floating(k.easingOpt));
                    OrderedJson value = valueJson(ap.type, keyframeLayout(ap.type), k.value);
                    // The key must be left out when there is no value: keyframeFromJson refuses
                    // "value" for types whose keyframes carry none.
                    if (!value.isNull()) key.set("value", std::move(value));
                    keys.append(std::move(key));
                }
                p.set("keyframes", std::move(keys));
                props.append(std::move(p));
            }
            a.set("properties", std::move(props));
            anims.append(std::move(a));
        }
        v.set("animations", std::move(anims));
    }
    if (!n.children.empty()) {
        OrderedJson children = OrderedJson::array();
        for (const Node& child : n.children) children.append(nodeJson(child, names));
        v.set("children", std::move(children));
    }
    return v;
}

// Decides whether a name can stand in an error path without confusion. A name with a dot, space or
// bracket would blur where one step ends and the next begins. The character ranges are spelt out
// so that the answer does not depend on the locale.
bool isPathName(const std::string& name) {
    if (name.empty()) return false;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '|';
        if (!plain) return false;
    }
    return true;
}

}  // namespace

// For the list "$.root.properties", a first item named "scale" gives "$.root.properties.scale",
// while "my scale" or an empty name gives "$.root.properties[0]".
std::string itemPath(const std::string& listPath, const std::string& name, std::size_t index) {
    return isPathName(name) ? listPath + "." + name : listPath + "[" + std::to_string(index) + "]";
}

// Returns false with a message if the source is not valid JSON or breaks a document rule; `error`
// may be null. On a syntax error `out` keeps its old content, but after a broken rule it may be
// partly filled, so it should be used just when the result is true.
bool documentFromJson(const std::string& source, Document& out, std::string* error) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["allowComments"] = true;
    // Without this a repeated key would silently replace the earlier one.
    builder["rejectDupKeys"] = true;
    // Hand-written files: a trailing comma is a slip, reported like any other.
    builder["allowTrailingCommas"] = false;
    // Text after the closing brace is an error instead of being ignored.
    builder["failIfExtra"] = true;
    builder["stackLimit"] = kMaxJsonNesting;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string parseError;
    bool parsed = false;
    try {
        parsed = reader->parse(source.data(), source.data() + source.size(), &root, &parseError);
    } catch (const Json::Exception& e) {
        // The parser throws when the nesting passes its stack limit.
        parseError = "JSON nested deeper than " + std::to_string(kMaxJsonNesting) + " levels (" + e.what() + ")";
    }
    if (!parsed) {
        // The parser's report ("* Line 2, Column 1\n  Missing ...\n") as one line.
        std::string line;
        for (std::size_t i = 0; i < parseError.size(); ++i) {
            const char c = parseError[i];
            if (c == '*' && (i == 0 || parseError[i - 1] == '\n') && i + 1 < parseError.size() && parseError[i + 1] == ' ') {
                ++i;
            } else if (c == '\n') {
                while (i + 1 < parseError.size() && parseError[i + 1] == ' ') ++i;
                if (i + 1 < parseError.size()) line += ": ";
            } else {
                line += c;
            }
        }
        if (error) *error = "$: " + line;
        return false;
    }
    // Clears whatever the caller passed in, since parseDocument relies on the defaults for absent
    // keys and appends to the lists.
    out = Document();
    try {
        parseDocument(root, out);
    } catch (const JsonError& e) {
        if (error) *error = e.message;
        return false;
    } catch (const Json::Exception& e) {
        // Catches errors raised by the library itself while values are read; there is no path for
        // them, so the document root is named.
        if (error) *error = std::string("$: ") + e.what();
        return false;
    }
    return true;
}

// checkAgainstLoaders runs only if the text was read successfully, so it does not see a
// half-filled document, and `error` holds the message of the step that failed.
bool compileJson(const std::string& source, Document& out, std::string* error) {
    return documentFromJson(source, out, error) && checkAgainstLoaders(out, error);
}

// Unlike the reader, this cannot assume unique names, ids or known codes, because the Document may
// come from the binary decoder or be built by hand. Where a name would not identify its subject, a
// number is written.
std::string documentToJson(const Document& document) {
    std::map<int, std::string> names;
    // All names are counted before the next loop uses the counts. With timelines "a", "a" and "b",
    // just "b" enters the map and both "a" are referred to by id. If two timelines share an id,
    // emplace keeps the first name.
    std::map<std::string, int> nameUses;
    for (const Timeline& t : document.timelines) ++nameUses[t.name];
    // Timelines are referred to by name only where the name is unambiguous.
    for (const Timeline& t : document.timelines)
        if (!t.name.empty() && nameUses[t.name] == 1) names.emplace(t.id, t.name);
    auto timelineName = [&](int id) {
        auto found = names.find(id);
        return found != names.end() ? OrderedJson::string(found->second) : OrderedJson::integer(id);
    };

    OrderedJson root = OrderedJson::object();
    // Settings equal to the defaults of Document are left out, and reading the text restores them.
    if (document.version != 5) root.set("version", OrderedJson::integer(document.version));
    if (document.jsControlled) root.set("jsControlled", OrderedJson::boolean(true));
    if (!document.gameClasses.empty()) {
        OrderedJson classes = OrderedJson::object();
        for (const auto& entry : document.gameClasses) classes.set(entry.first, OrderedJson::string(entry.second));
        root.set("classes", std::move(classes));
    }
    if (document.autoPlayId != -1) root.set("autoPlay", timelineName(document.autoPlayId));
    if (!document.timelines.empty()) {
        OrderedJson timelines = OrderedJson::array();
        for (const Timeline& t : document.timelines) {
            OrderedJson v = OrderedJson::object();
            v.set("name", OrderedJson::string(t.name));
            // Written even where it equals the position, so that the ids survive when timelines
            // are later reordered or inserted by hand.
            v.set("id", OrderedJson::integer(t.id));
            v.set("duration", OrderedJson::floating(t.duration));
            // -1 means no chaining; the key is left out and the reader turns its absence back into
            // -1.
            if (t.chainedId != -1) v.set("chained", timelineName(t.chainedId));
            if (!t.callbacks.empty()) {
                OrderedJson callbacks = OrderedJson::array();
                for (const CallbackKeyframe& c : t.callbacks) {
                    OrderedJson k = OrderedJson::object();
                    k.set("time", OrderedJson::floating(c.time));
                    k.set("selector", OrderedJson::string(c.selector));
                    k.set("target", targetJson(c.target));
                    callbacks.append(std::move(k));
                }
                v.set("callbacks", std::move(callbacks));
            }
            if (!t.sounds.empty()) {
                OrderedJson sounds = OrderedJson::array();
                for (const SoundKeyframe& s : t.sounds) {
                    OrderedJson k = OrderedJson::object();
                    k.set("time", OrderedJson::floating(s.time));
                    k.set("file", OrderedJson::string(s.file));
                    k.set("pitch", OrderedJson::floating(s.pitch));
                    k.set("pan", OrderedJson::floating(s.pan));
                    k.set("gain", OrderedJson::floating(s.gain));
                    sounds.append(std::move(k));
                }
                v.set("sounds", std::move(sounds));
            }
            timelines.append(std::move(v));
        }
        root.set("timelines", std::move(timelines));
    }
    root.set("root", nodeJson(document.root, names));

    std::string out;
    root.write(out, 0);
    out += '\n';
    return out;
}

}  // namespace ccb
