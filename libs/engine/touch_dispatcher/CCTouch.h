#pragma once

// One finger on the screen, as the GL view tracks it: the slot id the view
// gave it and its start, previous and current points in view coordinates
// (design units, origin top left).

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

namespace engine {

class CCTouch : public CCObject {
public:
    CCTouch() = default;

    /// The slot id (0 to 4) the GL view assigned.
    int getID() const { return m_nId; }

    /// The current point, unchanged from the view (origin top left).
    CCPoint getLocationInView() const { return m_point; }
    CCPoint getPreviousLocationInView() const { return m_prevPoint; }
    CCPoint getStartLocationInView() const { return m_startPoint; }

    /// The current point in GL coordinates (design units, origin bottom
    /// left), converted by the director's convertToGL.
    CCPoint getLocation() const;
    /// The previous point, converted the same way.
    CCPoint getPreviousLocation() const;
    /// getLocation() minus getPreviousLocation().
    CCPoint getDelta() const;

    /// id := id; previous := current; current := (x, y). The first call also
    /// captures the start point (and leaves previous at the constructor's (0, 0)).
    void setTouchInfo(int id, float x, float y);

private:
    int m_nId = 0;
    bool m_startPointCaptured = false;
    CCPoint m_startPoint;
    CCPoint m_point;
    CCPoint m_prevPoint;
};

/// Passed through every touch call unchanged; the GL view passes null.
class CCEvent;

}  // namespace engine
