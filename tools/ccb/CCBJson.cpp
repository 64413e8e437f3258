#include "CCBJson.h"

#include <json/json.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>

namespace ccb {

namespace {

const char* const kTargetNames[3] = {"none", "root", "owner"};

/// Thrown only inside this file and caught by documentFromJson.
struct JsonError {
    std::string message;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw JsonError{where + ": " + what};
}

double number(const Json::Value& v, const std::string& where) {
    if (v.isBool()) return v.asBool() ? 1 : 0;
    if (!v.isNumeric()) fail(where, "expected a number");
    return v.asDouble();
}

std::string text(const Json::Value& v, const std::string& where) {
    if (!v.isString()) fail(where, "expected a string");
    return v.asString();
}

int target(const Json::Value& v, const std::string& where) {
    if (v.isString()) {
        for (int i = 0; i < 3; ++i)
            if (v.asString() == kTargetNames[i]) return i;
        if (v.asString() == "document") return kTargetDocumentRoot;
        fail(where, "unknown target '" + v.asString() + "'");
    }
    return static_cast<int>(number(v, where));
}

/// A timeline given by name or id.
int timelineRef(const Json::Value& v, const std::map<std::string, int>& ids, const std::string& where) {
    if (v.isNull()) return -1;
    if (v.isString()) {
        auto found = ids.find(v.asString());
        if (found == ids.end()) fail(where, "no timeline named '" + v.asString() + "'");
        return found->second;
    }
    return static_cast<int>(number(v, where));
}

std::vector<Field> fieldsFromJson(const char* layout, const Json::Value& v, const std::string& where) {
    std::vector<Field> out(std::char_traits<char>::length(layout));
    if (out.empty()) return out;
    // A flat list of the value's parts (nested arrays, as in Color4FVar, are flattened).
    std::vector<const Json::Value*> parts;
    if (v.isArray()) {
        for (const Json::Value& item : v) {
            if (item.isArray()) {
                for (const Json::Value& inner : item) parts.push_back(&inner);
            } else {
                parts.push_back(&item);
            }
        }
    } else if (!v.isNull()) {
        parts.push_back(&v);
    }
    if (parts.size() > out.size()) fail(where, "too many value fields");
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        if (layout[i] == 'r') {
            out[i].text = text(*parts[i], at);
        } else {
            out[i].number = number(*parts[i], at);
        }
    }
    return out;
}

std::vector<Field> valueFromJson(int type, const char* layout, const Json::Value& v,
                                 const std::string& where) {
    if ((type == kBlock || type == kBlockCCControl) && v.isObject()) {
        std::vector<Field> out(type == kBlock ? 2 : 3);
        out[0].text = v.isMember("selector") ? text(v["selector"], where + ".selector") : "";
        out[1].number = v.isMember("target") ? target(v["target"], where + ".target") : kTargetOwner;
        if (type == kBlockCCControl) out[2].number = number(v.get("events", 32), where + ".events");
        return out;
    }
    if (type == kSpriteFrame && v.isString()) return {Field{}, Field{0, v.asString()}};
    return fieldsFromJson(layout, v, where);
}

int typeFromJson(const Json::Value& v, const std::string& where) {
    if (v.isString()) {
        const int code = propTypeFromName(v.asString());
        if (code < 0) fail(where, "unknown property type '" + v.asString() + "'");
        return code;
    }
    return static_cast<int>(number(v, where));
}

Property propertyFromJson(const Json::Value& v, const std::string& where) {
    if (!v.isObject()) fail(where, "expected a property object");
    Property p;
    p.name = text(v["name"], where + ".name");
    p.type = typeFromJson(v["type"], where + ".type");
    p.platform = static_cast<int>(number(v.get("platform", 0), where + ".platform"));
    p.value = valueFromJson(p.type, valueLayout(p.type), v["value"], where + ".value");
    return p;
}

Node nodeFromJson(const Json::Value& v, const std::map<std::string, int>& ids, const std::string& where) {
    if (!v.isObject()) fail(where, "expected a node object");
    Node n;
    n.className = text(v.get("class", "CCNode"), where + ".class");
    n.controllerName = text(v.get("controller", ""), where + ".controller");
    if (v.isMember("member")) {
        n.memberName = text(v["member"], where + ".member");
        n.memberTarget = target(v.get("memberTarget", "owner"), where + ".memberTarget");
    } else if (v.isMember("memberTarget")) {
        n.memberTarget = target(v["memberTarget"], where + ".memberTarget");
    }
    const Json::Value& props = v["properties"];
    for (Json::ArrayIndex i = 0; i < props.size(); ++i)
        n.properties.push_back(propertyFromJson(props[i], where + ".properties[" + std::to_string(i) + "]"));
    const Json::Value& extra = v["extraProperties"];
    for (Json::ArrayIndex i = 0; i < extra.size(); ++i)
        n.extraProperties.push_back(
            propertyFromJson(extra[i], where + ".extraProperties[" + std::to_string(i) + "]"));
    const Json::Value& anims = v["animations"];
    for (Json::ArrayIndex i = 0; i < anims.size(); ++i) {
        const std::string at = where + ".animations[" + std::to_string(i) + "]";
        NodeTimeline nt;
        nt.timelineId = timelineRef(anims[i]["timeline"], ids, at + ".timeline");
        if (nt.timelineId < 0) fail(at, "needs a timeline");
        const Json::Value& aprops = anims[i]["properties"];
        for (Json::ArrayIndex j = 0; j < aprops.size(); ++j) {
            const std::string pat = at + ".properties[" + std::to_string(j) + "]";
            AnimatedProperty ap;
            ap.name = text(aprops[j]["name"], pat + ".name");
            ap.type = typeFromJson(aprops[j]["type"], pat + ".type");
            const Json::Value& keys = aprops[j]["keyframes"];
            for (Json::ArrayIndex k = 0; k < keys.size(); ++k) {
                const std::string kat = pat + ".keyframes[" + std::to_string(k) + "]";
                Keyframe key;
                key.time = static_cast<float>(number(keys[k]["time"], kat + ".time"));
                const Json::Value& easing = keys[k].get("easing", 1);
                if (easing.isString()) {
                    key.easing = easingFromName(easing.asString());
                    if (key.easing < 0) fail(kat + ".easing", "unknown easing '" + easing.asString() + "'");
                } else {
                    key.easing = static_cast<int>(number(easing, kat + ".easing"));
                }
                key.easingOpt = static_cast<float>(number(keys[k].get("opt", 0), kat + ".opt"));
                const char* layout = keyframeLayout(ap.type);
                key.value = ap.type == kSpriteFrame && keys[k]["value"].isString()
                                ? std::vector<Field>{Field{}, Field{0, keys[k]["value"].asString()}}
                                : fieldsFromJson(layout, keys[k]["value"], kat + ".value");
                ap.keyframes.push_back(std::move(key));
            }
            nt.properties.push_back(std::move(ap));
        }
        n.animated.push_back(std::move(nt));
    }
    const Json::Value& children = v["children"];
    for (Json::ArrayIndex i = 0; i < children.size(); ++i)
        n.children.push_back(nodeFromJson(children[i], ids, where + ".children[" + std::to_string(i) + "]"));
    return n;
}

/// The shortest decimal that reads back as the same float, as a double.
Json::Value floatJson(double value) {
    const float f = static_cast<float>(value);
    char buffer[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buffer, nullptr) == f) break;
    }
    const double d = std::strtod(buffer, nullptr);
    if (d == std::trunc(d) && std::fabs(d) < 1e15) return Json::Value(static_cast<Json::Int64>(d));
    return Json::Value(d);
}

