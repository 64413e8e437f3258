/*
 * Turns walk text into a list of steps in two stages: the loader reads the whole file into memory
 * under a size cap, then the parser trims each line, splits it at blanks and picks the step by its
 * first word. Parsing stops at the first bad line, and its message carries the file name and line
 * number. The caller's step list is replaced only after every line has passed, so a failed load
 * leaves it as it was.
 */
#include "WalkScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace client {

namespace {

constexpr std::size_t kMaxWalkFileBytes = 1u << 20;
/// Design areas are at most 768 x 1136 points; a little room for taps just
/// outside them, none for nonsense.
constexpr float kMaxCoordinate = 4096;

// Carriage return counts as blank because getline leaves it at the end of a line in a file with
// CRLF endings; otherwise it would stick to the last argument.
bool isBlankChar(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// An all-blank text moves `first` up to `last`, so the result is empty.
std::string trim(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlankChar(text[first])) ++first;
    while (last > first && isBlankChar(text[last - 1])) --last;
    return text.substr(first, last - first);
}

// Runs of blanks separate words and never yield empty ones: "tap  10 20" gives "tap", "10", "20".
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlankChar(text[i])) ++i;
        std::size_t end = i;
        while (end < text.size() && !isBlankChar(text[end])) ++end;
        if (end > i) out.push_back(text.substr(i, end - i));
        i = end;
    }
    return out;
}

// Accepts a word only when strtod consumes all of it, so "12px" is refused at the 'p'. Both bounds
// are inclusive, and `out` is untouched on failure.
bool parseNumber(const std::string& word, double low, double high, double& out) {
    if (word.empty()) return false;
    // strtod sets errno on a range error but does not clear it on success, so a stale value would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // The isfinite test is what stops "nan", which strtod accepts and for which both range
    // comparisons are false.
    if (errno != 0 || *end != '\0' || !std::isfinite(value) || value < low || value > high) return false;
    out = value;
    return true;
}

// Colons let namespaced names such as "client::WalkDriver" through.
bool isClassName(const std::string& word) {
    if (word.empty()) return false;
    for (char c : word) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == ':';
        if (!ok) return false;
    }
    return true;
}

/// A plain file name: letters, digits, '-', '_' and '.', not starting with '.'.
bool isShotName(const std::string& word) {
    // With no slash allowed and no leading dot, a name cannot point outside the shots folder or
    // make a hidden file.
    if (word.empty() || word.front() == '.') return false;
    for (char c : word) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// A text with only comments and blank lines succeeds with an empty list.
bool parseWalkScript(const std::string& text, const std::string& fileName, std::vector<WalkStep>& steps,
                     std::string& error) {
    std::vector<WalkStep> parsed;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        // Counted before blank lines and comments are skipped, so messages match the line numbers
        // an editor shows.
        ++number;
        const std::string line = trim(raw);
        // '#' starts a comment only at the front of a line: "type #1" types "#1", and "clear #
        // now" fails for its extra words.
        if (line.empty() || line.front() == '#') continue;
        auto fail = [&](const std::string& what) {
            error = fileName + ":" + std::to_string(number) + ": " + what;
            return false;
        };
        const std::vector<std::string> parts = words(line);
        // The line is not empty and starts with a non-blank, so there is at least one word.
        const std::string& verb = parts.front();
        WalkStep step;
        step.line = number;
        step.source = line;
        if (verb == "wait" || verb == "wait-gone") {
            step.kind = verb == "wait" ? WalkStep::Kind::Wait : WalkStep::Kind::WaitGone;
            if (parts.size() < 2 || parts.size() > 3) return fail(verb + " needs a class name and, optionally, seconds");
            if (!isClassName(parts[1])) return fail("\"" + parts[1] + "\" is not a class name");
            step.text = parts[1];
            step.timeoutSeconds = kDefaultWalkTimeoutSeconds;
            // parseNumber's lower bound lets 0 through, hence the second test; it runs after the
            // parse has written the value.
            if (parts.size() == 3 && (!parseNumber(parts[2], 0, kMaxWalkTimeoutSeconds, step.timeoutSeconds) ||
                                      step.timeoutSeconds <= 0))
                return fail("\"" + parts[2] + "\" is not a time-out in seconds (above 0, at most 600)");
        } else if (verb == "tap") {
            step.kind = WalkStep::Kind::Tap;
            if (parts.size() != 3) return fail("tap needs X and Y");
            double x = 0;
            double y = 0;
            if (!parseNumber(parts[1], 0, kMaxCoordinate, x)) return fail("\"" + parts[1] + "\" is not a coordinate");
            if (!parseNumber(parts[2], 0, kMaxCoordinate, y)) return fail("\"" + parts[2] + "\" is not a coordinate");
            step.x = static_cast<float>(x);
            step.y = static_cast<float>(y);
        } else if (verb == "drag") {
            step.kind = WalkStep::Kind::Drag;
            if (parts.size() != 5) return fail("drag needs X1 Y1 X2 Y2");
            double values[4] = {};
            for (int i = 0; i < 4; ++i)
                if (!parseNumber(parts[i + 1], 0, kMaxCoordinate, values[i]))
                    return fail("\"" + parts[i + 1] + "\" is not a coordinate");
            step.x = static_cast<float>(values[0]);
            step.y = static_cast<float>(values[1]);
            step.x2 = static_cast<float>(values[2]);
            step.y2 = static_cast<float>(values[3]);
        } else if (verb == "type") {
            step.kind = WalkStep::Kind::Type;
            // The text is the rest of the line after one blank, as written.
            const std::size_t start = line.find_first_of(" \t");
            // The line is already trimmed, so the first blank ends the verb and a bare "type" has
            // none.
            if (start == std::string::npos) return fail("type needs a text");
            // Cut from the line rather than from `parts` to keep blanks inside the text: "type  a
            // b" gives "a  b", with only the outer ones dropped.
            step.text = trim(line.substr(start + 1));
            if (step.text.empty()) return fail("type needs a text");
        } else if (verb == "clear") {
            step.kind = WalkStep::Kind::Clear;
            if (parts.size() != 1) return fail("clear takes no arguments");
        } else if (verb == "shot") {
            step.kind = WalkStep::Kind::Shot;
            if (parts.size() != 2) return fail("shot needs one file name");
            if (!isShotName(parts[1])) return fail("\"" + parts[1] + "\" is not a plain file name");
            step.text = parts[1];
        } else {
            return fail("unknown step \"" + verb + "\"");
        }
        parsed.push_back(std::move(step));
    }
    steps = std::move(parsed);
    return true;
}

bool loadWalkScript(const std::string& path, std::vector<WalkStep>& steps, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    std::string text;
    char buffer[4096];
    // The last, short read sets the fail state but still delivers bytes, so gcount decides: a
    // 5000-byte file gives 4096, then 904, then 0, which ends the loop.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(file.gcount()));
        // Tested after each chunk, so an oversized file is given up at most one buffer past the
        // cap; exactly 1 MiB is accepted.
        if (text.size() > kMaxWalkFileBytes) {
            error = path + ": longer than 1 MiB";
            return false;
        }
    }
    // Reaching the end sets only the eof and fail bits; the bad bit means the read itself broke,
    // and the partial text must not be parsed as a shorter walk.
    if (file.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    return parseWalkScript(text, path, steps, error);
}

}  // namespace client
