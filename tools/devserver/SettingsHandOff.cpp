/*
 * Reads the two login-digest salts out of one JSON file and writes the JSON settings that point a
 * client at local servers by port. The two functions share no state: they meet in the Salts value,
 * which readSalts fills and writeClientSettings copies into its output, so the read has to succeed
 * first. Both report failure by returning false with a message in error that starts with the path
 * concerned.
 */
#include "SettingsHandOff.h"

#include <json/json.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace devserver {

// The salts are assigned only after both have passed their checks, so a failure leaves the
// caller's values as they were.
bool readSalts(const std::string& path, Salts& salts, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the client's default settings";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string document = text.str();
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string report;
    if (!reader->parse(document.data(), document.data() + document.size(), &root, &report) || !root.isObject()) {
        int line = 1;
        int column = 1;
        const size_t at = report.find("Line ");
        if (at != std::string::npos) std::sscanf(report.c_str() + at, "Line %d, Column %d", &line, &column);
        error = path + ":" + std::to_string(line) + ":" + std::to_string(column) + ": not a JSON object";
        return false;
    }
    for (const char* key : {settingskeys::kPasswordSalt, settingskeys::kLoginSalt}) {
        if (!root.isMember(key) || !root[key].isString() || root[key].asString().empty()) {
            error = path + ": needs the string \"" + key + "\"";
            return false;
        }
    }
    salts.password = root[settingskeys::kPasswordSalt].asString();
    salts.login = root[settingskeys::kLoginSalt].asString();
    return true;
}

bool writeClientSettings(const std::string& path, int httpPort, int activationPort, const Salts& salts,
                         std::string& error, int channelType) {
    const std::string base = "http://127.0.0.1:" + std::to_string(httpPort) + "/";
    Json::Value root(Json::objectValue);
    root[settingskeys::kVersionServer] = base;
    root[settingskeys::kAccountServer] = base;
    root[settingskeys::kPushServer] = base;
    root[settingskeys::kResourceServer] = "http://127.0.0.1:" + std::to_string(httpPort);
    root[settingskeys::kActivationServer] = "http://127.0.0.1";
    root[settingskeys::kActivationPort] = activationPort;
    root[settingskeys::kChannelType] = channelType;
    root[settingskeys::kPasswordSalt] = salts.password;
    root[settingskeys::kLoginSalt] = salts.login;
    root[settingskeys::kSdkServerBase] = "http://127.0.0.1:" + std::to_string(httpPort) + "/iossrv/";
    root[settingskeys::kStoreServer] = base + "store/";
    root[settingskeys::kMessagingServer] = base + "messaging/";
    root[settingskeys::kSinaServer] = base + "sina/";
    root[settingskeys::kTencentServer] = base + "tencent/";
    root[settingskeys::kSdkBankCardPeer] = "http://127.0.0.1:" + std::to_string(httpPort) + "/unionpay/pay";
    root[settingskeys::kTextMessageServer] = base + "sms/";
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "  ";
    const std::string text = Json::writeString(writer, root) + "\n";
    // Kept beside the target, so the rename stays within one directory and path does not hold a
    // half-written file.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // The flush brings out write errors, such as a full disk, while they can still be
        // reported; left to the destructor they would be lost. The end of the block then closes
        // the file ahead of the rename.
        if (!out || !(out << text) || !out.flush()) {
            error = temporary + ": cannot write the client settings";
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = path + ": cannot write the client settings";
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace devserver
