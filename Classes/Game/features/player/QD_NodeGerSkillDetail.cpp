/*
 * Fills one skill row from a slot, a skill ID and a rank. create hands back a node in every case:
 * init reads the layout, whose labels are bound through the callback on the way, and then writes
 * to them; a missing layout, label or skill only leaves less filled in. The slot table supplies
 * titles, activation texts and thresholds, and activeFromRank reads the same table, so its answer
 * agrees with the colours shown.
 */
#include "features/player/QD_NodeGerSkillDetail.h"

#include <string>

#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/QD_SkillData.h"
#include "model/player/QD_SkillManager.h"

namespace {

struct SlotText {
    const char* title;
    const char* activation;
    int activeFrom;
};

// The index is the slot number, so the order matters. Text and threshold have to be changed
// together: "[一转] + 5激活" goes with 15, five above the 10 of "完成[一转]激活".
constexpr SlotText kSlots[QD_NodeGerSkillDetail::kSlotCount] = {
    {"普通攻击：", "", 0},
    {"必杀技能：", "", 0},
    {"入门技能：", "进化+2激活", 2},
    {"初级进化技：", "进化+5激活", 5},
    {"中级进化技：", "完成[一转]激活", 10},
    {"高级进化技：", "[一转] + 5激活", 15},
    {"超级进化技：", "完成[二转]激活", 20},
};

const engine::ccColor3B kInactive = {195, 200, 206};
const engine::ccColor3B kActiveSkillColour = {0, 250, 124};

}  // namespace

QD_NodeGerSkillDetail* QD_NodeGerSkillDetail::create(unsigned char slot, int skillID, unsigned char rank)
{
    auto* cell = new QD_NodeGerSkillDetail();
    // The result can be ignored because init returns true on each path.
    cell->init(slot, skillID, rank);
    cell->autorelease();
    return cell;
}

QD_NodeGerSkillDetail::~QD_NodeGerSkillDetail()
{
    releaseMember(m_pCellSize);
    releaseMember(m_pSkillName);
    releaseMember(m_pSkillDes);
    releaseMember(m_pSkillActivity);
}

int QD_NodeGerSkillDetail::activeFromRank(unsigned char slot)
{
    // 256 is one more than an unsigned char rank can hold, so no rank reaches it.
    return slot < kSlotCount ? kSlots[slot].activeFrom : 256;
}

bool QD_NodeGerSkillDetail::init(unsigned char slot, int skillID, unsigned char rank)
{
    // Binding happens during this call, so the label members can be used only after it.
    if (engine::CCNode* root = readLayout("ccbfiles/obj_skill_unit.ccbi", this)) addChild(root);
    QD_SkillData* skill = QD_SkillManager::getInstance()->getSkillDataByID(skillID);
    if (!skill || slot >= kSlotCount) return true;  // the layout's texts and colours stay

    const SlotText& text = kSlots[slot];
    // The threshold itself counts as active: in slot 3 rank 5 is green and rank 4 grey. A
    // threshold of 0 holds for any rank.
    const engine::ccColor3B colour = rank >= text.activeFrom ? kActiveSkillColour : kInactive;
    if (m_pSkillDes) {
        m_pSkillDes->setString(skill->getSkillDescription().c_str());
        m_pSkillDes->setColor(colour);
    }
    if (m_pSkillName) {
        // The joined string is a temporary that lives until the end of this statement, long enough
        // for setString to read it.
        m_pSkillName->setString((std::string(text.title) + skill->getSkillName()).c_str());
        m_pSkillName->setColor(colour);
    }
    if (m_pSkillActivity) {
        m_pSkillActivity->setString(text.activation);
        m_pSkillActivity->setColor(colour);
    }
    return true;
}

engine::CCSize QD_NodeGerSkillDetail::getUnitSize() const
{
    // Callers that lay out rows need this size, since init does not give the row itself a content
    // size.
    return m_pCellSize ? m_pCellSize->getContentSize() : engine::CCSize(0, 0);
}

engine::CallFuncOSelector QD_NodeGerSkillDetail::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*)
{
    return nullptr;
}

engine::ControlSelector QD_NodeGerSkillDetail::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}

bool QD_NodeGerSkillDetail::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                      engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "cellSize", node, m_pCellSize) || bindMember(name, "skillname", node, m_pSkillName) ||
           bindMember(name, "skilldes", node, m_pSkillDes) ||
           bindMember(name, "skillactivity", node, m_pSkillActivity);
}
