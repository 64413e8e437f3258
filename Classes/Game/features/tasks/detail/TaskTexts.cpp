/*
 * Turns tasks, reward rows and server replies into texts, pictures and toasts. Some functions fill
 * nodes the caller already has, rewardStrip and makeTable build new ones, and the two showOperate
 * functions read a reply and end in a toast. Wherever a reward is shown, its kind picks the item
 * or the general lookup, because the id alone does not tell which of the two it belongs to. The
 * code keeps no state of its own between calls.
 */
#include "features/tasks/detail/TaskTexts.h"

#include "Common/SerBuffer.h"
#include "cocoa/CCArray.h"
#include "model/base/QD_Message.h"
#include "ui/frame/JN_CcbAutoMemberWnd.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "features/player/JN_RewardView.h"
#include "model/player/QD_GerManager.h"
#include "model/player/RewardTempleteValue.h"
#include "model/player/RewardTemplete.h"
#include "ui/widgets/QD_NodeGer.h"
#include "ui/widgets/QD_NodeItem.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"
#include "model/tasks/JN_TaskCondition.h"
#include "model/tasks/JN_TaskData.h"
#include "model/tasks/JN_TaskReward.h"
#include "model/tasks/JN_TaskServerData.h"

namespace tasktext {

namespace {

constexpr float kRewardFontSize = 22.0f;
/// The space between two rewards of a strip, so their texts do not run together.
constexpr float kRewardGap = 24.0f;

// Makes one text of the strip. The label is handed to the icon helper without a sprite, only to be
// coloured; the helper's text is then replaced by name, plus sign and number.
engine::CCNode* rewardNode(const JN_TaskReward& reward)
{
    engine::CCNode* node = engine::CCNode::create();
    engine::CCLabelTTF* label = engine::CCLabelTTF::create("", "", kRewardFontSize);
    // The name's star colour comes with it; the text is set below.
    const auto typeId = static_cast<uint16_t>(reward.getTypeID());
    if (reward.getRewardType() == JN_TaskReward::kGeneral)
        NSGameHelper::setMonsterIconDetailByTid(typeId, 0, nullptr, label, nullptr);
    else
        NSGameHelper::setItemIconDetailByTid(typeId, 0, nullptr, label, nullptr);
    const std::string text = reward.getName() + "+" + std::to_string(reward.getValue());
    label->setString(text.c_str());
    label->setFontSize(kRewardFontSize);
    label->setAnchorPoint(engine::CCPoint(0, 0));
    node->addChild(label);
    // Measured only after the final text and font size are set, because rewardStrip places the
    // next reward by this width.
    node->setContentSize(label->getContentSize());
    return node;
}

}  // namespace

engine::CCNode* rewardStrip(const JN_TaskData& task)
{
    engine::CCNode* strip = engine::CCNode::create();
    strip->setAnchorPoint(engine::CCPoint(0, 0));
    engine::CCArray* rewards = task.getTaskRewardArray();
    float x = 0;
    for (unsigned int i = 0; i < rewards->count(); ++i) {
        engine::CCNode* text = rewardNode(*static_cast<JN_TaskReward*>(rewards->objectAtIndex(i)));
        text->setPosition(engine::CCPoint(x, 0));
        strip->addChild(text);
        // With texts 100 and 60 wide, the first stands at 0 and the second at 100 + 24 = 124.
        x += text->getContentSize().width + kRewardGap;
    }
    return strip;
}

void showRewardIcons(const JN_TaskData& task, engine::CCSprite* sprite)
{
    if (!sprite) return;
    engine::CCArray* rewards = task.getTaskRewardArray();
    for (unsigned int i = 0; i < rewards->count(); ++i) {
        auto* reward = static_cast<JN_TaskReward*>(rewards->objectAtIndex(i));
        const auto typeId = static_cast<uint16_t>(reward->getTypeID());
        if (reward->getRewardType() == JN_TaskReward::kGeneral)
            NSGameHelper::setMonsterIconDetailByTid(typeId, 0, sprite, nullptr, nullptr);
        else
            NSGameHelper::setItemIconDetailByTid(typeId, 0, sprite, nullptr, nullptr);
        sprite->setScale(1.0f);
    }
}

// The task must have a condition, since its target value is read directly. A value of 150000
// against a target of 200000 gives "15万/20万".
std::string progress(const JN_TaskServerData& record, const JN_TaskData& task)
{
    std::string done;
    std::string target;
    NSGameHelper::FormatNumber(done, record.getValue(), false, "");
    NSGameHelper::FormatNumber(target, task.getTaskCondition()->getValue(), false, "");
    return done + "/" + target;
}

void showFirstReward(const JN_TaskData& task, engine::CCSprite* icon, engine::CCLabelTTF* label)
{
    engine::CCArray* rewards = task.getTaskRewardArray();
    if (rewards->count() == 0) return;
    const auto* reward = static_cast<const JN_TaskReward*>(rewards->objectAtIndex(0));
    const auto id = static_cast<uint16_t>(reward->getTypeID());
    if (reward->getRewardType() == JN_TaskReward::kGeneral)
        NSGameHelper::setMonsterIconDetailByTid(id, 0, icon, label, nullptr);
    else
        NSGameHelper::setItemIconDetailByTid(id, 0, icon, label, nullptr);
    // Set after the helper, which was given the same label, so that this text is the one that
    // stays. The number comes first here, unlike in the strip: 500 of "金币" reads "500金币".
    if (label) label->setString((std::to_string(reward->getValue()) + reward->getName()).c_str());
}

std::string rewardLine(const std::string& name, long long number)
{
    // The closing space keeps the lines apart when showOperateRewards joins them into one text.
    return "获得" + name + "*" + std::to_string(number) + " ";
}

void showOperateRewards(SerBuffer* buf)
{
    std::string text;
    uint16_t count = 0;
    // Without a buffer the count stays 0, so the loop is skipped and no toast appears.
    if (buf) {
        buf->SkipUINT8();
        buf->ReadUINT16(&count);
    }
    for (uint16_t i = 0; i < count; ++i) {
        // Each value is created with one reference that belongs to this loop, and it is released
        // on every pass, also when reading failed.
        RewardTempleteValue* value = new RewardTempleteValue();
        const bool whole = JN_RewardView::readRewardTemplateValue(value, buf);
        if (whole) {
            std::string name;
            // A kind other than 1 or 2, or an item that is not found, leaves the name empty, but
            // the line with its number is still added.
            if (value->getType() == 1) {
                if (const ItemTemplete* item = ItemManager::getInstance()->getItemTempleteByID(value->getValueID()))
                    name = item->getName();
            } else if (value->getType() == 2) {
                name = QD_GerManager::getInstance()->getGerRealNameWithType(static_cast<short>(value->getValueID()));
            }
            text += rewardLine(name, value->getNumber());
        }
        value->release();
        // After an incomplete value the position of the next one is unknown, so reading stops. The
        // lines gathered before it are still shown.
        if (!whole) break;
    }
    // An accepted task pays nothing: no toast rather than an empty box.
    if (!text.empty()) QD_Message::sharedQD_Message()->showMessage(text.c_str());
}

void showOperateError(SerBuffer* buf)
{
    static const char* const kTexts[] = {"任务不存在", "等级不足", "参数错误", "状态操作不正确",
                                         "操作时发生不可预知的错误"};
    uint8_t code = 0;
    if (!buf || !buf->ReadUINT8(&code)) return;
    // The codes start at 1 and the array at 0: code 1 shows the first text and code 5 the last.
    // The range check must follow the array's length if texts are added.
    if (code >= 1 && code <= 5) QD_Message::sharedQD_Message()->showMessage(kTexts[code - 1]);
}

engine::CCSize rowSize(const char* layout)
{
    // A complete row is loaded just to measure one of its nodes, so the result is better kept than
    // asked for again per cell.
    JN_CcbAutoMemberWnd* row = JN_CcbAutoMemberWnd::create(layout);
    engine::CCNode* size = row ? (*row)["size"] : nullptr;
    return size ? size->getContentSize() : engine::CCSize(0, 0);
}

engine::extension::CCTableView* makeTable(engine::CCNode* container, engine::extension::CCTableViewDataSource* source)
{
    if (!container) return nullptr;
    // Must come before the table is created, because the view size is read from the container's
    // content size.
    NSGameHelper::adjustScrollNode(container);
    engine::extension::CCTableView* table = engine::extension::CCTableView::create(source, container->getContentSize());
    if (!table) return nullptr;
    // This reference is the caller's, in addition to the one the container holds on its child, and
    // the caller has to release it.
    table->retain();
    table->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    // Puts index 0 at the top of the list.
    table->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
    container->addChild(table);
    return table;
}

void fillDailySlots(RewardTemplete* row, engine::CCNode* const (&icons)[3], engine::CCLabelTTF* const (&descs)[3])
{
    // All slots are emptied and hidden first, so filling them again does not pile up widgets and
    // slots the new row leaves unused stay hidden. This also runs for a null row, which then shows
    // nothing.
    for (int k = 0; k < 3; ++k) {
        if (icons[k]) {
            icons[k]->removeAllChildrenWithCleanup(true);
            icons[k]->setVisible(false);
        }
        if (descs[k]) descs[k]->setVisible(false);
    }
    if (!row) return;
    engine::CCArray* values = row->getValueArray();
    // A value keeps the slot of its position, and a skipped one leaves a gap: kinds 1, 3, 2 fill
    // slots 0 and 2 while slot 1 stays hidden. Values past the third are ignored.
    for (unsigned int k = 0; k < 3 && k < values->count(); ++k) {
        auto* value = static_cast<RewardTempleteValue*>(values->objectAtIndex(k));
        std::string name;
        engine::CCNode* widget = nullptr;
        if (value->getType() == 1) {
            widget = QD_NodeItem::create(static_cast<unsigned short>(value->getValueID()));
            name = ItemManager::getInstance()->realNameByTypeID(value->getValueID());
        } else if (value->getType() == 2) {
            widget = QD_NodeGer::create(static_cast<unsigned short>(value->getValueID()), 0, 0);
            name = QD_GerManager::getInstance()->getGerRealNameWithType(static_cast<short>(value->getValueID()));
        } else {
            continue;
        }
        if (icons[k]) {
            if (widget) icons[k]->addChild(widget);
            icons[k]->setVisible(true);
        }
        if (descs[k]) {
            descs[k]->setString((name + ":" + std::to_string(value->getNumber())).c_str());
            descs[k]->setVisible(true);
        }
    }
}

}  // namespace tasktext
