#pragma once

#include <cstddef>

#include "actions/CCActionInterval.h"

namespace engine {

class CCArray;

/// Runs two actions one after the other; longer lists are chained from the
/// left: (a, b, c) is ((a, b), c). Each inner action is started when the
/// sequence reaches it, so it captures its start state (position, opacity)
/// then. A leading zero-duration action runs on the first step; a trailing
/// one on the step at which the sequence finishes.
class CCSequence : public CCActionInterval {
public:
    CCSequence() = default;
    /// Releases both actions.
    ~CCSequence() override;

    /// Autoreleased; duration is the sum (0 becomes epsilon). Both actions are
    /// retained. Null when either is null.
    static CCSequence* createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
    /// The actions up to the first null (the list may end with nullptr). A
    /// single action is paired with an ExtraAction; a null first action
    /// gives null.
    template <typename... Rest>
    static CCSequence* create(CCFiniteTimeAction* first, Rest... rest) {
        CCFiniteTimeAction* const list[] = {first, static_cast<CCFiniteTimeAction*>(rest)...};
        return createFromList(list, sizeof...(Rest) + 1);
    }
    /// Null.
    static CCSequence* create(std::nullptr_t) { return nullptr; }
    /// The array's actions (CCFiniteTimeAction each) in order; null for a
    /// null or empty array.
    static CCSequence* create(CCArray* actions);

    /// Both retained; true. Neither may be null.
    bool initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);

    /// Restarts the clock; neither inner action is started yet.
    void startWithTarget(CCNode* target) override;
    /// Stops the action updated last, then the base stop.
    void stop() override;
    void update(float time) override;
    /// (two reversed, one reversed); null unless both have a reverse.
    CCFiniteTimeAction* reverse() override;
    /// Copies both inner actions too.
    CCObject* copyWithZone(CCZone* zone) override;

private:
    static CCSequence* createFromList(CCFiniteTimeAction* const* list, std::size_t count);

    CCFiniteTimeAction* m_pActions[2] = {nullptr, nullptr};  // retained
    /// First action's duration ÷ the sequence's duration.
    float m_split = 0.0f;
    /// Index of the action updated last; -1 before the first update.
    int m_last = -1;
};

}  // namespace engine