Json::Value fieldJson(char kind, const Field& f) {
    switch (kind) {
        case 'f': return floatJson(f.number);
        case 'B': return Json::Value(f.number != 0);
        case 'r': return Json::Value(f.text);
        default: return Json::Value(static_cast<Json::Int64>(f.number));
    }
}

Json::Value targetJson(int t) {
    return t >= 0 && t < 3 ? Json::Value(kTargetNames[t]) : Json::Value(t);
}

Json::Value valueJson(int type, const char* layout, const std::vector<Field>& fields) {
    const std::size_t n = std::char_traits<char>::length(layout);
    if (n == 0) return Json::Value();
    if ((type == kBlock || type == kBlockCCControl) && fields.size() >= n) {
        Json::Value v(Json::objectValue);
        v["selector"] = fields[0].text;
        v["target"] = targetJson(static_cast<int>(fields[1].number));
        if (type == kBlockCCControl) v["events"] = static_cast<Json::Int64>(fields[2].number);
        return v;
    }
    if (n == 1) return fields.empty() ? Json::Value() : fieldJson(layout[0], fields[0]);
    Json::Value v(Json::arrayValue);
    if (type == kColor4FVar) {
        Json::Value colour(Json::arrayValue), variance(Json::arrayValue);
        for (std::size_t i = 0; i < fields.size() && i < 8; ++i)
            (i < 4 ? colour : variance).append(fieldJson('f', fields[i]));
        v.append(colour);
        v.append(variance);
        return v;
    }
    for (std::size_t i = 0; i < fields.size() && i < n; ++i) v.append(fieldJson(layout[i], fields[i]));
    return v;
}

