/*
 * Puts a race player's face on a sprite and requests another player's line-up for comparison.
 * showFace picks the frame from a general's template when the head id is not 0 and from the
 * title's table row otherwise; both ways end in fitFace, so the sprite gets the same on-screen
 * size whatever frame it shows. compareWith only sends the request and does not handle the reply.
 */
#include "features/race/detail/RaceFace.h"

#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "model/player/GerTemplete.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"
#include "model/player/QD_TitleManager.h"
#include "model/player/QD_TitleTemplete.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "model/player/QD_TeamData.h"

namespace raceface {

namespace {
constexpr uint32_t kRaceFaceVariant = 10000000;
constexpr float kRaceFaceWaitSeconds = 15.0f;
/// Faces fill a square of this many points, whatever their texture's size.
constexpr float kFaceSize = 64.0f;
}  // namespace

void fitFace(engine::CCSprite* sprite)
{
    NSGameHelper::fitSprite(sprite, kFaceSize);
}

void showFace(engine::CCSprite* sprite, uint32_t roleId, uint32_t head, uint8_t title, uint8_t isMale)
{
    if (!sprite) return;
    QD_RoleData* role = QD_RoleData::getInstance();
    // Role id 0 is never taken for the own role, even while getUID() itself is 0.
    if (roleId != 0 && roleId == static_cast<uint32_t>(role->getUID())) head = role->getHead();
    if (head != 0) {
        // Head 20000123 splits into general 123 and variant 2; both parts must fit 16 bits.
        GerTemplete* general =
                QD_GerManager::getInstance()->getGerTempleteByID(static_cast<unsigned short>(head % kRaceFaceVariant));
        if (general)
            NSGameHelper::setSpriteFrame(sprite,
                                         general->getGerFace(static_cast<unsigned short>(head / kRaceFaceVariant)));
        fitFace(sprite);
        return;
    }
    QD_TitleTemplete* titleRow = QD_TitleManager::getInstance()->getTitleByID(title);
    if (!titleRow) return;
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    // The sheet has to be in the cache before spriteFrameByName can find a frame of it.
    frames->addSpriteFramesWithFile("pic_2.plist");
    const char* face = isMale == 1 ? titleRow->getMFaceFrame() : titleRow->getFFaceFrame();
    if (engine::CCSpriteFrame* frame = frames->spriteFrameByName(face)) sprite->setDisplayFrame(frame);
    fitFace(sprite);
}

void compareWith(uint32_t roleId)
{
    if (roleId == static_cast<uint32_t>(QD_RoleData::getInstance()->getUID())) {
        QD_Message::sharedQD_Message()->showMessage("不能对比自己");
        return;
    }
    // The indicator goes up before the request is sent and is given 15 seconds.
    QD_Message::sharedQD_Message()->showMessage("", kRaceFaceWaitSeconds);
    QD_TeamData::getInstance()->cs_ger_view_other(roleId, 0);
}

}  // namespace raceface
