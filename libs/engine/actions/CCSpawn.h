#pragma once

#include <cstddef>

#include "actions/CCActionInterval.h"

namespace engine {

/// Runs two actions at the same time; longer lists are chained from the
/// left. The shorter action is padded with a delay, so a spawn lasts as long
/// as its longest action.
class CCSpawn : public CCActionInterval {
public:
    CCSpawn() = default;
    /// Releases both actions.
    ~CCSpawn() override;

    /// Autoreleased; null when either action is null.
    static CCSpawn* createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
    /// The actions up to the first null; a single action is paired with an
    /// ExtraAction; a null first action gives null.
    template <typename... Rest>
    static CCSpawn* create(CCFiniteTimeAction* first, Rest... rest) {
        CCFiniteTimeAction* const list[] = {first, static_cast<CCFiniteTimeAction*>(rest)...};
        return createFromList(list, sizeof...(Rest) + 1);
    }
    /// Null.
    static CCSpawn* create(std::nullptr_t) { return nullptr; }

    /// Duration := the longer one's; the shorter becomes a sequence of itself
    /// and a delay of the difference. Both retained; true.
    bool initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);

    /// Starts both on the target.
    void startWithTarget(CCNode* target) override;
    /// Stops both, then the base stop.
    void stop() override;
    /// Both get the same progress.
    void update(float time) override;
    /// A spawn of both (padded) actions reversed; null unless both have one.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;

private:
    static CCSpawn* createFromList(CCFiniteTimeAction* const* list, std::size_t count);

    CCFiniteTimeAction* m_pOne = nullptr;  // retained
    CCFiniteTimeAction* m_pTwo = nullptr;  // retained
};

}  // namespace engine
