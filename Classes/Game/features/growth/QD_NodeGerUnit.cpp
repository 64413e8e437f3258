/*
 * Builds one row of a general list from a layout and a uid, then lets a mode number decide which
 * button group shows and what a tap means. The layout's nodes are bound to members while it loads,
 * so init can fill labels, stars and icon straight afterwards and end with the button groups
 * hidden. setUnitType has to follow init to bring one group back. The tap handlers store no
 * pointer to their list: they climb the parent chain at each tap and pass on the row's uid. In the
 * sale and food modes the visible mark is the row's own record of being chosen.
 */
#include "features/growth/QD_NodeGerUnit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "CCDirector.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "actions/CCCallFunc.h"
#include "ui/widgets/NodeText.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "cocoa/CCArray.h"
#include "features/growth/QD_LayerGerEnhance.h"
#include "features/growth/QD_LayerGerSell.h"
#include "features/growth/QD_LayerGerUpdate.h"
#include "features/growth/QD_NodeUpdateGerList.h"
#include "model/player/QD_GerManager.h"
#include "features/player/QD_LayerGerDetail.h"
#include "ui/widgets/QD_NodeGer.h"
#include "features/growth/QD_NodeGerList.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace {

// A label the layout did not bind is skipped. The 32 bytes hold any 32-bit int, which needs at
// most 11 characters and the terminator.
void setGerUnitNumber(engine::CCLabelTTF* label, int value)
{
    if (!label) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    label->setString(text);
}

// Completes the current tutorial step, but only while a tutorial is open, so taps outside a
// tutorial have no effect on it.
void completeGerOpenStep()
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
}

}  // namespace

// The flag is stored after init has run, so init cannot depend on it. If init fails, release drops
// the sole reference and destroys the row. A returned row is autoreleased, so the caller must add
// it to a parent or retain it.
QD_NodeGerUnit* QD_NodeGerUnit::create(unsigned long long uid, bool inLineUp, bool flag)
{
    auto* row = new QD_NodeGerUnit();
    if (!row->init(uid, inLineUp)) {
        row->release();
        return nullptr;
    }
    row->m_bFlag = flag;
    row->autorelease();
    return row;
}

// The stars are walked by reference so that releaseMember gets the array slot itself and not a
// copy of the pointer.
QD_NodeGerUnit::~QD_NodeGerUnit()
{
    releaseMember(level_name);
    releaseMember(sprite_back);
    releaseMember(node_icon);
    releaseMember(text_attack);
    releaseMember(text_hp);
    releaseMember(sprite_country);
    releaseMember(sprite_inbattle);
    for (engine::CCSprite*& star : m_pStars) releaseMember(star);
    releaseMember(onSoldSelect);
    releaseMember(onSoldSelect2);
    releaseMember(m_pIcon);
    releaseMember(m_pHeadButton);
    releaseMember(m_pSize);
    releaseMember(m_pNodeNomal);
    releaseMember(m_pNodeChange);
    releaseMember(m_pNodeSale);
    releaseMember(m_pNodeChoose);
    releaseMember(m_pNodeChooseNone);
}

