/*
 * Fills a small cell with an item's picture, frame and name, and lets derived cells swap the
 * layout or the filling. Creation goes through init to initWithLayout, which loads the layout,
 * stores id and count and calls the virtual onResetWnd. Loading the layout hands its named nodes
 * to onAssignCCBMemberVariable, so the members are bound before the first fill.
 */
#include "ui/widgets/JN_NodeItemBook.h"

#include <string>

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBLiveNodes.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"

JN_NodeItemBook* JN_NodeItemBook::create(unsigned short itemId, unsigned int count)
{
    auto* cell = new JN_NodeItemBook();
    if (!cell->init(itemId, count)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

JN_NodeItemBook::~JN_NodeItemBook()
{
    releaseMember(m_pItemIcon);
    releaseMember(m_pItemFrame);
    releaseMember(m_pItemName);
}

bool JN_NodeItemBook::init(unsigned short itemId, unsigned int count)
{
    return initWithLayout(kLayout, itemId, count);
}

bool JN_NodeItemBook::initWithLayout(const char* layout, unsigned short itemId, unsigned int count)
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(layout);
    if (!root) return false;
    addChild(root);
    m_nTemplateID = itemId;
    m_nCount = count;
    // Virtual: a derived cell's own onResetWnd runs here, so id and count must be stored first.
    onResetWnd();
    return true;
}

void JN_NodeItemBook::onResetWnd()
{
    NSGameHelper::setItemIconDetailByTid(m_nTemplateID, 0, m_pItemIcon, m_pItemName, m_pItemFrame);
    // The count goes on after the name is written, since appendCount extends whatever text the
    // label holds.
    appendCount();
}

void JN_NodeItemBook::appendCount()
{
    if (m_nCount == 0 || !m_pItemName) return;
    const char* name = m_pItemName->getString();
    if (!name || !*name) return;
    // "Potion" with count 3 becomes "Potion*3"; a second call without rewriting the name would
    // give "Potion*3*3".
    const std::string text = std::string(name) + "*" + std::to_string(static_cast<int>(m_nCount));
    m_pItemName->setString(text.c_str());
}

void JN_NodeItemBook::activateSuitEffective()
{
    // The tag marks an effect already attached, so repeated calls do not stack glows.
    if (!m_pItemFrame || m_pItemFrame->getChildByTag(kSuitEffectTag)) return;
    engine::extension::CCBAnimationManager* timelines = nullptr;
    engine::CCNode* effect = readLayout("ccbfiles/efc_taozhuang_01.ccbi", nullptr, &timelines);
    if (!effect) return;
    // Its timeline loops for as long as the part shows: the page rests all the same.
    engine::extension::CCBLiveNodes::set(effect, "the active suit's glow pulses for ever");
    if (timelines) {
        timelines->runAnimationsForSequenceNamed("Default Timeline");
        // readLayout hands the manager over with a reference that is dropped here once the
        // timeline has been started.
        timelines->release();
    }
    const engine::CCSize& size = m_pItemFrame->getContentSize();
    effect->setPosition(engine::CCPoint(size.width / 2, size.height / 2));
    m_pItemFrame->addChild(effect, 1, kSuitEffectTag);
}

bool JN_NodeItemBook::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "m_pItemIcon", node, m_pItemIcon) || bindMember(name, "m_pItemFrame", node, m_pItemFrame) ||
           bindMember(name, "m_pItemName", node, m_pItemName);
}
