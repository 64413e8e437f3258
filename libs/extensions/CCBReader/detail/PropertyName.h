#pragma once

// Shared by the node loaders and the timeline player: matching a property name
// read from a document.

#include <cstring>

namespace engine::extension::detail {

/// Whether the property name read from a document is `expected`.
inline bool is(const char* name, const char* expected) { return std::strcmp(name, expected) == 0; }

}  // namespace engine::extension::detail
