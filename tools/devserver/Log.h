#pragma once

// The dev server's request log: one line per request, secrets masked.

#include <functional>
#include <string>

namespace devserver {

/// Receives finished log lines; may be called from several threads at once.
using LogSink = std::function<void(const std::string& line)>;

/// The query or form text with the values of "loginkey", "password" and
/// "newpassword" replaced by "***".
std::string maskSecrets(const std::string& query);

}  // namespace devserver
