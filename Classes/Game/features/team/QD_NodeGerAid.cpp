/*
 * Shows one slot as a general's portrait, an add mark or a locked slot with its level, as the type
 * tells. Both factories go through initWith, which loads the layout for the type, receives its
 * nodes through the binding callback and then fills them. A tap works through the parent chain: it
 * looks for the equipment page around the slot and either turns that page or opens a general list
 * over it.
 */
#include "features/team/QD_NodeGerAid.h"

#include <cstdio>
#include <cstring>

#include "ui/tutorial/QD_TutorialManager.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "model/player/QD_GerManager.h"
#include "features/growth/QD_NodeGerList.h"
#include "sprite_nodes/CCSprite.h"
#include "features/team/QD_LayerGerEquipment.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

QD_NodeGerAid* QD_NodeGerAid::create(unsigned long long value, uint8_t type, bool bindBase)
{
    auto* slot = new QD_NodeGerAid();
    if (!slot->initWith(value, type, bindBase, nullptr)) {
        slot->release();
        return nullptr;
    }
    slot->autorelease();
    return slot;
}

// Passes value 0, so the portrait can only come from `ger`, and only for type 10. The record is
// read during initWith and not kept.
QD_NodeGerAid* QD_NodeGerAid::createType(GerData* ger, uint8_t type)
{
    auto* slot = new QD_NodeGerAid();
    if (!slot->initWith(0, type, false, ger)) {
        slot->release();
        return nullptr;
    }
    slot->autorelease();
    return slot;
}

QD_NodeGerAid::~QD_NodeGerAid()
{
    releaseMember(sprite_face);
    releaseMember(sprite_quality);
    releaseMember(m_pmenu);
    releaseMember(m_pNodActive);
    releaseMember(m_pInfo);
    releaseMember(m_pNodeSelect);
}

bool QD_NodeGerAid::initWith(unsigned long long value, uint8_t type, bool bindBase, GerData* record)
{
    // Set before the layout is loaded, since the binding callback reads m_bBindBase during the
    // load.
    m_nValue = value;
    m_nType = type;
    m_bBindBase = bindBase;
    if (!QD_LayerWindow::init()) return false;
    const char* layout = type == 1 ? kAddLayout : type == 3 ? kLockedLayout : kPortraitLayout;
    // A layout that fails to load does not fail initWith. The members then stay unbound, which is
    // why each use below tests for null.
    if (engine::CCNode* root = loadResource(layout)) addChild(root);
    switch (type) {
    case 0:
    case 10:
        // The menu lets touches pass on, so nodes beneath it can still receive a drag that starts
        // on the slot.
        if (m_pmenu) m_pmenu->setSwallowsTouches(false);
        setIsSelect(false);
        if (type == 10 && record) {
            showPortrait(record->getGerTypeID(), record->getGerQuallity());
        } else if (type == 0 && value != 0) {
            // A UID without a record leaves the face as the layout has it, while value 0 hides it
            // in the last branch.
            if (GerData* ger = QD_GerManager::getInstance()->getGerDataByUID(value))
                showPortrait(ger->getGerTypeID(), ger->getGerQuallity());
        } else if (sprite_face) {
            sprite_face->setVisible(false);
        }
        break;
    case 1:
        if (m_pmenu) m_pmenu->setSwallowsTouches(false);
        break;
    case 3:
        if (m_pInfo) {
            // 48 bytes hold the longest text: 3 for "Lv.", up to 20 digits, 1 for the line break,
            // 6 for the two characters in UTF-8 and 1 for the terminator make 31.
            char text[48];
            std::snprintf(text, sizeof text, "Lv.%llu\n开启", value);
            m_pInfo->setString(text);
        }
        break;
    default: break;
    }
    return true;
}

void QD_NodeGerAid::showPortrait(unsigned short typeId, int quality)
{
    GerTemplete* templ = QD_GerManager::getInstance()->getGerTempleteByID(typeId);
    if (!templ) return;
    // The face depends on the quality as well as the template: the rank is first turned into a
    // shape type, which picks the picture.
    const char* face = templ->getGerFace(static_cast<unsigned short>(NSGameHelper::getShapeTypeByRank(quality)));
    if (sprite_face) {
        if (engine::CCTexture2D* texture = engine::CCTextureCache::sharedTextureCache()->addImage(face)) {
            const engine::CCSize size = texture->getContentSize();
            sprite_face->setTexture(texture);
            // setTexture does not change the visible rectangle, so it is set to the whole picture;
            // otherwise a face of another size would keep the old crop.
            sprite_face->setTextureRect(engine::CCRect(0, 0, size.width, size.height));
        }
    }
    if (sprite_quality) NSGameHelper::setHeadFrame(sprite_quality, templ->getGerStar(), 0, quality);
}

// Affects this slot alone, so whoever moves the selection also has to clear the slot chosen
// before.
void QD_NodeGerAid::setIsSelect(bool selected)
{
    if (m_pNodeSelect) m_pNodeSelect->setVisible(selected);
    // The chosen general's page is the one shown: a tap on its portrait
    // would turn to where the page already is.
    if (m_pmenu) m_pmenu->setEnabled(!selected);
}

void QD_NodeGerAid::onIconClick(engine::CCObject*)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // Runs ahead of the type check, so a tap completes an open tutorial step even on a slot that
    // does nothing further.
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    if (m_nType != 0 && m_nType != 1) return;  // locked slots; the compare view's slots come with that view
    QD_LayerGerEquipment* page = nullptr;
    // Climbs from the parent until a node is an equipment page. A slot placed outside such a page
    // ends with null and the tap has no further effect.
    for (engine::CCNode* node = getParent(); node && !page; node = node->getParent())
        page = dynamic_cast<QD_LayerGerEquipment*>(node);
    if (!page) return;
    if (m_nType == 0) {
        // The page index is the tag of the direct parent, not of this node: a slot inside a node
        // tagged 2 turns to index 2. The parent cannot be null here, as the search started from
        // it.
        page->moveToIndex(getParent()->getTag());
    } else if (QD_NodeGerList* list = QD_NodeGerList::create(7, m_nIndex, 0)) {
        page->pushLayer(list, true);
    }
}

bool QD_NodeGerAid::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base class is offered the name first, and only when the creator asked for it; otherwise
    // its members stay unbound by this layout.
    if (m_bBindBase && QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    return bindMember(name, "sprite_face", node, sprite_face) ||
           bindMember(name, "sprite_quality", node, sprite_quality) || bindMember(name, "m_pmenu", node, m_pmenu) ||
           bindMember(name, "m_pNodActive", node, m_pNodActive) || bindMember(name, "m_pInfo", node, m_pInfo) ||
           bindMember(name, "m_pNodeSelect", node, m_pNodeSelect);
}

engine::CallFuncOSelector QD_NodeGerAid::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    // Only this one selector is known; any other name or target gives null.
    if (target != this || !name || std::strcmp(name, "onIconClick") != 0) return nullptr;
    return static_cast<engine::CallFuncOSelector>(&QD_NodeGerAid::onIconClick);
}

engine::ControlSelector QD_NodeGerAid::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
