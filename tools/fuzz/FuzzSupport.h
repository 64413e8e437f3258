#pragma once

// What every fuzz program shares. The engine log is silenced before the first
// input: millions of malformed inputs would otherwise write millions of lines.

#include "platform/CCCommon.h"

namespace fuzz {

inline void discardLogLine(const char*, void*) {}

/// Sends every engine log line nowhere, for the life of the process.
inline void silenceEngineLog() { engine::CCLogSetSink(&discardLogLine, nullptr); }

}  // namespace fuzz
