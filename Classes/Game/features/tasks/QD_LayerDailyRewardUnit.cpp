/*
 * Builds one table row for a coming day: the layout is loaded, its named nodes are bound to
 * members, then the reward row and the index become icons, texts and a day label. Binding has to
 * come before filling, which is why init loads the layout first and calls onResetWnd last.
 */
#include "features/tasks/QD_LayerDailyRewardUnit.h"

#include <string>

#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/RewardTemplete.h"
#include "features/tasks/QD_LayerDailyReward.h"
#include "features/tasks/detail/TaskTexts.h"

QD_LayerDailyRewardUnit* QD_LayerDailyRewardUnit::create(RewardTemplete* row, int index)
{
    auto* unit = new QD_LayerDailyRewardUnit();
    if (!unit->init(row, index)) {
        unit->release();
        return nullptr;
    }
    unit->autorelease();
    return unit;
}

QD_LayerDailyRewardUnit::~QD_LayerDailyRewardUnit()
{
    if (m_pRow) m_pRow->release();
    for (engine::CCNode*& icon : unit2icon) releaseMember(icon);
    for (engine::CCLabelTTF*& desc : unit2desc) releaseMember(desc);
    releaseMember(unit2day);
}

bool QD_LayerDailyRewardUnit::init(RewardTemplete* row, int index)
{
    if (!QD_LayerWindow::init()) return false;
    // Retained before the layout is loaded, so the destructor's release is balanced even when
    // create drops a unit whose layout failed.
    if (row) row->retain();
    m_pRow = row;
    m_nIndex = index;
    engine::CCNode* root = loadResource(QD_LayerDailyReward::kRowLayout);
    if (!root) return false;
    addChild(root);
    onResetWnd();
    return true;
}

void QD_LayerDailyRewardUnit::onResetWnd()
{
    tasktext::fillDailySlots(m_pRow, unit2icon, unit2desc);
    // Index 0 is tomorrow, so a later row is day index + 2: index 1 gives "3日" and index 28, the
    // last of 29 rows, gives "30日".
    if (unit2day)
        unit2day->setString(m_nIndex == 0 ? "明日" : (std::to_string(m_nIndex + 2) + "日").c_str());
}

bool QD_LayerDailyRewardUnit::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                        engine::CCNode* node)
{
    if (target != this) return false;
    // The row's own names are tried first; a name none of them takes goes on to the base window.
    return bindNumbered(name, "unit2icon", node, unit2icon) || bindNumbered(name, "unit2desc", node, unit2desc) ||
           bindMember(name, "unit2day", node, unit2day) ||
           QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}