// Fails only when the base init fails. With a missing layout or an unknown uid the row is still
// created, and the parts that lack a node or data are left unfilled.
bool QD_NodeGerUnit::init(unsigned long long uid, bool inLineUp)
{
    if (!QD_LayerWindow::init()) return false;
    m_nUID = uid;
    m_bInLineUp = inLineUp;
    if (engine::CCNode* root = loadResource(kLayout)) addChild(root);
    // The probe leaves before any general is looked up. It also skips the hiding at the end, so
    // its groups stay as the layout has them.
    if (uid == kProbeUID) return true;

    // Has to come after the layout is loaded, because it also enables the head button bound there.
    // setUnitType may turn it off again.
    setIsHeadCanClick(true);
    QD_GerManager* gers = QD_GerManager::getInstance();
    m_pIcon = QD_NodeGer::create(uid);
    if (m_pIcon && node_icon && node_icon->getParent()) {
        m_pIcon->retain();
        // The icon takes the position and z-order of the placeholder node and becomes its sibling,
        // so the layout decides where it appears.
        m_pIcon->setPosition(node_icon->getPosition());
        node_icon->getParent()->addChild(m_pIcon, node_icon->getZOrder());
    }
    nodetext::show(sprite_inbattle, inLineUp);

    // An unknown uid gives a null general and therefore a null template. Each later use checks the
    // one it needs, so a general without a template still shows attack and HP.
    GerData* ger = gers->getGerDataByUID(uid);
    GerTemplete* templ = ger ? gers->getGerTempleteByID(ger->getGerTypeID()) : nullptr;
    if (level_name) {
        level_name->setString(gers->getGerRealName(static_cast<long long>(uid)).c_str());
        if (templ) NSGameHelper::setQualityColor(level_name, templ->getGerStar());
    }
    if (ger) {
        setGerUnitNumber(text_attack, static_cast<int>(ger->getGerAttack()));
        setGerUnitNumber(text_hp, static_cast<int>(ger->getGerHpMax()));
    }
    // Star k shows when k + 1 <= star: with 3 stars, indexes 0 to 2 show and 3 to 6 are hidden.
    // Without a template the count is 0 and the whole line is hidden.
    const int star = templ ? templ->getGerStar() : 0;
    for (int k = 0; k < kStars; ++k) nodetext::show(m_pStars[k], k + 1 <= star);

    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    // The sheet must be in the cache before spriteFrameByName can find the kingdom icon.
    frames->addSpriteFramesWithFile("pic_1.plist");
    if (sprite_country && templ) {
        std::string name = "ico_camp_0.png";
        // Index 9 is the digit in the name. Kingdom 1 gives character 48, '0', and kingdom 2 gives
        // '1', so one digit covers kingdoms 1 to 10. When no such frame is found, the layout's own
        // picture stays.
        name[9] = static_cast<char>(47 + templ->getGerKingdom());
        if (engine::CCSpriteFrame* frame = frames->spriteFrameByName(name.c_str()))
            sprite_country->setDisplayFrame(frame);
    }

    nodetext::show(onSoldSelect, false);
    nodetext::show(m_pNodeNomal, false);
    nodetext::show(m_pNodeChange, false);
    nodetext::show(m_pNodeSale, false);
    nodetext::show(m_pNodeChoose, false);
    nodetext::show(m_pNodeChooseNone, false);
    nodetext::show(onSoldSelect2, false);
    if (m_pIcon) m_pIcon->setMenuTouch(false);
    return true;
}

// Hides all five groups before showing one, so a row can be switched from one mode to another
// without leaving the old buttons behind.
void QD_NodeGerUnit::setUnitType(int type)
{
    m_nUnitType = type;
    nodetext::show(m_pNodeNomal, false);
    nodetext::show(m_pNodeChange, false);
    nodetext::show(m_pNodeSale, false);
    nodetext::show(m_pNodeChoose, false);
    nodetext::show(m_pNodeChooseNone, false);
    switch (type) {
    case 0: nodetext::show(m_pNodeNomal, true); break;
    case 1:
    // A general already in the line-up gets no change button, so its row shows no group in these
    // modes.
    case 7: nodetext::show(m_pNodeChange, !m_bInLineUp); break;
    case 2:
    case 3:
    case 4:
        // Modes 2 to 4 share one group, and onChooseNoneClick tells them apart by m_nUnitType. The
        // head stays disabled afterwards until setIsHeadCanClick(true) is called.
        nodetext::show(m_pNodeChooseNone, true);
        setIsHeadCanClick(false);
        break;
    case 5: nodetext::show(m_pNodeChoose, true); break;
    case 6: nodetext::show(m_pNodeSale, true); break;
    default: break;
    }
    // Runs after the switch so that it overrides mode 0: an experience card never keeps the normal
    // buttons. The groups of the other modes are not affected.
    GerData* ger = QD_GerManager::getInstance()->getGerDataByUID(m_nUID);
    if (ger && NSGameHelper::checkIsExperienceCard(static_cast<int>(ger->getGerTypeID())))
        nodetext::show(m_pNodeNomal, false);
}

// The flag is kept as well as the button state because onGerClick tests the flag, which also works
// when the layout has no head button.
void QD_NodeGerUnit::setIsHeadCanClick(bool clickable)
{
    m_bHeadCanClick = clickable;
    if (m_pHeadButton) m_pHeadButton->setEnabled(clickable);
}

// Mode 6 uses onSoldSelect and every other mode onSoldSelect2. onSoldClick and onChooseClick read
// these marks to learn whether the row is chosen, so flipping one changes what the next tap does.
// An unbound mark gives false.
bool QD_NodeGerUnit::changeSel()
{
    engine::CCSprite* mark = m_nUnitType == 6 ? onSoldSelect : onSoldSelect2;
    if (!mark) return false;
    mark->setVisible(!mark->isVisible());
    return mark->isVisible();
}