Json::Value typeJson(int type) {
    const char* name = propTypeName(type);
    return name ? Json::Value(name) : Json::Value(type);
}

Json::Value propertyJson(const Property& p) {
    Json::Value v(Json::objectValue);
    v["name"] = p.name;
    v["type"] = typeJson(p.type);
    if (p.platform != 0) v["platform"] = p.platform;
    v["value"] = valueJson(p.type, valueLayout(p.type), p.value);
    return v;
}

Json::Value nodeJson(const Node& n, const std::map<int, std::string>& names) {
    Json::Value v(Json::objectValue);
    v["class"] = n.className;
    if (!n.controllerName.empty()) v["controller"] = n.controllerName;
    if (n.memberTarget != 0) {
        v["member"] = n.memberName;
        v["memberTarget"] = targetJson(n.memberTarget);
    }
    auto timelineName = [&](int id) {
        auto found = names.find(id);
        return found != names.end() ? Json::Value(found->second) : Json::Value(id);
    };
    if (!n.animated.empty()) {
        Json::Value anims(Json::arrayValue);
        for (const NodeTimeline& nt : n.animated) {
            Json::Value a(Json::objectValue);
            a["timeline"] = timelineName(nt.timelineId);
            Json::Value props(Json::arrayValue);
            for (const AnimatedProperty& ap : nt.properties) {
                Json::Value p(Json::objectValue);
                p["name"] = ap.name;
                p["type"] = typeJson(ap.type);
                Json::Value keys(Json::arrayValue);
                for (const Keyframe& k : ap.keyframes) {
                    Json::Value key(Json::objectValue);
                    key["time"] = floatJson(k.time);
                    const char* easing = easingName(k.easing);
                    key["easing"] = easing ? Json::Value(easing) : Json::Value(k.easing);
                    if (easingHasOption(k.easing)) key["opt"] = floatJson(k.easingOpt);
                    const Json::Value value = valueJson(ap.type, keyframeLayout(ap.type), k.value);
                    if (!value.isNull()) key["value"] = value;
                    keys.append(key);
                }
                p["keyframes"] = keys;
                props.append(p);
            }
            a["properties"] = props;
            anims.append(a);
        }
        v["animations"] = anims;
    }
    if (!n.properties.empty()) {
        Json::Value props(Json::arrayValue);
        for (const Property& p : n.properties) props.append(propertyJson(p));
        v["properties"] = props;
    }
    if (!n.extraProperties.empty()) {
        Json::Value props(Json::arrayValue);
        for (const Property& p : n.extraProperties) props.append(propertyJson(p));
        v["extraProperties"] = props;
    }
    if (!n.children.empty()) {
        Json::Value children(Json::arrayValue);
        for (const Node& child : n.children) children.append(nodeJson(child, names));
        v["children"] = children;
    }
    return v;
}

}  // namespace

