// The role portrait helper of NSGameHelper: a general's face or the title's
// card frame.

#include "ui/frame/NSGameHelperUi.h"

#include <string>

#include "Common/NSDataExchange.h"

#include "model/player/GerTemplete.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_TitleManager.h"
#include "model/player/QD_TitleTemplete.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "model/player/QD_RoleData.h"

namespace NSGameHelper {

// A nonzero head decides alone and the title is ignored; with head 0 the title's male or female
// card is used. Returns false, leaving the sprite as it was, when the sprite is null or the
// general or title is not found.
bool setRoleIcon(engine::CCSprite* sprite, bool isMale, unsigned int head, unsigned char titleId)
{
    if (sprite == nullptr) return false;
    if (head != 0) {
        // head packs two numbers: 20000123 gives general 123 and face 2. The remainder is cut to
        // 16 bits, so general ids must stay within 65535.
        GerTemplete* templ = QD_GerManager::getInstance()->getGerTempleteByID(static_cast<unsigned short>(head % 10000000));
        if (templ == nullptr) return false;
        setSpriteFrame(sprite, templ->getGerFace(static_cast<unsigned short>(head / 10000000)));
        return true;
    }
    QD_TitleTemplete* title = QD_TitleManager::getInstance()->getTitleByID(titleId);
    if (title == nullptr) return false;
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile("pic_2.plist");
    const char* card = isMale ? title->getMCardFrame() : title->getFCardFrame();
    // A card missing from the frame cache goes to setSpriteFrame under the same name; the result
    // is true either way.
    if (engine::CCSpriteFrame* frame = frames->spriteFrameByName(card)) sprite->setDisplayFrame(frame);
    else setSpriteFrame(sprite, card);
    return true;
}

void getRoleNameWithLocation(std::string& out)
{
    const std::string& location = NSDataExchange::g_LocationName;
    // Replaces what out held; an empty location gives name[中国].
    out = std::string(QD_RoleData::getInstance()->getName()) + "[" + (location.empty() ? "中国" : location) + "]";
}

}  // namespace NSGameHelper
