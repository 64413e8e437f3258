/*
 * Builds, combines, inverts and applies 2D affine transforms held as six floats, and expands one
 * into a 4×4 matrix for GL. The functions keep no state between calls. Translate and rotate put
 * the new step before the existing transform, while concatenation applies its first argument
 * first.
 */
#include "cocoa/CCAffineTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

CCAffineTransform __CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    return CCAffineTransform{a, b, c, d, tx, ty};
}

CCAffineTransform CCAffineTransformMakeIdentity() { return CCAffineTransformIdentity; }

CCPoint __CCPointApplyAffineTransform(const CCPoint& point, const CCAffineTransform& t) {
    const double x = point.x;
    const double y = point.y;
    return CCPoint(static_cast<float>(double(t.a) * x + double(t.c) * y + t.tx),
                   static_cast<float>(double(t.b) * x + double(t.d) * y + t.ty));
}

CCRect CCRectApplyAffineTransform(const CCRect& rect, const CCAffineTransform& t) {
    const CCPoint corners[4] = {
        __CCPointApplyAffineTransform(CCPoint(rect.getMinX(), rect.getMinY()), t),
        __CCPointApplyAffineTransform(CCPoint(rect.getMaxX(), rect.getMinY()), t),
        __CCPointApplyAffineTransform(CCPoint(rect.getMinX(), rect.getMaxY()), t),
        __CCPointApplyAffineTransform(CCPoint(rect.getMaxX(), rect.getMaxY()), t),
    };
    // Starting from a real corner, not from zero, keeps the origin from stretching the box.
    // Rotation or a negative scale can make any corner the extreme: a 4 by 2 rectangle at the
    // origin turned by 90 degrees becomes x -2, y 0, width 2, height 4.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const CCPoint& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return CCRect(minX, minY, maxX - minX, maxY - minY);
}

CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float x, float y) {
    // The offset goes through the linear part, so it is measured in the space before t: with a
    // scale of 2, moving by 10 adds 20 to tx.
    return CCAffineTransform{t.a, t.b, t.c, t.d, t.tx + t.a * x + t.c * y,
                             t.ty + t.b * x + t.d * y};
}

CCAffineTransform CCAffineTransformRotate(const CCAffineTransform& t, float angle) {
    const double s = std::sin(static_cast<double>(angle));
    const double k = std::cos(static_cast<double>(angle));
    return CCAffineTransform{static_cast<float>(t.a * k + t.c * s),
                             static_cast<float>(t.b * k + t.d * s),
                             static_cast<float>(t.c * k - t.a * s),
                             static_cast<float>(t.d * k - t.b * s), t.tx, t.ty};
}

CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2) {
    return CCAffineTransform{t1.a * t2.a + t1.b * t2.c,
                             t1.a * t2.b + t1.b * t2.d,
                             t1.c * t2.a + t1.d * t2.c,
                             t1.c * t2.b + t1.d * t2.d,
                             t1.tx * t2.a + t1.ty * t2.c + t2.tx,
                             t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t) {
    // A scale of 2 with tx 10 has determinant 4, so m is 0.25 and the inverse has scale 0.5 and tx
    // -5, which takes 10 back to 0.
    const float m = 1.0f / (t.a * t.d - t.b * t.c);
    return CCAffineTransform{m * t.d,  -m * t.b, -m * t.c, m * t.a,
                             m * (t.c * t.ty - t.d * t.tx), m * (t.b * t.tx - t.a * t.ty)};
}

void CGAffineToGL(const CCAffineTransform* t, float* m) {
    std::fill(m, m + 16, 0.0f);
    m[0] = t->a;
    m[1] = t->b;
    m[4] = t->c;
    m[5] = t->d;
    // Column-major order puts the translation in the fourth column; the ones at 10 and 15 keep z
    // and w unchanged.
    m[12] = t->tx;
    m[13] = t->ty;
    m[10] = 1.0f;
    m[15] = 1.0f;
}

}  // namespace engine