bool documentFromJson(const std::string& source, Document& out, std::string* error) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["allowComments"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string parseError;
    if (!reader->parse(source.data(), source.data() + source.size(), &root, &parseError)) {
        if (error) *error = parseError;
        return false;
    }
    out = Document();
    try {
        if (!root.isObject()) fail("document", "expected an object");
        out.version = static_cast<int>(number(root.get("version", 5), "version"));
        out.jsControlled = number(root.get("jsControlled", false), "jsControlled") != 0;
        const Json::Value& timelines = root["timelines"];
        std::map<std::string, int> ids;
        for (Json::ArrayIndex i = 0; i < timelines.size(); ++i) {
            const std::string at = "timelines[" + std::to_string(i) + "]";
            Timeline t;
            t.name = text(timelines[i].get("name", ""), at + ".name");
            t.id = static_cast<int>(number(timelines[i].get("id", static_cast<int>(i)), at + ".id"));
            t.duration = static_cast<float>(number(timelines[i].get("duration", 0), at + ".duration"));
            ids.emplace(t.name, t.id);
            out.timelines.push_back(std::move(t));
        }
        for (Json::ArrayIndex i = 0; i < timelines.size(); ++i) {
            const std::string at = "timelines[" + std::to_string(i) + "]";
            Timeline& t = out.timelines[i];
            t.chainedId = timelineRef(timelines[i]["chained"], ids, at + ".chained");
            const Json::Value& callbacks = timelines[i]["callbacks"];
            for (Json::ArrayIndex k = 0; k < callbacks.size(); ++k) {
                const std::string kat = at + ".callbacks[" + std::to_string(k) + "]";
                CallbackKeyframe c;
                c.time = static_cast<float>(number(callbacks[k]["time"], kat + ".time"));
                c.selector = text(callbacks[k]["selector"], kat + ".selector");
                c.target = target(callbacks[k].get("target", "owner"), kat + ".target");
                t.callbacks.push_back(std::move(c));
            }
            const Json::Value& sounds = timelines[i]["sounds"];
            for (Json::ArrayIndex k = 0; k < sounds.size(); ++k) {
                const std::string kat = at + ".sounds[" + std::to_string(k) + "]";
                SoundKeyframe s;
                s.time = static_cast<float>(number(sounds[k]["time"], kat + ".time"));
                s.file = text(sounds[k]["file"], kat + ".file");
                s.pitch = static_cast<float>(number(sounds[k].get("pitch", 1), kat + ".pitch"));
                s.pan = static_cast<float>(number(sounds[k].get("pan", 0), kat + ".pan"));
                s.gain = static_cast<float>(number(sounds[k].get("gain", 1), kat + ".gain"));
                t.sounds.push_back(std::move(s));
            }
        }
        out.autoPlayId = timelineRef(root["autoPlay"], ids, "autoPlay");
        if (!root.isMember("root")) fail("document", "needs a \"root\" node");
        out.root = nodeFromJson(root["root"], ids, "root");
    } catch (const JsonError& e) {
        if (error) *error = e.message;
        return false;
    } catch (const Json::Exception& e) {
        if (error) *error = e.what();
        return false;
    }
    return true;
}

std::string documentToJson(const Document& document) {
    std::map<int, std::string> names;
    std::map<std::string, int> nameUses;
    for (const Timeline& t : document.timelines) ++nameUses[t.name];
    // Timelines are referred to by name only where the name is unambiguous.
    for (const Timeline& t : document.timelines)
        if (!t.name.empty() && nameUses[t.name] == 1) names.emplace(t.id, t.name);
    auto timelineName = [&](int id) {
        auto found = names.find(id);
        return found != names.end() ? Json::Value(found->second) : Json::Value(id);
    };

    Json::Value root(Json::objectValue);
    if (document.version != 5) root["version"] = document.version;
    if (document.jsControlled) root["jsControlled"] = true;
    if (document.autoPlayId != -1) root["autoPlay"] = timelineName(document.autoPlayId);
    if (!document.timelines.empty()) {
        Json::Value timelines(Json::arrayValue);
        for (const Timeline& t : document.timelines) {
            Json::Value v(Json::objectValue);
            v["name"] = t.name;
            v["id"] = t.id;
            v["duration"] = floatJson(t.duration);
            if (t.chainedId != -1) v["chained"] = timelineName(t.chainedId);
            if (!t.callbacks.empty()) {
                Json::Value callbacks(Json::arrayValue);
                for (const CallbackKeyframe& c : t.callbacks) {
                    Json::Value k(Json::objectValue);
                    k["time"] = floatJson(c.time);
                    k["selector"] = c.selector;
                    k["target"] = targetJson(c.target);
                    callbacks.append(k);
                }
                v["callbacks"] = callbacks;
            }
            if (!t.sounds.empty()) {
                Json::Value sounds(Json::arrayValue);
                for (const SoundKeyframe& s : t.sounds) {
                    Json::Value k(Json::objectValue);
                    k["time"] = floatJson(s.time);
                    k["file"] = s.file;
                    k["pitch"] = floatJson(s.pitch);
                    k["pan"] = floatJson(s.pan);
                    k["gain"] = floatJson(s.gain);
                    sounds.append(k);
                }
                v["sounds"] = sounds;
            }
            timelines.append(v);
        }
        root["timelines"] = timelines;
    }
    root["root"] = nodeJson(document.root, names);

    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    builder["precision"] = 15;
    std::ostringstream out;
    std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
    writer->write(root, &out);
    out << "\n";
    return out.str();
}

}  // namespace ccb
