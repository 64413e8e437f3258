#pragma once

#include <string>
#include <vector>

// Each port's table of entries says itself which are empty: its missing()
// lists the names of the entries not set (installGameSeams() leaves none),
// and a static_assert on the table's size stops the compile when an entry
// is added without being named there.
namespace portentries {

/// Adds `name` to `missing` when `entry` (a function pointer or a
/// std::function) is empty.
template <typename Entry>
void note(std::vector<std::string>& missing, const char* name, const Entry& entry)
{
    if (!entry) missing.emplace_back(name);
}

/// The size of a table of `count` function pointers.
constexpr std::size_t pointers(std::size_t count) { return count * sizeof(void (*)()); }

}  // namespace portentries
