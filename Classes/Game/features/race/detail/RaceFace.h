#pragma once

#include <cstdint>

namespace engine {
class CCSprite;
}

namespace raceface {

/// A race player's face into `sprite`: for the own role id the role's current
/// head replaces `head`; head 0 shows the title's face frame for the sex
/// ("pic_2.plist"), any other head h the face of general h mod 10000000 in
/// variant h / 10000000. Nothing changes when no face results.
void showFace(engine::CCSprite* sprite, uint32_t roleId, uint32_t head, uint8_t title, uint8_t isMale);

/// Scales `sprite` so that its longer side fills the 64-point face square of
/// the player-head layouts, whatever the size of the frame it shows.
void fitFace(engine::CCSprite* sprite);

/// The other player's line-up for comparison (10419 {role id, 0}) with the
/// waiting indicator; for the own role id only the toast "不能对比自己".
void compareWith(uint32_t roleId);

}  // namespace raceface
