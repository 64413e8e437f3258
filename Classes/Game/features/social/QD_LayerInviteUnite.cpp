/*
 * Fills one row of the invited list from a record and opens a letter to that player. setViteData
 * copies the name into the row, and onMailClick later uses that copy, so the row has to be filled
 * before its button is of use. The letter is pushed on the enclosing list window, which the row
 * finds through its parents.
 */
#include "features/social/QD_LayerInviteUnite.h"

#include "model/base/LayoutReading.h"
#include "model/base/NSGameHelper.h"
#include "menu_nodes/CCMenu.h"
#include "features/social/QD_MailEdit.h"
#include "model/player/QD_TitleManager.h"
#include "model/player/QD_TitleTemplete.h"
#include "features/social/QD_LayerInvite.h"
#include "features/social/detail/TouchShield.h"
#include "model/social/inviteData.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace {
constexpr int kLetterZOrder = 4;
/// The sheet of the title faces.
constexpr const char* kInviteFaceSheet = "pic_2.plist";
/// A face fills the row's square portrait place.
constexpr float kFaceSide = 72.0f;
}

QD_LayerInviteUnite* QD_LayerInviteUnite::create() { return createWithInit<QD_LayerInviteUnite>(); }

bool QD_LayerInviteUnite::init()
{
    if (!QD_LayerWindow::init()) return false;
    if (!initWithLayout(kLayout, {},
                        {{"onMailClick", static_cast<engine::CallFuncOSelector>(&QD_LayerInviteUnite::onMailClick)}}))
        return false;
    // The list is dragged from the button too.
    if (auto* menu = dynamic_cast<engine::CCMenu*>(member("menu"))) menu->setSwallowsTouches(false);
    return true;
}

// Builds a whole row just to measure it, so the result is worth keeping. If the row or its "size"
// node is missing, the size is empty.
engine::CCSize QD_LayerInviteUnite::getUnitSize()
{
    QD_LayerInviteUnite* probe = create();
    engine::CCNode* size = probe ? probe->member("size") : nullptr;
    return size ? size->getContentSize() : engine::CCSize();
}

void QD_LayerInviteUnite::setViteData(inviteData* record)
{
    if (!record) return;
    m_name = record->roleName;
    setLabel("m_pLevel", "Lv." + std::to_string(record->getlevel()));
    setLabel("m_pRoleName", m_name);
    if (QD_TitleTemplete* title = QD_TitleManager::getInstance()->getTitleByID(record->getTitle())) {
        const char* face = record->getisMale() ? title->getMFaceFrame() : title->getFFaceFrame();
        engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
        // The sheet is loaded before the lookup, which finds frames by name in the cache. With an
        // unknown title or a missing frame the layout's own portrait stays.
        frames->addSpriteFramesWithFile(kInviteFaceSheet);
        engine::CCSpriteFrame* frame = frames->spriteFrameByName(face);
        auto* icon = dynamic_cast<engine::CCSprite*>(member("roleIcon"));
        if (frame && icon) {
            icon->setDisplayFrame(frame);
            NSGameHelper::fitSprite(icon, kFaceSide);
        }
    }
    showMember("m_pHasFirstTime", record->getIspay());
    showMember("m_pNotFirstTime", !record->getIspay());
}

// The row has no pointer to its list, so it climbs the parents until one is a QD_LayerInvite;
// outside such a list the click does nothing.
void QD_LayerInviteUnite::onMailClick(engine::CCObject*)
{
    for (engine::CCNode* node = getParent(); node; node = node->getParent()) {
        auto* list = dynamic_cast<QD_LayerInvite*>(node);
        if (!list) continue;
        if (QD_MailEdit* letter = QD_MailEdit::create(m_name)) {
            // One past the list's touch level, so that the letter is placed apart from the list it
            // covers.
            socialui::raiseTouches(letter, socialui::kInviteListLevel + 1);
            list->pushLayer(letter, true);
            letter->_setZOrder(kLetterZOrder);
        }
        return;
    }
}
