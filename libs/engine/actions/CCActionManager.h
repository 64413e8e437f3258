#pragma once

// Holds the running actions of every node and steps them once per frame. The
// director owns one and registers its update() with the scheduler ahead of
// every other per-frame update (kCCPrioritySystem).
//
// Actions may remove themselves, their siblings or every action of their
// target, and add new ones, from inside their own step: a removed action stays
// alive until its step returns and the walk continues with the right next
// action. Main thread only.

#include <vector>

#include "cocoa/CCObject.h"

namespace engine {

class CCAction;
class CCNode;
struct _hashElement;

class CCActionManager : public CCObject {
public:
    CCActionManager() = default;
    /// Removes every action of every target (without stop()) and releases the
    /// targets.
    ~CCActionManager() override;

    /// Files the action under target and starts it (startWithTarget). The
    /// target is retained while it has filed actions. paused applies only
    /// when the target has no entry yet: a node passes true while off stage.
    /// The same action added twice is filed (and stepped) twice. A null action
    /// or target is refused with a failed check.
    void addAction(CCAction* action, CCNode* target, bool paused);

    /// Removes every action of the target; none gets stop(). Nothing for null
    /// or a target without actions.
    void removeAllActionsFromTarget(CCObject* target);
    /// Removes the action from its original target's actions, without stop().
    /// Nothing for null or an action that is not filed.
    void removeAction(CCAction* action);
    /// Removes the first action of the target (in the order they were added)
    /// whose tag is `tag` and whose original target is `target`; no stop().
    void removeActionByTag(unsigned int tag, CCObject* target);
    /// The first action of the target with that tag; null when none. A tag of
    /// kCCActionTagInvalid finds the first untagged action.
    CCAction* getActionByTag(unsigned int tag, CCObject* target);

    /// How many actions the target has filed (running or paused); 0 for
    /// null or a target without actions.
    unsigned int numberOfRunningActionsInTarget(const CCObject* target) const;

    /// A paused target's actions are not stepped and keep their state.
    /// Nothing for a target without actions.
    void pauseTarget(CCObject* target);
    void resumeTarget(CCObject* target);

    /// Calls `visit` for each target whose one reference is this manager's:
    /// nothing else holds it, so it lives (holding the manager) until its
    /// actions end or are removed. For leak reports; allocates nothing; the
    /// visit must not add or remove actions.
    void visitTargetsHeldOnlyHere(void (*visit)(CCObject* target, unsigned int actions, void* user),
                                  void* user) const;

    /// Steps every action of every unpaused target by dt seconds: targets in
    /// the order they got their first action, each target's actions in the
    /// order they were added. Finished actions get stop() and are removed.
    void update(float dt) override;

private:
    void removeActionAtIndex(unsigned int index, _hashElement* element);
    /// Drops every action of the entry (keeping a running one alive).
    void removeAllActionsFromElement(_hashElement* element);
    void deleteHashElement(_hashElement* element);
    /// Releases now, or after update() when it is walking the entries, so no
    /// destructor runs in the middle of the walk.
    void releaseTarget(CCObject* target);

    _hashElement* m_pTargets = nullptr;
    /// The entry being stepped; null outside update().
    _hashElement* m_pCurrentTarget = nullptr;
    /// The current entry lost all its actions during its turn.
    bool m_bCurrentTargetSalvaged = false;
    bool m_bWalking = false;
    /// Targets released while walking; keeps its capacity, so steady frames
    /// allocate nothing.
    std::vector<CCObject*> m_pendingReleases;
};

}  // namespace engine
