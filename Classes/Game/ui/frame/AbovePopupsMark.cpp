/*
 * Keeps a shared multiset of the touch priorities of marks now in the running scene, from which a
 * new pop-up works out its own.
 */
#include "ui/frame/AbovePopupsMark.h"

#include <algorithm>
#include <set>

#include "model/base/PopupTags.h"

namespace {

/// The priorities of the marks in the running scene.
std::multiset<int>& marked()
{
    static std::multiset<int> priorities;
    return priorities;
}

}  // namespace

AbovePopupsMark* AbovePopupsMark::create(int priority)
{
    auto* mark = new AbovePopupsMark(priority);
    mark->autorelease();
    return mark;
}

int AbovePopupsMark::popupPriority()
{
    const std::multiset<int>& priorities = marked();
    // The multiset is sorted, so begin() is the foremost mark. Marks at -300 and -200 give -301,
    // unless popup::kTouchPriority is lower still.
    return priorities.empty() ? popup::kTouchPriority : std::min(popup::kTouchPriority, *priorities.begin() - 1);
}

void AbovePopupsMark::onEnter()
{
    engine::CCNode::onEnter();
    if (!m_counted) marked().insert(m_priority);
    m_counted = true;
}

void AbovePopupsMark::onExit()
{
    if (m_counted) {
        // Erasing by iterator removes one entry; erasing by value would also drop other marks with
        // the same priority.
        auto at = marked().find(m_priority);
        if (at != marked().end()) marked().erase(at);
    }
    m_counted = false;
    engine::CCNode::onExit();
}
