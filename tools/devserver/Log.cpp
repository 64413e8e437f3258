#include "Log.h"

#include "net/HttpServer.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

namespace devserver {

std::string maskSecrets(const std::string& query, size_t limit) {
    std::string out;
    std::string name;
    size_t start = 0;
    while (start <= query.size() && out.size() < limit) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        // Looked for within the pair only: a long run of pairs without one
        // would otherwise be walked again for each of them.
        const size_t equals =
                static_cast<size_t>(std::find(query.begin() + static_cast<std::ptrdiff_t>(start),
                                              query.begin() + static_cast<std::ptrdiff_t>(end), '=') -
                                    query.begin());
        if (start > 0) out += '&';
        // Matched by the decoded name: "pass%77ord" is "password" to the server.
        // A name that does not decode cannot be told from a secret's: its
        // value is masked too.
        const bool decodes = peernet::percentDecode(query.substr(start, equals - start), name);
        for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const bool secret = !decodes || name == "loginkey" || name == "password" || name == "newpassword" ||
                            name == "cardno" || name == "cardpwd";
        if (equals != end && secret) {
            out.append(query, start, equals - start).append("=***");
        } else {
            out.append(query, start, std::min(end - start, limit - std::min(limit, out.size())));
        }
        start = end + 1;
    }
    if (out.size() > limit || (start <= query.size() && limit != std::string::npos)) {
        out.resize(std::min(out.size(), limit));
        out += "... (" + std::to_string(query.size()) + " bytes)";
    }
    return out;
}

std::string printableLine(const std::string& line) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(line.size());
    for (const char ch : line) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7F) {
            out += ch;
            continue;
        }
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    return out;
}

}  // namespace devserver