engine::CCSize QD_NodeGerUnit::getCellSize() const
{
    return m_pSize ? m_pSize->getContentSize() : engine::CCSize(0, 0);
}

// Starts at the parent, so the row itself is never tested, and dynamic_cast accepts subclasses of
// T too. A row that is not attached to a parent gets null.
template <typename T>
T* QD_NodeGerUnit::enclosing() const
{
    for (engine::CCNode* node = getParent(); node; node = node->getParent())
        if (T* found = dynamic_cast<T*>(node)) return found;
    return nullptr;
}

// The detail window is added to the running scene and not to the list, so it is no part of the
// list's node tree.
void QD_NodeGerUnit::onGerClick(engine::CCObject*)
{
    if (!m_bHeadCanClick) return;
    engine::CCScene* running = engine::CCDirector::sharedDirector()->getRunningScene();
    if (!running) return;
    if (QD_LayerGerDetail* detail = QD_LayerGerDetail::createWithGerID(static_cast<long long>(m_nUID)))
        running->addChild(detail, 4);
}

void QD_NodeGerUnit::onChangeClick(engine::CCObject*)
{
    // The tutorial step is completed first, whether or not an enclosing list is found.
    completeGerOpenStep();
    if (QD_NodeGerList* list = enclosing<QD_NodeGerList>()) list->cs_ger_standup(m_nUID);
}

void QD_NodeGerUnit::onEnhanceClick(engine::CCObject*)
{
    QD_NodeGerList* list = enclosing<QD_NodeGerList>();
    // The list is checked before the window is created, so no window is built when there is
    // nothing to push it.
    if (!list) return;
    if (QD_LayerGerEnhance* window = QD_LayerGerEnhance::create(1, m_nUID)) list->pushLayer(window, true);
}

void QD_NodeGerUnit::onUpdateClick(engine::CCObject*)
{
    QD_NodeGerList* list = enclosing<QD_NodeGerList>();
    if (!list) return;
    if (QD_LayerGerUpdate* window = QD_LayerGerUpdate::create(m_nUID)) list->pushLayer(window, true);
}

// The mode selects both the window type expected below the list and the setter called on it: 4
// sets the cost general, 3 the general itself, 2 loads the general for levelling. If the window
// below is of another type the pick is dropped, but the list still closes.
void QD_NodeGerUnit::onChooseNoneClick(engine::CCObject*)
{
    QD_NodeGerList* list = enclosing<QD_NodeGerList>();
    if (!list) return;
    // The pick goes to the growth window the list was pushed from.
    QD_LayerWindow* below = list->getLogicParent();
    if (m_nUnitType == 4) {
        if (auto* rankUp = dynamic_cast<QD_LayerGerEnhance*>(below)) rankUp->resetCostGerID(m_nUID);
    } else if (m_nUnitType == 3) {
        if (auto* rankUp = dynamic_cast<QD_LayerGerEnhance*>(below)) rankUp->resetGerID(m_nUID);
    } else if (m_nUnitType == 2) {
        if (auto* levelUp = dynamic_cast<QD_LayerGerUpdate*>(below)) levelUp->readLoadGer(m_nUID);
    }
    // The pop goes through an action so that it runs after this tap handler has returned, and not
    // while the row's own menu callback is still on the stack.
    runAction(engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&QD_NodeGerUnit::popEnclosingList)));
}

void QD_NodeGerUnit::popEnclosingList()
{
    // The list is looked up afresh because the action runs later than the tap, when the parent
    // chain may have changed.
    if (QD_NodeGerList* list = enclosing<QD_NodeGerList>()) list->popLayer(false);
}

void QD_NodeGerUnit::onSoldClick(engine::CCObject*)
{
    // Read before changeSel flips the mark: a visible mark means the general is already in the
    // sale, so this tap takes it out.
    const bool chosen = onSoldSelect && onSoldSelect->isVisible();
    if (QD_LayerGerSell* sale = enclosing<QD_LayerGerSell>()) {
        if (chosen)
            sale->removeFromSell(static_cast<long long>(m_nUID));
        else
            sale->addToSell(static_cast<long long>(m_nUID));
    }
    changeSel();
}

