#pragma once

// What the treasure-house and firecracker panels share to show their state:
// numbers in a format, the countdown text of a number of seconds, and a bar
// drawn as part of its full texture.

#include <cstdio>
#include <string>

#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"
#include "ui/widgets/NodeText.h"

namespace paneltext {

/// `value` in a printf format taking one long long ("%lld", "%lld次", …).
inline void setNumber(engine::CCLabelTTF* label, long long value, const char* format = "%lld")
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    nodetext::setText(label, text);
}

/// "<prefix>%02ld天%02ld时%02ld分%02ld秒" of `left` seconds.
inline std::string countdown(const char* prefix, long left)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s%02ld天%02ld时%02ld分%02ld秒", prefix, left / 86400, left % 86400 / 3600,
                  left % 3600 / 60, left % 60);
    return text;
}

/// A progress bar: its full texture rectangle, taken from the layout's
/// sprite the first time and kept, and the part of it that shows.
class Bar {
public:
    /// The full width (0 before a sprite was seen).
    float fullWidth(engine::CCSprite* sprite)
    {
        take(sprite);
        return m_rect.size.width;
    }
    /// Shows `width` of the full rectangle (clamped to it).
    void showWidth(engine::CCSprite* sprite, float width)
    {
        if (!sprite) return;
        take(sprite);
        if (width > m_rect.size.width) width = m_rect.size.width;
        if (width < 0) width = 0;
        sprite->setTextureRect(engine::CCRect(m_rect.origin.x, m_rect.origin.y, width, m_rect.size.height));
    }

private:
    void take(engine::CCSprite* sprite)
    {
        if (m_taken || !sprite) return;
        m_rect = sprite->getTextureRect();
        m_taken = true;
    }

    bool m_taken = false;
    engine::CCRect m_rect;
};

}  // namespace paneltext
