#include "Log.h"

namespace devserver {

std::string maskSecrets(const std::string& query) {
    std::string out;
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string piece = query.substr(start, end - start);
        const size_t equals = piece.find('=');
        const std::string name = piece.substr(0, equals);
        if (start > 0) out += '&';
        if (equals != std::string::npos && (name == "loginkey" || name == "password" || name == "newpassword")) {
            out += name + "=***";
        } else {
            out += piece;
        }
        start = end + 1;
    }
    return out;
}

}  // namespace devserver
