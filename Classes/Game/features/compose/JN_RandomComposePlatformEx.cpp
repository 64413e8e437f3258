/*
 * Runs the random table with an auto-pick button per kind, a rule line and a lucky look. A tap on
 * an auto-pick button goes through autoPick, which may switch the table's kind before handing over
 * to the base class's own auto-input. Server replies pass through the base handler first and then
 * put the button's wording back. resetRandom is where the visible state follows m_nKind: rule
 * text, the window's callback and the choice between the normal and the lucky node.
 */
#include "features/compose/JN_RandomComposePlatformEx.h"

#include <cstring>
#include <vector>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "ui/nav/JN_FunctionManager.h"
#include "features/compose/JN_ComposeInterface.h"
#include "features/compose/JN_LayerChooseMaterial.h"

// A failed init drops the reference that new gave, so nothing leaks. The interface stays null when
// no function manager exists, and resetRandom then leaves the lucky and normal nodes as they are.
JN_RandomComposePlatformEx* JN_RandomComposePlatformEx::create(int kind)
{
    auto* platform = new JN_RandomComposePlatformEx();
    if (!platform->init(0, kind)) {
        platform->release();
        return nullptr;
    }
    if (JN_FunctionManager::hasInstance())
        platform->m_pInterface =
            JN_FunctionManager::getInstance()->queryFunctionByType<JN_ComposeInterface>(JN_ComposeInterface::kType);
    // The lucky display needs the interface, found only now.
    platform->resetRandom();
    platform->autorelease();
    return platform;
}

JN_RandomComposePlatformEx::~JN_RandomComposePlatformEx()
{
    releaseMember(m_pLabelRule);
    releaseMember(m_pNodeNormalCompose);
    releaseMember(m_pNodeLuckyCompose);
}

// Switches the table to `kind` when needed, then fills it. A table of the same kind that is only
// partly filled is emptied too, while a complete one keeps its slots: with generals complete,
// another tap on the generals' button skips setType and changes the title to "换一批精灵".
void JN_RandomComposePlatformEx::autoPick(int kind, engine::CCObject* sender)
{
    auto* button = dynamic_cast<engine::extension::CCControlButton*>(sender);
    engine::extension::CCControlButton*& own = kind == kGeneral ? m_pGerAuto : m_pEquipAuto;
    engine::extension::CCControlButton* other = kind == kGeneral ? m_pEquipAuto : m_pGerAuto;
    // `own` is a reference, so this stores the button in the member on its first tap. Until a
    // button has been tapped once its pointer is null, and its title is left alone.
    if (own == nullptr) own = button;
    if (m_nKind != kind || !getIsInputComplate()) setType(kind);
    m_nKind = static_cast<uint16_t>(kind);
    if (getIsInputComplate() && own)
        NSGameHelper::setControlButtonTitleAllState(own, kind == kGeneral ? "换一批精灵" : "换一批装备");
    if (other) NSGameHelper::setControlButtonTitleAllState(other, kind == kGeneral ? "自动放入装备" : "自动放入精灵");
    onAutoInputClicked(sender);
}

void JN_RandomComposePlatformEx::onEquipAutopickClicked(engine::CCObject* sender, unsigned int)
{
    if (m_bBusy) return;
    autoPick(kEquipment, sender);
}

void JN_RandomComposePlatformEx::onGerAutopickClicked(engine::CCObject* sender, unsigned int)
{
    if (m_bBusy) return;
    autoPick(kGeneral, sender);
}

void JN_RandomComposePlatformEx::sc_combine_ger(SerBuffer* buffer)
{
    JN_RandomComposePlatform::sc_combine_ger(buffer);
    // After the base has handled the reply, the title goes back from "another batch" to the
    // auto-fill wording.
    if (m_pGerAuto) NSGameHelper::setControlButtonTitleAllState(m_pGerAuto, "自动放入精灵");
}

void JN_RandomComposePlatformEx::sc_combine_equip(SerBuffer* buffer)
{
    JN_RandomComposePlatform::sc_combine_equip(buffer);
    if (m_pEquipAuto) NSGameHelper::setControlButtonTitleAllState(m_pEquipAuto, "自动放入装备");
}

void JN_RandomComposePlatformEx::goSelectItemRandom(int slot)
{
    if (slot < 0 || slot >= kSlots) return;
    if (JN_LayerChooseMaterial::listCandidates(kGeneral).empty() &&
        JN_LayerChooseMaterial::listCandidates(kEquipment).empty()) {
        QD_Message::sharedQD_Message()->showMessage("已经没有可放入的材料了");
        return;
    }
    // The first material may be of either kind, so the two-tab chooser opens, starting on
    // generals. The tapped slot is noted in m_nSelected before the chooser appears. Once something
    // is in, the base picker takes over.
    if (getInputedCount() == 0) {
        m_nSelected = static_cast<uint16_t>(slot);
        if (JN_LayerChooseMaterial* chooser = JN_LayerChooseMaterial::create(kGeneral)) pushLayer(chooser, false);
        return;
    }
    JN_RandomComposePlatform::goSelectItemRandom(slot);
}

void JN_RandomComposePlatformEx::resetRandom()
{
    JN_RandomComposePlatform::resetRandom();
    // The page says what it composes: the generals' table and the
    // equipment's look alike otherwise.
    if (m_pLabelRule)
        m_pLabelRule->setString(m_nKind == kEquipment ? "五件同星装备随机合成一件高一星的装备"
                                                      : "五只同星精灵随机合成一只高一星的精灵");
    // The callback runs before the interface check, so the window's tabs follow the kind even when
    // the lucky state cannot be worked out.
    if (m_kindShown) m_kindShown(m_nKind);
    if (m_pInterface == nullptr) return;
    const int star = getInputItemStar();
    bool lucky = false;
    if (m_nKind == kEquipment)
        lucky = m_pInterface->isLuckyItemStar(star);
    else if (m_nKind == kGeneral)
        lucky = m_pInterface->isLuckyGerStar(star);
    // Both nodes are set from one flag, so they are never switched on together here. A kind that
    // is neither generals nor equipment counts as not lucky.
    if (m_pNodeLuckyCompose) m_pNodeLuckyCompose->setVisible(lucky);
    if (m_pNodeNormalCompose) m_pNodeNormalCompose->setVisible(!lucky);
}

bool JN_RandomComposePlatformEx::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                           engine::CCNode* node)
{
    if (JN_RandomComposePlatform::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    return bindMember(name, "m_pLabelRule", node, m_pLabelRule) ||
           bindMember(name, "m_pNodeNormalCompose", node, m_pNodeNormalCompose) ||
           bindMember(name, "m_pNodeLuckyCompose", node, m_pNodeLuckyCompose);
}

engine::ControlSelector JN_RandomComposePlatformEx::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                                  const char* name)
{
    if (engine::ControlSelector selector = JN_RandomComposePlatform::onResolveCCBCCControlSelector(target, name))
        return selector;
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onEquipAutopickClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_RandomComposePlatformEx::onEquipAutopickClicked);
    if (std::strcmp(name, "onGerAutopickClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_RandomComposePlatformEx::onGerAutopickClicked);
    return nullptr;
}
