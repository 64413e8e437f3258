/*
 * Fills one rank row in a single pass: create() runs init(), which loads the layout for the index,
 * writes the labels from the unit at that index and passes two rewards to showReward(). The layout
 * has to load first, because loading it is what sets the member pointers through
 * onAssignCCBMemberVariable(). The row registers for no messages, so it shows the store as it was
 * when the row was made.
 */
#include "features/activities/QD_NodeLevelMatch.h"

#include <cstdint>
#include <cstdio>

#include "Common/QD_DescriptionCommonTable.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"
#include "model/player/RewardTempleteValue.h"
#include "sprite_nodes/CCSprite.h"
#include "model/activities/QD_LevelMatchManager.h"
#include "model/activities/QD_LevelMatchUnit.h"
#include "ui/widgets/NodeText.h"

namespace {

/// The "quality.xml" colour of `star` on the frame, and the frame's colour
/// on the name; nothing without the row.
void qualityColour(engine::CCSprite* frame, engine::CCLabelTTF* name, int star)
{
    // Without a frame the name keeps its colour too, since that colour is read back from the
    // frame.
    if (!frame) return;
    NSGameHelper::setQualityColor(frame, star);
    // Has to follow setQualityColor(), which leaves on the frame the colour copied here.
    if (name) name->setColor(frame->getColor());
}

}  // namespace

