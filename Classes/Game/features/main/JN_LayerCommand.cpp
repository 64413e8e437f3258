/*
 * Keeps a row of function entrances and paints it in one or two passes, depending on whether a
 * modal window dims the scene. Loading the layout fills m_pSlots by member name, then
 * initFunctions has the registry put an entrance into each slot found. markCurrent later walks the
 * entrances inside those slots, and visit asks ModalDimming which part of the bar is due in the
 * current pass.
 */
#include "features/main/JN_LayerCommand.h"

#include <cstring>

#include "model/base/LayoutReading.h"
#include "cocoa/CCArray.h"
#include "ui/frame/MemberBinding.h"
#include "ui/frame/ModalDimming.h"
#include "kazmath/GL/matrix.h"
#include "shaders/ccSpriteQuadQueue.h"
#include "ui/nav/JN_FunctionEntranceWnd.h"
#include "ui/nav/JN_FunctionManager.h"

namespace {
constexpr const char* kCommandBarLayout = "ccbfiles/gui_main_command1.ccbi";
}

// Index i here and index i in m_pSlots are the same slot, so a new row also needs kSlotCount
// raised.
const JN_LayerCommand::Slot JN_LayerCommand::kSlots[kSlotCount] = {
    {"node_home", 301},     {"node_friend", 302},    {"node_formation", 306},
    {"node_activaty", 402}, {"node_adventure", 304}, {"node_absolved", 303},
};

JN_LayerCommand* JN_LayerCommand::create() { return createWithInit<JN_LayerCommand>(); }

JN_LayerCommand::~JN_LayerCommand()
{
    for (engine::CCNode*& slot : m_pSlots) releaseMember(slot);
}

bool JN_LayerCommand::init()
{
    if (!QD_LayerWindow::init()) return false;
    // A layout that fails to load leaves the slots null and init still succeeds, which is why the
    // slot loops test for null.
    if (engine::CCNode* root = loadResource(kCommandBarLayout)) addChild(root);
    initFunctions();
    onResetWnd();
    return true;
}

void JN_LayerCommand::initFunctions()
{
    JN_FunctionManager* registry = JN_FunctionManager::getInstance();
    for (int i = 0; i < kSlotCount; ++i)
        if (m_pSlots[i]) registry->bindEntry2Target(kSlots[i].functionType, m_pSlots[i]);
}

bool JN_LayerCommand::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    for (int i = 0; i < kSlotCount; ++i)
        if (bindMember(name, kSlots[i].member, node, m_pSlots[i])) return true;
    return false;
}

engine::CCNode* JN_LayerCommand::getSlot(const char* member) const
{
    for (int i = 0; i < kSlotCount; ++i)
        if (member && std::strcmp(member, kSlots[i].member) == 0) return m_pSlots[i];
    return nullptr;
}

void JN_LayerCommand::markCurrent(int functionType)
{
    m_nMarked = functionType;
    // An entrance bound again (the registry refreshes entrances) takes the
    // mark too: every slot's entrances are set each time.
    for (int i = 0; i < kSlotCount; ++i) {
        engine::CCArray* entrances = m_pSlots[i] ? m_pSlots[i]->getChildren() : nullptr;
        for (unsigned int j = 0; entrances && j < entrances->count(); ++j)
            if (auto* entrance = dynamic_cast<JN_FunctionEntranceWnd*>(entrances->objectAtIndex(j)))
                entrance->setChosen(functionType != 0 && kSlots[i].functionType == functionType);
    }
}

void JN_LayerCommand::onEnter()
{
    QD_LayerWindow::onEnter();
    ModalDimming::addStrip(this);
}

void JN_LayerCommand::onExit()
{
    // Undone in the reverse order of onEnter, so the bar is listed as a strip only between the two
    // base calls.
    ModalDimming::removeStrip(this);
    QD_LayerWindow::onExit();
}

void JN_LayerCommand::visit()
{
    const ModalDimming::Turn turn = ModalDimming::takeTurn(this);
    if (turn == ModalDimming::Turn::Own) {
        QD_LayerWindow::visit();
        return;
    }
    if (!isVisible() || !getChildren()) return;
    // The bar's own parts under the dimming; the tutorial's layers in the
    // bar's own turn.
    const bool tutorial = turn == ModalDimming::Turn::AlreadyDrawn;
    engine::ccSpriteQuadQueueFlushIfAny();
    engine::kmGLPushMatrix();
    transform();
    // The base visit is bypassed in this branch, so its transform and child sorting are done here
    // before the children are painted.
    sortAllChildren();
    engine::CCArray* children = getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* child = static_cast<engine::CCNode*>(children->objectAtIndex(i));
        // Each child falls on one side of kTutorialZOrder, so the dimmed pass and the later one
        // together paint it once.
        if ((child->getZOrder() >= kTutorialZOrder) != tutorial) continue;
        engine::ccSpriteQuadQueueFlushIfAny();
        child->visit();
    }
    engine::ccSpriteQuadQueueFlushIfAny();
    engine::kmGLPopMatrix();
}
