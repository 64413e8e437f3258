/*
 * Records a finger's successive points in view coordinates and converts them through the shared
 * director only when asked.
 */
#include "touch_dispatcher/CCTouch.h"

#include "CCDirector.h"

namespace engine {

void CCTouch::setTouchInfo(int id, float x, float y) {
    m_nId = id;
    // Must run before m_point is overwritten: after (10, 20) then (13, 24), previous is (10, 20).
    m_prevPoint = m_point;
    m_point = CCPoint(x, y);
    if (!m_startPointCaptured) {
        m_startPoint = m_point;
        m_startPointCaptured = true;
    }
}

CCPoint CCTouch::getLocation() const {
    return CCDirector::sharedDirector()->convertToGL(m_point);
}

CCPoint CCTouch::getPreviousLocation() const {
    return CCDirector::sharedDirector()->convertToGL(m_prevPoint);
}

CCPoint CCTouch::getDelta() const {
    return getLocation() - getPreviousLocation();
}

}  // namespace engine
