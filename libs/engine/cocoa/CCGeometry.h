#pragma once

// Points, sizes and rectangles (32-bit floats, in points unless a caller says
// pixels), and their text forms {x,y}, {w,h} and {{x,y},{w,h}}.

namespace engine {

class CCPoint {
public:
    CCPoint() = default;
    CCPoint(float x, float y) : x(x), y(y) {}

    /// Exact comparison of both components.
    bool equals(const CCPoint& other) const { return x == other.x && y == other.y; }
    void setPoint(float newX, float newY) {
        x = newX;
        y = newY;
    }

    CCPoint operator+(const CCPoint& o) const { return CCPoint(x + o.x, y + o.y); }
    CCPoint operator-(const CCPoint& o) const { return CCPoint(x - o.x, y - o.y); }
    CCPoint operator-() const { return CCPoint(-x, -y); }
    CCPoint operator*(float s) const { return CCPoint(x * s, y * s); }

    float x = 0.0f;
    float y = 0.0f;
};

class CCSize {
public:
    CCSize() = default;
    CCSize(float width, float height) : width(width), height(height) {}

    bool equals(const CCSize& other) const {
        return width == other.width && height == other.height;
    }
    void setSize(float newWidth, float newHeight) {
        width = newWidth;
        height = newHeight;
    }

    float width = 0.0f;
    float height = 0.0f;
};

class CCRect {
public:
    CCRect() = default;
    CCRect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}

    bool equals(const CCRect& other) const {
        return origin.equals(other.origin) && size.equals(other.size);
    }
    void setRect(float x, float y, float width, float height) {
        origin.setPoint(x, y);
        size.setSize(width, height);
    }

    float getMinX() const { return origin.x; }
    float getMinY() const { return origin.y; }
    float getMaxX() const { return origin.x + size.width; }
    float getMaxY() const { return origin.y + size.height; }

    /// All four edges count as inside.
    bool containsPoint(const CCPoint& point) const;
    /// Rectangles that only touch intersect.
    bool intersectsRect(const CCRect& other) const;

    CCPoint origin;
    CCSize size;
};

inline const CCPoint CCPointZero;
inline const CCSize CCSizeZero;
inline const CCRect CCRectZero;

/// "{x,y}" read with atof (leading blanks and trailing junk in each number are
/// tolerated); the zero point when the text does not have that form.
CCPoint CCPointFromString(const char* text);
/// "{w,h}"; the zero size when the text does not have that form.
CCSize CCSizeFromString(const char* text);
/// "{{x,y},{w,h}}"; the zero rectangle when the text does not have that form.
CCRect CCRectFromString(const char* text);

}  // namespace engine
