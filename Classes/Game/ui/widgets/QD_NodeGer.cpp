/*
 * Shows a general as a small icon, built either from a template with a given level and rank or
 * from an owned general's data. Both creators run an initialiser that reads the layout through
 * readIcon, writes level and rank, turns the menu's touches off and ends in showFaceAndFrame.
 * Reading the layout calls back onAssignCCBMemberVariable, which sets the node pointers the later
 * steps use, so readIcon must come before them.
 */
#include "ui/widgets/QD_NodeGer.h"

#include <cstdio>
#include <cstring>

#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "model/player/QD_GerManager.h"
#include "sprite_nodes/CCSprite.h"
#include "ui/widgets/NodeText.h"

namespace {

// The format must take exactly one int. Text beyond 31 characters is cut, and a label absent from
// the layout is skipped.
void setGerNumber(engine::CCLabelTTF* label, const char* format, int value)
{
    if (!label) return;
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    label->setString(text);
}

}  // namespace

QD_NodeGer* QD_NodeGer::create(unsigned short type, short level, short rank)
{
    auto* icon = new QD_NodeGer();
    if (!icon->init(type, level, rank)) {
        icon->release();
        return nullptr;
    }
    icon->autorelease();
    return icon;
}

QD_NodeGer* QD_NodeGer::create(unsigned long long uid)
{
    auto* icon = new QD_NodeGer();
    if (!icon->initWithUID(uid)) {
        icon->release();
        return nullptr;
    }
    icon->autorelease();
    return icon;
}

QD_NodeGer::~QD_NodeGer()
{
    releaseMember(m_pSpriteFace);
    releaseMember(m_pSpriteQuality);
    releaseMember(m_pSpriteElite);
    releaseMember(m_pTextLevel);
    releaseMember(m_pTextRank);
    releaseMember(m_pSpriteLevel);
    releaseMember(m_pMenu);
    releaseMember(m_pSpriteRank);
}

// A layout that yields no root is not a failure: the result is still true and the icon is an empty
// node.
bool QD_NodeGer::readIcon()
{
    if (!engine::CCNode::init()) return false;
    if (engine::CCNode* root = readLayout(kLayout, this)) addChild(root);
    return true;
}

bool QD_NodeGer::initWithUID(unsigned long long uid)
{
    GerData* ger = QD_GerManager::getInstance()->getGerDataByUID(uid);
    // Both lookups come before readIcon, so a refused uid costs no layout reading, and
    // showFaceAndFrame will find the template.
    if (!ger || !QD_GerManager::getInstance()->getGerTempleteByID(ger->getGerTypeID())) return false;
    if (!readIcon()) return false;
    // Set only on this path; an icon built from a template keeps uid 0.
    m_nUID = uid;
    const int rank = ger->getGerQuallity();
    setGerNumber(m_pTextLevel, "%d", ger->getGerLevel());
    // Only the last digit of the rank is written: 23 shows "+3", while 20 blanks the text and
    // hides its background. The whole rank still goes to showFaceAndFrame, which needs it for the
    // form and the head frame.
    if (rank % 10 != 0) {
        nodetext::show(m_pSpriteRank, true);
        setGerNumber(m_pTextRank, "+%d", rank % 10);
    } else {
        if (m_pTextRank) m_pTextRank->setString("   ");
        nodetext::show(m_pSpriteRank, false);
    }
    setMenuTouch(false);
    showFaceAndFrame(ger->getGerTypeID(), rank);
    return true;
}

bool QD_NodeGer::init(unsigned short type, short level, short rank)
{
    if (!readIcon()) return false;
    // Level 0 stands for "no level": the text is blanked and its background hidden. The owned form
    // has no such case and writes whatever level the general has.
    if (level != 0) {
        nodetext::show(m_pSpriteLevel, true);
        setGerNumber(m_pTextLevel, "%d", level);
    } else {
        if (m_pTextLevel) m_pTextLevel->setString(" ");
        nodetext::show(m_pSpriteLevel, false);
    }
    // In this form the rank's background is hidden at every rank, even when "+n" is written below.
    nodetext::show(m_pSpriteRank, false);
    // A negative rank counts as 0. Without this, -3 % 10 would be -3 in C++ and the text would
    // read "+-3".
    const int shownRank = rank < 0 ? 0 : rank;
    if (shownRank % 10 != 0)
        setGerNumber(m_pTextRank, "+%d", shownRank % 10);
    else if (m_pTextRank)
        m_pTextRank->setString("   ");
    setMenuTouch(false);
    showFaceAndFrame(type, shownRank);
    return true;
}

void QD_NodeGer::showFaceAndFrame(unsigned short type, int rank)
{
    GerTemplete* templ = QD_GerManager::getInstance()->getGerTempleteByID(type);
    // Without a template nothing is changed, so the pictures set in the layout stay.
    if (!templ) return;
    NSGameHelper::setSpriteFrame(m_pSpriteFace,
                                 templ->getGerFace(static_cast<unsigned short>(NSGameHelper::getShapeTypeByRank(rank))));
    if (m_pSpriteQuality) NSGameHelper::setHeadFrame(m_pSpriteQuality, templ->getGerStar(), 0, rank);
}

void QD_NodeGer::setMenuTouch(bool enabled)
{
    if (m_pMenu) m_pMenu->setTouchEnabled(enabled);
}

void QD_NodeGer::onIconClick(engine::CCObject*) {}

bool QD_NodeGer::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    // The chain stops at the first name that matches. The strings must equal the names in the
    // layout, including their mixed styles, or the pointer stays null.
    return bindMember(name, "sprite_face", node, m_pSpriteFace) ||
           bindMember(name, "sprite_quality", node, m_pSpriteQuality) ||
           bindMember(name, "sprite_elite", node, m_pSpriteElite) ||
           bindMember(name, "text_level", node, m_pTextLevel) || bindMember(name, "text_rank", node, m_pTextRank) ||
           bindMember(name, "m_pSprite_level", node, m_pSpriteLevel) || bindMember(name, "m_pmenu", node, m_pMenu) ||
           bindMember(name, "m_pSprite_rank", node, m_pSpriteRank);
}

engine::CallFuncOSelector QD_NodeGer::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onIconClick") == 0) return static_cast<engine::CallFuncOSelector>(&QD_NodeGer::onIconClick);
    return nullptr;
}

engine::ControlSelector QD_NodeGer::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