// The chosen array belongs to the enclosing list and is shared by its rows. Mark and array must
// agree, so the paths that refuse a tap return before changeSel.
void QD_NodeGerUnit::onChooseClick(engine::CCObject*)
{
    QD_NodeUpdateGerList* list = enclosing<QD_NodeUpdateGerList>();
    engine::CCArray* chosen = list ? list->getSoldList() : nullptr;
    if (!chosen) return;
    GerData* ger = QD_GerManager::getInstance()->getGerDataByUID(m_nUID);
    if (onSoldSelect2 && onSoldSelect2->isVisible()) {
        // Walks from the end, so a removal shifts only entries already visited. With 3 entries i
        // takes 2, 1, 0, and the unsigned counter stops the loop without being used after it
        // wraps.
        for (unsigned int i = chosen->count(); i-- > 0;)
            if (static_cast<GerData*>(chosen->objectAtIndex(i))->getGerID() == m_nUID) chosen->removeObjectAtIndex(i);
    } else if (chosen->count() >= kMaxFood) {
        // The limit is tested only for unmarked rows, so with 8 chosen a ninth is refused while a
        // chosen one can still be taken out.
        QD_Message::sharedQD_Message()->showMessage("只能选择8个精灵");
        return;
    } else if (ger) {
        chosen->addObject(ger);
    } else {
        return;
    }
    changeSel();
}

bool QD_NodeGerUnit::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // Rows of line-up generals take no tutorial anchors.
    if (!m_bInLineUp && QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    // Names meant for another target are left alone. False tells the layout reader that nothing
    // here took the node.
    if (target != this || !name) return false;
    if (bindMember(name, "level_name", node, level_name) || bindMember(name, "sprite_back", node, sprite_back) ||
        bindMember(name, "node_icon", node, node_icon) || bindMember(name, "text_attack", node, text_attack) ||
        bindMember(name, "text_hp", node, text_hp) || bindMember(name, "sprite_country", node, sprite_country) ||
        bindMember(name, "sprite_inbattle", node, sprite_inbattle) ||
        bindMember(name, "onSoldSelect", node, onSoldSelect) ||
        bindMember(name, "onSoldSelect2", node, onSoldSelect2) || bindMember(name, "size", node, m_pSize) ||
        bindMember(name, "m_pHeadButton", node, m_pHeadButton) ||
        bindMember(name, "m_pNodeNomal", node, m_pNodeNomal) ||
        bindMember(name, "m_pNodeChange", node, m_pNodeChange) ||
        bindMember(name, "m_pNodeSale", node, m_pNodeSale) ||
        bindMember(name, "m_pNodeChoose", node, m_pNodeChoose) ||
        bindMember(name, "m_pNodeChooseNone", node, m_pNodeChooseNone))
        return true;
    char starName[16];
    // The layout counts stars from 1 and the array from 0, so "star3" is bound to m_pStars[2].
    for (int k = 0; k < kStars; ++k) {
        std::snprintf(starName, sizeof starName, "star%d", k + 1);
        if (bindMember(name, starName, node, m_pStars[k])) return true;
    }
    return false;
}

// The target check matters because the handlers are cast to the base selector type and may only be
// called on a QD_NodeGerUnit.
engine::CallFuncOSelector QD_NodeGerUnit::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    struct Entry {
        const char* name;
        engine::CallFuncOSelector selector;
    };
    // Maps the callback names in the layout to handlers. A new button needs an entry here, or its
    // name resolves to null.
    static const Entry entries[] = {
        {"onGerClick", static_cast<engine::CallFuncOSelector>(&QD_NodeGerUnit::onGerClick)},
        {"onSoldClick", static_cast<engine::CallFuncOSelector>(&QD_NodeGerUnit::onSoldClick)},
        {"onChangeClick", static_cast<engine::CallFuncOSelector>(&QD_NodeGerUnit::onChangeClick)},
        {"onEnhanceClick", static_cast<engine::CallFuncOSelector>(&QD_NodeGerUnit::onEnhanceClick)},
        {"onUpdateClick", static_cast<engine::CallFuncOSelector>(&QD_NodeGerUnit::onUpdateClick)},
        {"onChooseClick", static_cast<engine::CallFuncOSelector>(&QD_NodeGerUnit::onChooseClick)},
        {"onChooseNoneClick", static_cast<engine::CallFuncOSelector>(&QD_NodeGerUnit::onChooseNoneClick)},
    };
    for (const Entry& e : entries)
        if (std::strcmp(name, e.name) == 0) return e.selector;
    return nullptr;
}

// The resolver interface asks for this, but the row handles its taps through menu items alone.
engine::ControlSelector QD_NodeGerUnit::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
