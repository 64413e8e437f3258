// Shared operations: colours, widgets.

#include "model/base/NSGameHelper.h"

#include <cstdlib>
#include <string>

#include "ClientSettings.h"
#include "Common/DescriptionCommonUnit.h"
#include "Common/QD_DescriptionCommonTable.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "cocoa/CCString.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using engine::CCPoint;

namespace {

engine::CCSpriteFrameCache* frameCache() { return engine::CCSpriteFrameCache::sharedSpriteFrameCache(); }

/// 0..255 from a table text.
std::uint8_t qualityChannel(DescriptionCommonUnit* row, const char* name)
{
    const int value = row->queryValue(name)->toInt();
    // Clamped before narrowing: 300 becomes 255 and -5 becomes 0, whereas a bare cast would wrap
    // 300 round to 44.
    return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

}  // namespace

namespace NSGameHelper {

engine::ccColor3B getCorlorByShape(int shape)
{
    if (shape >= 1 && shape <= 3) return engine::ccColor3B{0, 249, 0};
    return engine::ccColor3B{195, 200, 206};
}

void setQualityColor(engine::CCNodeRGBA* node, int quality)
{
    // The upper bound protects the cast to unsigned short below, where 65536 would wrap to 0 and
    // pick another row.
    if (!node || quality < 0 || quality > 0xFFFF) return;
    DescriptionCommonUnit* row =
        QD_DescriptionCommonTable::getInstance()->getDesCommon("quality.xml", static_cast<unsigned short>(quality));
    if (!row) return;
    node->setColor(engine::ccColor3B{qualityChannel(row, "r"), qualityChannel(row, "g"), qualityChannel(row, "b")});
}

// Integer division groups ranks by tens: 0 to 9 give 1, 10 gives 2 and 25 gives 3.
int getShapeTypeByRank(int rank) { return rank / 10 + 1; }

void centerStars(engine::CCNode* const* stars, int count, int shown)
{
    // With every star shown the row is left as it stands: nothing is moved, and stars hidden by an
    // earlier call are not made visible again.
    if (!stars || count < 2 || shown >= count) return;
    if (shown < 0) shown = 0;
    if (!stars[0]) return;
    const float width = stars[0]->getContentSize().width * stars[0]->getScaleX();
    // Half the width freed by the hidden stars, with the first star's scaled width standing for
    // all of them: 3 of 5 stars at width 20 shift by 2 * 20 / 2 = 20. The shift is added to the
    // current positions, so a second call on the same stars moves them further.
    const float shift = static_cast<float>(count - shown) * width / 2;
    for (int i = 0; i < shown; ++i)
        if (stars[i]) stars[i]->setPositionX(stars[i]->getPosition().x + shift);
    for (int i = shown; i < count; ++i)
        if (stars[i]) stars[i]->setVisible(false);
}

void setVIPNumber(int vip, engine::CCNode* node)
{
    if (!node || vip < 0) return;
    // Tested before the children are removed, so a rejected level leaves the digits already shown
    // in place.
    if (vip > 99) {
        engine::CCLog("VIP level %d has more than two digits; not shown", vip);
        return;
    }
    node->removeAllChildrenWithCleanup(true);
    frameCache()->addSpriteFramesWithFile("number1.plist");
    auto digitFrame = [](int digit) {
        const std::string name = "0" + std::to_string(digit) + ".png";
        return frameCache()->spriteFrameByName(name.c_str());
    };
    const engine::CCSize& size = node->getContentSize();
    // The centre is cut to whole points: a width of 45 gives 22, not 22.5.
    const float centreX = static_cast<float>(static_cast<int>(size.width / 2));
    const float centreY = static_cast<float>(static_cast<int>(size.height / 2));
    if (vip < 10) {
        engine::CCSpriteFrame* frame = digitFrame(vip);
        if (!frame) return;
        engine::CCSprite* digit = engine::CCSprite::createWithSpriteFrame(frame);
        digit->setPosition(CCPoint(centreX, centreY));
        node->addChild(digit);
        return;
    }
    engine::CCSpriteFrame* tensFrame = digitFrame(vip / 10);
    engine::CCSpriteFrame* unitsFrame = digitFrame(vip % 10);
    // Both frames are checked before either sprite is made, so a two-digit level never appears
    // with one digit.
    if (!tensFrame || !unitsFrame) return;
    engine::CCSprite* tens = engine::CCSprite::createWithSpriteFrame(tensFrame);
    engine::CCSprite* units = engine::CCSprite::createWithSpriteFrame(unitsFrame);
    // A sprite is placed by its middle, so each digit moves outwards by half its own width and the
    // two meet at the centre. With a centre of 50 and digits 12 wide, the units go to 56 and the
    // tens to 44.
    units->setPosition(CCPoint(centreX + units->getContentSize().width / 2, centreY));
    tens->setPosition(CCPoint(centreX - tens->getContentSize().width / 2, centreY));
    node->addChild(tens);
    node->addChild(units);
}

void setControlButtonTitleAllState(engine::extension::CCControlButton* button, const char* title)
{
    if (!button) return;
    engine::CCString* text = engine::CCString::create(title ? title : "");
    // Each state is a separate bit and gets its own call, all sharing the one string; a null title
    // has become an empty text by then.
    for (unsigned int state : {1u, 2u, 4u, 8u}) button->setTitleForState(text, state);
}

void setMenuItemImage4AllState(engine::CCMenuItemImage* item, const char* frameName)
{
    if (!item || !frameName) return;
    engine::CCSpriteFrame* frame = frameCache()->spriteFrameByName(frameName);
    // Leaving before the first setter keeps the three images in step: either all change or none
    // does.
    if (!frame) return;
    item->setNormalSpriteFrame(frame);
    item->setSelectedSpriteFrame(frame);
    item->setDisabledSpriteFrame(frame);
}

engine::CCSpriteFrame* createSpriteFrame(const char* file)
{
    // Null and empty names end here, which lets setSpriteFrame() pass its `file` on unchecked.
    if (!file || !*file) return nullptr;
    engine::CCTexture2D* texture = engine::CCTextureCache::sharedTextureCache()->addImage(file);
    if (!texture) return nullptr;
    const engine::CCSize size = texture->getContentSize();
    return engine::CCSpriteFrame::createWithTexture(texture, engine::CCRect(0, 0, size.width, size.height));
}

void setSpriteFrame(engine::CCSprite* sprite, const char* file)
{
    if (!sprite) return;
    // When the image does not load, the sprite goes on showing its earlier frame.
    if (engine::CCSpriteFrame* frame = createSpriteFrame(file)) sprite->setDisplayFrame(frame);
}

void setSpriteFrameWithFrameCache(engine::CCSprite* sprite, const char* frameName)
{
    if (!sprite || !frameName) return;
    if (engine::CCSpriteFrame* frame = frameCache()->spriteFrameByName(frameName)) sprite->setDisplayFrame(frame);
}

void fitSprite(engine::CCSprite* sprite, float side)
{
    if (sprite == nullptr) return;
    const engine::CCSize size = sprite->getContentSize();
    // The content size does not include the sprite's scale, so fitting again gives the same result
    // rather than compounding. For a 200 by 100 frame and a side of 50 the scale is 0.25, and the
    // sprite spans 50 by 25.
    const float longest = size.width > size.height ? size.width : size.height;
    // An empty frame would otherwise divide by zero; the scale is then left alone.
    if (longest > 0) sprite->setScale(side / longest);
}

// Read from the shared settings on each call, so nothing is cached here.
int getSrcType() { return client::ClientSettings::shared().channelType; }

}  // namespace NSGameHelper
