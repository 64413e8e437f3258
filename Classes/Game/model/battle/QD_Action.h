#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QD_XmlNode;

/// One effect of an action template, or its kill cut-in.
struct QD_ActionEffect {
    /// Layout file under "ccbfiles/" (at most 99 characters kept).
    std::string name;
    /// Seconds the effect takes to move.
    float effectTime = 0.0f;
    /// Seconds before the effect shows.
    float startTime = 0.0f;
    /// Where the effect shows (0..4); for a kill cut-in the chance in percent.
    int32_t effectType = 0;
    /// Sound effect file; empty for none (at most 79 characters kept).
    std::string sound;
    /// Non-zero: turned by 180 degrees for a second-side actor.
    int32_t flipType = 0;
    /// Non-zero: turned towards its direction of travel.
    int32_t turnMove = 0;
};

/// Where an effect shows.
enum QD_ActionEffectPlace : int32_t {
    kEffectAtActor = 0,
    kEffectFlyToTargets = 1,
    kEffectAtTargets = 2,
    kEffectAtOpposingSide = 3,
    kEffectAtOwnSide = 4,
};

/// Action ids with a fixed role in playback.
enum : uint8_t {
    kActionNoNumber = 1,
    kActionDeath = 4,
    kActionEndStun = 5,
    kActionStun = 6,
    kActionFlag08 = 7,
    kActionFlag04 = 8,
    kActionRevive = 9,
};

/// Number of action types: rows and columns of the pause table.
constexpr int kActionTypeCount = 20;

/// One action template of "xml/action/action.xml". Built once by the action
/// table and never changed afterwards.
class QD_Action {
public:
    /// The template of one "action" element; its "speffect" children append
    /// effects in file order and the last "effect" child is the cut-in.
    explicit QD_Action(QD_XmlNode* element);

    /// Fighter timeline to play.
    const std::string& getActionName() const { return m_actionName; }
    /// Timeline a second-side fighter plays instead when not empty.
    const std::string& getActionFlipName() const { return m_actionFlipName; }
    /// Seconds before the fighter moves back.
    float getActionTime() const { return m_actionTime; }
    /// Row and column of the pause table; only 0..19 are meaningful.
    int32_t getActionType() const { return m_actionType; }
    uint8_t getActionID() const { return m_actionId; }
    /// Seconds of the move out and back; below 0.00001 the fighter stays.
    float getMoveTime() const { return m_moveTime; }
    /// 1 first target, 2 and 3 first occupied position of its side, 7 middle of its side.
    uint8_t getMoveType() const { return m_moveType; }
    /// Special effects in file order.
    const std::vector<QD_ActionEffect>& getEffects() const { return m_effects; }
    /// The kill cut-in, or null.
    const QD_ActionEffect* getKillCutIn() const { return m_hasCutIn ? &m_cutIn : nullptr; }

private:
    std::string m_actionName;
    std::string m_actionFlipName;
    float m_actionTime = 0.0f;
    int32_t m_actionType = 0;
    uint8_t m_actionId = 0;
    float m_moveTime = 0.0f;
    uint8_t m_moveType = 0;
    std::vector<QD_ActionEffect> m_effects;
    QD_ActionEffect m_cutIn;
    bool m_hasCutIn = false;
};
