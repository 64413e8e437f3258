#pragma once

// The role panel of "ccbfiles/gui_result_rolelvup.ccbi": level, energy,
// explore times, line-up size and title hint before and after a level gain.
// The PVE result window and the role level-up pop-up both read that layout
// and show it the same way, apart from when the title hint shows.

namespace engine {
class CCLabelTTF;
class CCNode;
}  // namespace engine

namespace playerpanel {

/// When the title hint shows, given the role's level and the title's `LeveLNeed`.
enum class TitleHint {
    kLevelReachesNeed,  // level >= need (the fight result)
    kNeedReachesLevel,  // need >= level (the level-up pop-up)
};

/// The panel's layout members, each retained while bound.
struct RoleLevelPanel {
    engine::CCLabelTTF* preLevel = nullptr;
    engine::CCLabelTTF* nowLevel = nullptr;
    engine::CCLabelTTF* preEnergy = nullptr;
    engine::CCLabelTTF* nextEnergy = nullptr;
    engine::CCLabelTTF* preDiscovery = nullptr;
    engine::CCLabelTTF* nowDiscovery = nullptr;
    engine::CCNode* nodeDiscovery = nullptr;
    engine::CCNode* nodeLimit = nullptr;
    engine::CCLabelTTF* preLimit = nullptr;
    engine::CCLabelTTF* limit = nullptr;
    engine::CCNode* nodeTitle = nullptr;
    engine::CCLabelTTF* titleDetail = nullptr;
    engine::CCLabelTTF* titleNeed = nullptr;

    /// Keeps `node` when `member` names one of the panel's members.
    bool bind(const char* member, engine::CCNode* node);
    /// Lets go of every bound member.
    void release();
    /// Shows the values before (given) and now (the role record and line-up);
    /// the explore-times row only from the exploration's unlock level; the
    /// title hint only for a title that asks for a level.
    void fill(int levelBefore, int energyBefore, int discoveryBefore, TitleHint hint) const;
};

}  // namespace playerpanel
