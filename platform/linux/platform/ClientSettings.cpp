/*
 * Fills a ClientSettings object from JSON, with one table row for each accepted key. loadFile
 * checks the size, reads the whole file and passes the text to loadText, which parses it, walks
 * the table and lets assign check and store each value. The values go into a copy that replaces
 * the object only when all of them fit, so a failed load changes nothing. Keys absent from the
 * JSON keep their present values, so several loads can be layered. One process-wide instance sits
 * behind shared() and resetShared().
 */
#include "ClientSettings.h"

#include <json/json.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace client {

namespace {

/// Largest settings file read, in bytes; settings are a few hundred bytes.
constexpr std::streamoff kMaxSettingsBytes = 1 << 20;

// Each kind stands for one C++ field type in assign: Text is std::string, Integer is int, Number
// is a double of at least 0, and Boolean is bool.
enum class Kind { Text, Integer, Number, Boolean };

struct Key {
    const char* name;
    Kind kind;
    // Gives the field's address inside the object passed in, so the same row serves the shared
    // settings and a temporary copy.
    void* (*field)(ClientSettings&);
};

// The member is a template argument, so that fields of different types all yield functions of one
// signature, which a plain table can hold. The type is lost in the void*, and only the row's Kind
// restores it.
template <typename T, T ClientSettings::*Member>
void* fieldOf(ClientSettings& settings) {
    return &(settings.*Member);
}

// A new setting needs a row here as well as its member. Kind must match the type given to fieldOf:
// the compiler cannot check that pair, and a mismatch would make assign write through a pointer of
// the wrong type. Names in the JSON that have no row are ignored without a message. Row order
// decides which bad value is reported first.
const Key kKeys[] = {
    {"bundleShortVersion", Kind::Text, &fieldOf<std::string, &ClientSettings::bundleShortVersion>},
    {"bundleIdentifier", Kind::Text, &fieldOf<std::string, &ClientSettings::bundleIdentifier>},
    {"versionServer", Kind::Text, &fieldOf<std::string, &ClientSettings::versionServer>},
    {"accountServer", Kind::Text, &fieldOf<std::string, &ClientSettings::accountServer>},
    {"pushServer", Kind::Text, &fieldOf<std::string, &ClientSettings::pushServer>},
    {"resourceServer", Kind::Text, &fieldOf<std::string, &ClientSettings::resourceServer>},
    {"activationServer", Kind::Text, &fieldOf<std::string, &ClientSettings::activationServer>},
    {"activationPort", Kind::Integer, &fieldOf<int, &ClientSettings::activationPort>},
    {"reachable", Kind::Boolean, &fieldOf<bool, &ClientSettings::reachable>},
    {"wifi", Kind::Boolean, &fieldOf<bool, &ClientSettings::wifi>},
    {"reachabilityHost", Kind::Text, &fieldOf<std::string, &ClientSettings::reachabilityHost>},
    {"systemMajorVersion", Kind::Integer, &fieldOf<int, &ClientSettings::systemMajorVersion>},
    {"advertisingTrackingAllowed", Kind::Boolean,
     &fieldOf<bool, &ClientSettings::advertisingTrackingAllowed>},
    {"locationRegion", Kind::Text, &fieldOf<std::string, &ClientSettings::locationRegion>},
    {"locationCity", Kind::Text, &fieldOf<std::string, &ClientSettings::locationCity>},
    {"introDuration", Kind::Number, &fieldOf<double, &ClientSettings::introDuration>},
    {"messagingAppId", Kind::Text, &fieldOf<std::string, &ClientSettings::messagingAppId>},
    {"messagingAppDescription", Kind::Text,
     &fieldOf<std::string, &ClientSettings::messagingAppDescription>},
    {"channelType", Kind::Integer, &fieldOf<int, &ClientSettings::channelType>},
    {"passwordSalt", Kind::Text, &fieldOf<std::string, &ClientSettings::passwordSalt>},
    {"loginSalt", Kind::Text, &fieldOf<std::string, &ClientSettings::loginSalt>},
    {"sdkServerBase", Kind::Text, &fieldOf<std::string, &ClientSettings::sdkServerBase>},
    {"sdkCertificateAuthorityFile", Kind::Text,
     &fieldOf<std::string, &ClientSettings::sdkCertificateAuthorityFile>},
    {"sdkSystemVersion", Kind::Text, &fieldOf<std::string, &ClientSettings::sdkSystemVersion>},
    {"sdkStatusBarOrientation", Kind::Integer, &fieldOf<int, &ClientSettings::sdkStatusBarOrientation>},
    {"sdkScreenWidth", Kind::Integer, &fieldOf<int, &ClientSettings::sdkScreenWidth>},
    {"sdkScreenHeight", Kind::Integer, &fieldOf<int, &ClientSettings::sdkScreenHeight>},
    {"sdkIdiom", Kind::Text, &fieldOf<std::string, &ClientSettings::sdkIdiom>},
    {"sdkKeyboardHeight", Kind::Integer, &fieldOf<int, &ClientSettings::sdkKeyboardHeight>},
    {"sdkKeyboardLandscapeHeight", Kind::Integer, &fieldOf<int, &ClientSettings::sdkKeyboardLandscapeHeight>},
    {"sdkSimCardPresent", Kind::Boolean, &fieldOf<bool, &ClientSettings::sdkSimCardPresent>},
    {"sdkServiceHotline", Kind::Text, &fieldOf<std::string, &ClientSettings::sdkServiceHotline>},
    {"storeServer", Kind::Text, &fieldOf<std::string, &ClientSettings::storeServer>},
    {"messagingServer", Kind::Text, &fieldOf<std::string, &ClientSettings::messagingServer>},
    {"sinaServer", Kind::Text, &fieldOf<std::string, &ClientSettings::sinaServer>},
    {"tencentServer", Kind::Text, &fieldOf<std::string, &ClientSettings::tencentServer>},
    {"textMessageServer", Kind::Text, &fieldOf<std::string, &ClientSettings::textMessageServer>},
    {"storePaymentsAllowed", Kind::Boolean, &fieldOf<bool, &ClientSettings::storePaymentsAllowed>},
    {"messagingAppInstalled", Kind::Boolean, &fieldOf<bool, &ClientSettings::messagingAppInstalled>},
    {"messagingAppSupported", Kind::Boolean, &fieldOf<bool, &ClientSettings::messagingAppSupported>},
    {"canSendTexts", Kind::Boolean, &fieldOf<bool, &ClientSettings::canSendTexts>},
    {"sdkBankCardPeer", Kind::Text, &fieldOf<std::string, &ClientSettings::sdkBankCardPeer>},
};

// The wording completes the "must be" message in loadText, as in: "wifi" must be true or false.
const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Text: return "a string";
    case Kind::Integer: return "an integer";
    case Kind::Number: return "a number";
    case Kind::Boolean: return "true or false";
    }
    return "?";
}

