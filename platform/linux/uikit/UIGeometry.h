#pragma once

// Points, sizes, rectangles and colours of the view layer, in UIKit terms:
// points with the origin at the top left and y growing downwards.

namespace uikit {

struct UIPoint {
    float x = 0, y = 0;
};

struct UISize {
    float width = 0, height = 0;
};

struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const UIRect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    bool operator!=(const UIRect& o) const { return !(*this == o); }
    bool contains(UIPoint p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

/// Insets from each edge (the caps of a stretchable image).
struct UIEdgeInsets {
    float top = 0, left = 0, bottom = 0, right = 0;
    bool isZero() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
    bool operator==(const UIEdgeInsets& o) const
    {
        return top == o.top && left == o.left && bottom == o.bottom && right == o.right;
    }
};

/// The caps of an image made stretchable by its left and top caps, as the
/// phone's stretchableImageWithLeftCapWidth:topCapHeight: makes it: the
/// middle is the one pixel column and row after the caps. Caps that leave no
/// middle give zero insets (the image is stretched whole).
inline UIEdgeInsets stretchableCapInsets(float leftCap, float topCap, float width, float height)
{
    if (leftCap + 1 > width || topCap + 1 > height) return UIEdgeInsets();
    return {topCap, leftCap, topCap > 0 ? height - topCap - 1 : 0, leftCap > 0 ? width - leftCap - 1 : 0};
}

struct UIColor {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const UIColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const UIColor& o) const { return !(*this == o); }

    static UIColor clear() { return {0, 0, 0, 0}; }
    static UIColor white() { return {1, 1, 1, 1}; }
    static UIColor black() { return {0, 0, 0, 1}; }
    static UIColor darkGray() { return {1.0f / 3, 1.0f / 3, 1.0f / 3, 1}; }
    static UIColor orange() { return {1, 0.5f, 0, 1}; }
    static UIColor withAlpha(UIColor c, float alpha) { return {c.r, c.g, c.b, alpha}; }
};

}  // namespace uikit
