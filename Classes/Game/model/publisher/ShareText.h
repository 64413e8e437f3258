#pragma once

#include <initializer_list>
#include <string>

/// Fills a share-text format (data the updater can replace): each "%s" takes
/// the next of `strings` in order (an empty text once they run out), "%%"
/// becomes "%", and every other '%' sequence is copied as it stands. The
/// result has whatever length the texts give.
std::string fillShareText(const std::string& format, std::initializer_list<std::string> strings);