/// Stores value into the field; false when its JSON type does not fit.
bool assign(const Key& key, const Json::Value& value, ClientSettings& into) {
    void* field = key.field(into);
    switch (key.kind) {
    case Kind::Text:
        // Nothing is converted: a number or null for a text key is refused.
        if (!value.isString()) return false;
        *static_cast<std::string*>(field) = value.asString();
        return true;
    case Kind::Integer:
        // isInt also checks the range and accepts a whole-valued real: 80 and 80.0 pass, while
        // 80.5 and 2147483648 fail.
        if (!value.isInt()) return false;
        *static_cast<int*>(field) = value.asInt();
        return true;
    case Kind::Number:
        // The type test comes first because asDouble throws for values it cannot convert, such as
        // objects. 0 and 2.5 pass, and -1 fails.
        if (!value.isNumeric() || value.asDouble() < 0) return false;
        *static_cast<double*>(field) = value.asDouble();
        return true;
    case Kind::Boolean:
        // Only true and false fit; 0, 1 and "true" are refused.
        if (!value.isBool()) return false;
        *static_cast<bool*>(field) = value.asBool();
        return true;
    }
    return false;
}

// Built on first use, so it is ready even when another static initializer asks for it.
ClientSettings& instance() {
    static ClientSettings settings;
    return settings;
}

}  // namespace

ClientSettings& ClientSettings::shared() { return instance(); }

// Assigns over the same object, so references obtained from shared() stay valid and now read the
// defaults.
void ClientSettings::resetShared() { instance() = ClientSettings(); }

bool ClientSettings::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "settings: %s: cannot be read\n", path.c_str());
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 when the stream cannot seek, as with a pipe. The limit is tested before the
    // buffer is allocated: 1048576 bytes pass and 1048577 do not.
    if (size < 0 || size > kMaxSettingsBytes) {
        std::fprintf(stderr, "settings: %s: not a regular file of at most 1 MiB\n", path.c_str());
        return false;
    }
    in.seekg(0);
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), size);
    // A read that comes up short, for instance because the file shrank after it was measured, sets
    // the fail state. An empty file gets past this and is refused by the parser.
    if (!in) {
        std::fprintf(stderr, "settings: %s: cannot be read\n", path.c_str());
        return false;
    }
    return loadText(text, path);
}

bool ClientSettings::loadText(const std::string& text, const std::string& name) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    // A key given twice fails the parse, where otherwise one of the two values would silently win.
    builder["rejectDupKeys"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string message;
    bool parsed = false;
    // The reader reports syntax errors through its result but throws on nesting beyond its limit.
    // Either way parsed stays false and the same message path is taken.
    try {
        parsed = reader->parse(text.data(), text.data() + text.size(), &root, &message);
    } catch (const std::exception& error) {
        message = error.what();
    }
    if (!parsed) {
        // The reader's message starts "* Line L, Column C" for the first fault.
        const size_t end = message.find('\n');
        std::string first = message.substr(0, end);
        if (first.rfind("* ", 0) == 0) first.erase(0, 2);
        std::fprintf(stderr, "settings: %s: not JSON: %s\n", name.c_str(), first.c_str());
        return false;
    }
    // The parser also accepts an array or a bare value at the top, and isMember below needs an
    // object. An empty object passes and changes nothing.
    if (!root.isObject()) {
        std::fprintf(stderr, "settings: %s: the top level is not a JSON object\n", name.c_str());
        return false;
    }
    // With "activationPort": 80 and "wifi": "yes", the port is stored in this copy, then wifi
    // fails and the copy is discarded, so the object keeps its old port.
    ClientSettings next = *this;
    for (const Key& key : kKeys) {
        if (!root.isMember(key.name)) continue;
        if (!assign(key, root[key.name], next)) {
            std::fprintf(stderr, "settings: %s: \"%s\" must be %s\n", name.c_str(), key.name,
                         kindName(key.kind));
            return false;
        }
    }
    *this = next;
    return true;
}

}  // namespace client
