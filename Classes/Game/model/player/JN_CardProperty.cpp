/*
 * Turns one XML node into a card-star row and answers which frame name fits a rank or kind. The
 * row copies its texts out of the node, so the getters work on its own strings and return
 * references that last as long as the row.
 */
#include "model/player/JN_CardProperty.h"

#include <cstdlib>

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCString.h"
#include "model/base/NSGameHelper.h"

namespace {

std::string cardAttribute(QD_XmlNode* node, const char* name)
{
    // The null check comes first because a std::string cannot be built from a null pointer; the
    // empty result makes atoi give star 0.
    engine::CCString* value = node->queryAttributeByName(name);
    return value ? value->getCString() : std::string();
}

// Clamping comes before the narrowing cast, which would otherwise wrap 300 to 44 instead of giving
// 255.
std::uint8_t cardChannel(int value) { return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }

}  // namespace

JN_CardProperty* JN_CardProperty::create()
{
    auto* row = new JN_CardProperty();
    row->autorelease();
    return row;
}

bool JN_CardProperty::init(QD_XmlNode* node)
{
    if (!node) return false;
    star = std::atoi(cardAttribute(node, "star").c_str());
    cardFrame = cardAttribute(node, "cardFrame");
    // Starting from zeros is what makes channels the text does not supply read as black.
    int rgb[3] = {0, 0, 0};
    int count = 0;
    const std::string colour = cardAttribute(node, "headFrameColor");
    NSGameHelper::resolvIntValueFromString(colour.c_str(), rgb, count, 3);
    headFrameColor = engine::ccColor3B{cardChannel(rgb[0]), cardChannel(rgb[1]), cardChannel(rgb[2])};
    monsterHeadFrame = cardAttribute(node, "MonsterHeadFrame");
    itemHeadFrame = cardAttribute(node, "ItemHeadFrame");
    rankFrame1 = cardAttribute(node, "rankFrame1");
    rankFrame2 = cardAttribute(node, "rankFrame2");
    rankFrame3 = cardAttribute(node, "rankFrame3");
    return true;
}

const std::string& JN_CardProperty::getRankFrameByRank(int rank) const
{
    if (rank >= 10 && rank <= 19) return rankFrame2;
    if (rank == 20) return rankFrame3;
    return rankFrame1;
}

const std::string& JN_CardProperty::getHeadFrame(int kind) const
{
    return kind == 1 ? itemHeadFrame : monsterHeadFrame;
}
