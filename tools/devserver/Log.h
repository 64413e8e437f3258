#pragma once

// The dev server's request log: one line per request, secrets masked.

#include <cstddef>
#include <functional>
#include <string>

namespace devserver {

/// Receives finished log lines; may be called from several threads at once.
using LogSink = std::function<void(const std::string& line)>;

/// The query or form text with the values of "loginkey", "password",
/// "newpassword", "cardNo" and "cardPwd" (in any case, named plainly or
/// percent-encoded) and of every name that does not decode replaced by "***", cut
/// to `limit` bytes ("..." and the full size after a cut one).
std::string maskSecrets(const std::string& query, size_t limit = std::string::npos);

/// `line` as it is written to the terminal or log file: every control byte
/// (below 0x20, and 0x7F) as "\xNN", so text a client sent (a chat line, a
/// name) can neither start a line of its own nor move the terminal.
std::string printableLine(const std::string& line);

}  // namespace devserver
