/*
 * Draws a general's cell with its maximum HP and attack, and reports a tap on its button. create
 * stores the tutorial flag before init, because the names are bound while init reads the layout
 * and the flag decides there whether the base window sees them first. onResetWnd runs the base
 * refresh and then adds the two figures.
 */
#include "features/compose/JN_NodeMonsterSelect.h"

#include <cstdio>
#include <cstring>

#include "ui/tutorial/QD_TutorialManager.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/GerData.h"
#include "model/player/QD_GerManager.h"

JN_NodeMonsterSelect* JN_NodeMonsterSelect::create(uint64_t uid, uint16_t kind, bool tutorial)
{
    auto* cell = new JN_NodeMonsterSelect();
    cell->m_bTutorial = tutorial;
    if (!cell->init(uid, kind)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

JN_NodeMonsterSelect::~JN_NodeMonsterSelect()
{
    releaseMember(m_pAttack);
    releaseMember(m_pHp);
}

bool JN_NodeMonsterSelect::init(uint64_t uid, uint16_t kind) { return initCell(kLayout, uid, kind); }

void JN_NodeMonsterSelect::onResetWnd()
{
    JN_NodeSelect::onResetWnd();
    GerData* ger = QD_GerManager::getInstance()->getGerDataByUID(m_nUid);
    // With no general for the uid, both labels keep their former text.
    if (ger == nullptr) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(ger->getGerHpMax()));
    if (m_pHp) m_pHp->setString(text);
    std::snprintf(text, sizeof text, "%d", static_cast<int>(ger->getGerAttack()));
    if (m_pAttack) m_pAttack->setString(text);
}

bool JN_NodeMonsterSelect::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                     engine::CCNode* node)
{
    // JN_NodeSelect does not pass names on to QD_LayerWindow, so this call is the one way for the
    // base window to get at them, and it happens for tutorial cells alone.
    if (m_bTutorial && QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (JN_NodeSelect::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "text_attack", node, m_pAttack) || bindMember(name, "text_hp", node, m_pHp);
}

engine::CallFuncOSelector JN_NodeMonsterSelect::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*)
{
    return nullptr;
}

engine::ControlSelector JN_NodeMonsterSelect::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                            const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onButton1Clicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_NodeMonsterSelect::onButton1Clicked);
    return nullptr;
}

void JN_NodeMonsterSelect::onButton1Clicked(engine::CCObject*, unsigned int)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // This goes by the manager's state, not by m_bTutorial. It comes before report(), in which the
    // delegate may already start to close the window that holds this cell.
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    report();
}
