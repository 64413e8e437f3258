#include "cocoa/CCGeometry.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/CCCommon.h"

namespace engine {
namespace {

// atof over a part of the text (which is not zero-terminated where it ends).
float partToFloat(std::string_view part) {
    return static_cast<float>(std::atof(std::string(part).c_str()));
}

// The form check shared by the point and size texts: "{a,b}" with exactly two
// non-empty parts between the first '{' and the first '}'. Text after the
// first '}' is not looked at.
bool splitPair(std::string_view text, float& first, float& second) {
    const size_t open = text.find('{');
    const size_t close = text.find('}');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return false;
    }
    const std::string_view inner = text.substr(open + 1, close - open - 1);
    if (inner.empty() || inner.find('{') != std::string_view::npos) return false;
    const size_t comma = inner.find(',');
    if (comma == std::string_view::npos || inner.find(',', comma + 1) != std::string_view::npos) {
        return false;
    }
    const std::string_view a = inner.substr(0, comma);
    const std::string_view b = inner.substr(comma + 1);
    if (a.empty() || b.empty()) return false;
    first = partToFloat(a);
    second = partToFloat(b);
    return true;
}

// Malformed text gives the zero value; a non-empty one is also logged, since it
// comes from a damaged sheet or document rather than from an absent key.
void logMalformed(const char* kind, const char* text) {
    if (text && *text) CCLog("%s text is malformed: \"%.64s\"", kind, text);
}

bool parseRect(const char* text, CCRect& out) {
    if (!text) return false;
    const std::string_view all(text);
    const size_t open = all.find('{');
    // The third '}' of the text closes the rectangle.
    size_t close = all.find('}');
    for (int i = 1; i < 3 && close != std::string_view::npos; ++i) close = all.find('}', close + 1);
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return false;
    }
    const std::string_view inner = all.substr(open + 1, close - open - 1);
    const size_t pointEnd = inner.find('}');
    if (pointEnd == std::string_view::npos) return false;
    const size_t comma = inner.find(',', pointEnd);
    if (comma == std::string_view::npos) return false;

    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    if (!splitPair(inner.substr(0, comma), x, y) ||
        !splitPair(inner.substr(comma + 1), width, height)) {
        return false;
    }
    out = CCRect(x, y, width, height);
    return true;
}

}  // namespace

bool CCRect::containsPoint(const CCPoint& point) const {
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() &&
           point.y <= getMaxY();
}

bool CCRect::intersectsRect(const CCRect& other) const {
    return !(getMaxX() < other.getMinX() || other.getMaxX() < getMinX() ||
             getMaxY() < other.getMinY() || other.getMaxY() < getMinY());
}

CCPoint CCPointFromString(const char* text) {
    float x = 0.0f;
    float y = 0.0f;
    if (!text || !splitPair(text, x, y)) {
        logMalformed("Point", text);
        return CCPointZero;
    }
    return CCPoint(x, y);
}

CCSize CCSizeFromString(const char* text) {
    float width = 0.0f;
    float height = 0.0f;
    if (!text || !splitPair(text, width, height)) {
        logMalformed("Size", text);
        return CCSizeZero;
    }
    return CCSize(width, height);
}

CCRect CCRectFromString(const char* text) {
    CCRect rect;
    if (!parseRect(text, rect)) {
        logMalformed("Rect", text);
        return CCRectZero;
    }
    return rect;
}

}  // namespace engine