QD_NodeLevelMatch* QD_NodeLevelMatch::create(int index)
{
    auto* row = new QD_NodeLevelMatch();
    if (!row->init(index)) {
        // Nothing else refers to the row yet, so it is deleted outright; autorelease() waits for
        // success so that the pool never holds a deleted row.
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

QD_NodeLevelMatch::~QD_NodeLevelMatch()
{
    // Pairs with the bindMember() list in onAssignCCBMemberVariable(): a member added there needs
    // its line here as well.
    releaseMember(m_pNodeSize);
    releaseMember(m_pNodeReward1);
    releaseMember(m_pNodeReward2);
    releaseMember(itemname1);
    releaseMember(itemname2);
    releaseMember(rolename);
    releaseMember(mark);
    releaseMember(ranknum);
    releaseMember(reward_frame1);
    releaseMember(itemIcon1);
    releaseMember(reward_frame2);
    releaseMember(itemIcon2);
}

std::string QD_NodeLevelMatch::layoutFor(int index)
{
    char path[64];
    // The "0" is literal, so the number has to stay a single digit: index 0 gives "01", index 3
    // gives "04", and both 7 and -1 fall back to "04".
    std::snprintf(path, sizeof path, "ccbfiles/obj_lvmatch_unit0%d.ccbi", index >= 0 && index <= 3 ? index + 1 : 4);
    return path;
}

unsigned long long QD_NodeLevelMatch::percentOf(uint64_t exp, uint64_t lower, uint64_t upper)
{
    // Together with the next test this leaves lower < exp < upper, so neither subtraction can wrap
    // and the divisor is never 0.
    if (upper <= lower || exp <= lower) return 0;
    if (exp >= upper) return 100;
    const uint64_t done = exp - lower;
    const uint64_t range = upper - lower;
    // The exact path, as long as done * 100 fits in 64 bits. With exp 150 and bounds 100 and 300
    // it gives 50 * 100 / 200 = 25. The division truncates, so exp 299 gives 99 and 100 is kept
    // for a finished level.
    if (done <= UINT64_MAX / 100) return done * 100 / range;
    // Bounds this far apart only come from a broken table: an estimate will do.
    return static_cast<unsigned long long>(static_cast<long double>(done) * 100 / static_cast<long double>(range));
}

const char* QD_NodeLevelMatch::qualityFrameFor(int itemType)
{
    // The tests run upwards, so each one relies on those before it: types up to 3 take the first
    // picture, 4 to 17 the second, and 18 and above the plain one.
    if (itemType <= 3) return "pic_bkg_item_quality_1.png";
    if (itemType <= 17) return "pic_bkg_item_quality_3.png";
    return "pic_bkg_item_quality.png";
}

engine::CCSize QD_NodeLevelMatch::getUnitSize() const
{
    // The fixed size stands in when the layout bound no "m_pNodeSize", so a list can still space
    // its rows.
    return m_pNodeSize ? m_pNodeSize->getContentSize() : engine::CCSize(576, 110);
}

bool QD_NodeLevelMatch::init(int index)
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(layoutFor(index).c_str());
    if (!root) return false;
    addChild(root);
    engine::CCArray* units = QD_LevelMatchManager::getInstance()->getArray();
    // An index of -1 or past the end still succeeds: the row keeps what its layout shows and can
    // be measured with getUnitSize().
    if (index < 0 || static_cast<unsigned int>(index) >= units->count()) return true;
    auto* unit = static_cast<QD_LevelMatchUnit*>(units->objectAtIndex(static_cast<unsigned int>(index)));

    char text[160];
    std::snprintf(text, sizeof text, "%d", index + 1);
    nodetext::setText(ranknum, text);
    if (!unit->getRoleName().empty()) {
        nodetext::setText(rolename, unit->getRoleName().c_str());
        QD_RoleData* role = QD_RoleData::getInstance();
        const uint64_t exp = unit->getRoleExp();
        // getLevelByExp() is given a signed value, so the unsigned experience is capped at
        // INT64_MAX first; a plain cast could turn it negative.
        const int level = role->getLevelByExp(exp > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(exp));
        // The bounds are those of the level being worked through: for level 5 the upper one is
        // getExpByLevel(5) and the lower one getExpByLevel(4).
        const uint64_t upper = role->getExpByLevel(level);
        const uint64_t lower = role->getExpByLevel(level - 1);
        if (upper == lower)
            std::snprintf(text, sizeof text, "等级：%d (0%%)", level);
        else
            std::snprintf(text, sizeof text, "等级：%d (%llu%%)", level, percentOf(exp, lower, upper));
        nodetext::setText(mark, text);
    } else {
        nodetext::setText(rolename, "???");
        nodetext::setText(mark, "等级:???");
    }
    for (int k = 0; k < 2; ++k) showReward(k, unit->getRewardByIndex(static_cast<unsigned char>(k)));
    return true;
}

// Only a null reward or a count of 0 hides the slot. Type 1 is looked up among the items and type
// 2 among the generals; for other types, or an ID without a template, the widgets stay as the
// layout made them.
void QD_NodeLevelMatch::showReward(int k, RewardTempleteValue* reward)
{
    engine::CCLabelTTF* name = getItemName(k);
    engine::CCSprite* icon = getItemIcon(k);
    engine::CCSprite* frame = getRewardFrame(k);
    if (!reward || reward->getNumber() == 0) {
        nodetext::show(name, false);
        nodetext::show(icon, false);
        nodetext::show(frame, false);
        return;
    }
    char text[160];
    if (reward->getType() == 1) {
        const ItemTemplete* item = ItemManager::getInstance()->getItemTempleteByID(reward->getValueID());
        if (!item) return;
        if (icon) NSGameHelper::setSpriteFrame(icon, item->getIcon().c_str());
        NSGameHelper::setSpriteFrameWithFrameCache(frame, qualityFrameFor(item->getItemType()));
        qualityColour(frame, name, item->getItemStar());
        std::snprintf(text, sizeof text, "%s*%u", item->getName().c_str(), static_cast<unsigned>(reward->getNumber()));
        nodetext::setText(name, text);
    } else if (reward->getType() == 2) {
        const GerTemplete* general = QD_GerManager::getInstance()->getGerTempleteByID(reward->getValueID());
        if (!general) return;
        if (icon) NSGameHelper::setSpriteFrame(icon, general->getGerFace());
        std::snprintf(text, sizeof text, "%s*%u", general->getGerName(), static_cast<unsigned>(reward->getNumber()));
        nodetext::setText(name, text);
        // A general keeps the frame picture of the layout and changes only its colour, whereas an
        // item also picks a picture by its type.
        qualityColour(frame, name, general->getGerStar());
    }
}

bool QD_NodeLevelMatch::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    // The chain stops at the first binding that reports true; a name that none of them takes goes
    // on to the base window.
    return bindMember(name, "m_pNodeSize", node, m_pNodeSize) ||
           bindMember(name, "m_pNodeReward1", node, m_pNodeReward1) ||
           bindMember(name, "m_pNodeReward2", node, m_pNodeReward2) ||
           bindMember(name, "itemname1", node, itemname1) || bindMember(name, "itemname2", node, itemname2) ||
           bindMember(name, "rolename", node, rolename) || bindMember(name, "mark", node, mark) ||
           bindMember(name, "ranknum", node, ranknum) || bindMember(name, "reward_frame1", node, reward_frame1) ||
           bindMember(name, "itemIcon1", node, itemIcon1) || bindMember(name, "reward_frame2", node, reward_frame2) ||
           bindMember(name, "itemIcon2", node, itemIcon2) ||
           QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}
