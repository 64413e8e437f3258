#pragma once

#include <cstddef>
#include <ctime>
#include <vector>

#include "ui/nav/JN_FunctionOperator.h"

namespace engine {
class CCArray;
class CCNode;
}  // namespace engine
class QD_LayerWindow;
namespace NSGameFunction {
class CCFunctionInterface;
}  // namespace NSGameFunction

// The feature registry: one interface per function type of the feature
// catalog the shell hands over (32 types), created in the catalog's order; it opens features by type, binds their entrances into
// host nodes, broadcasts level-ups, day changes and the loading scene's first
// requests, and schedules the daily reminders. Main thread only.
class JN_FunctionManager : public JN_FunctionOperator {
public:
    /// One entry of the feature catalog: a function type and what makes its interface.
    struct FeatureMaker {
        int type;
        NSGameFunction::CCFunctionInterface* (*make)();
    };
    /// The feature catalog the shell hands over at start-up: the makers in
    /// creation order (every later init makes its interfaces from them), and
    /// what goes with a destroyed registry besides the registry's own
    /// singletons (may be null). Without a catalog a registry holds no interface.
    static void setCatalog(const FeatureMaker* makers, std::size_t count, void (*teardown)());
    /// Whether a catalog with at least one maker is set.
    static bool hasCatalog();
    /// The registry, made (interfaces created, day timer started) on first use.
    static JN_FunctionManager* getInstance();
    /// True while a registry exists.
    static bool hasInstance();
    /// Releases the registry (and its day timer) and destroys the singletons
    /// that live with it.
    static void destroyInstance();
    /// The device clock the reminders read (tests replace it; null: time()).
    static void setDeviceClock(std::time_t (*clock)());

    bool init() override;
    /// The function types of the interfaces, as they answer them, in the
    /// order the last init created them (their reply registrations follow it).
    const std::vector<int>& creationOrder() const { return m_creationOrder; }
    /// The feature's main window, or null without an interface of that type.
    QD_LayerWindow* getFunctionMainWndByType(int type);
    /// Opens a feature (see the class comment); false for an unknown type.
    bool goFunction(int type, engine::CCObject* sender);
    /// The feature's entrance added to `node`; false when there is none to show.
    bool bindEntry2Target(int type, engine::CCNode* node);
    /// The level-up broadcast: stops at the first interface that shows its tip.
    virtual bool onRoleLevelUp(int level);
    /// Every unlock tip of `level`, in type order (autoreleased array).
    engine::CCArray* getFunctionLevelUpTips(int level);
    /// The daily hook of every interface.
    virtual void onDayPassed();
    /// The loading scene: every interface's first requests, then the reminders.
    void onLoadingScene();
    /// Schedules the four daily reminders.
    void initPushMessage();

    /// Seconds from the device's local time to h:m today (negative once passed).
    static int getSecondsWithEndtime(int hour, int minute);
    /// Seconds from server time `now` to the first day call (for tests).
    static long firstDayCallDelay(unsigned int now);

private:
    JN_FunctionManager() = default;
    void startDayTimer();
    void onDayTimer(float dt);

    std::vector<int> m_creationOrder;
};
