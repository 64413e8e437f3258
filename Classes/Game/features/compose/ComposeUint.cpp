/*
 * Draws a compose slot from its uid, template id and kind into nodes owned elsewhere in the
 * layout. A uid takes precedence over a template, and reset() ends in setActivated(), which
 * settles colour and visibility after the drawing. The active icon colour is shared by the slots
 * and recorded once, so the first call with an icon matters to the later ones.
 */
#include "features/compose/ComposeUint.h"

#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/GerData.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_GerManager.h"
#include "sprite_nodes/CCSprite.h"
#include "ui/widgets/NodeText.h"

namespace {

constexpr int kUnitGeneral = 1;
constexpr int kUnitEquipment = 2;
const engine::ccColor3B kUnitGrey = {68, 68, 68};

/// The icon colour of an active slot, shared by every slot: the colour the
/// first slot's icon had before any slot tinted it (a slot shown empty before
/// any was filled would otherwise lend its grey to every filled one).
struct ActiveColour {
    bool recorded = false;
    engine::ccColor3B colour = {255, 255, 255};
};
ActiveColour& activeColour()
{
    static ActiveColour shared;
    return shared;
}

}  // namespace

void ComposeUint::reset()
{
    if (uid != 0) {
        // The managers are asked first, so the drawing helpers are called only for a uid that
        // still exists under the slot's kind.
        if (kind == kUnitEquipment && ItemManager::getInstance()->getItemDataByUID(uid))
            NSGameHelper::setItemIconDetailByUid(uid, icon, name, frame);
        else if (kind == kUnitGeneral && QD_GerManager::getInstance()->getGerDataByUID(uid))
            NSGameHelper::setMonsterIconDetailByUid(uid, icon, name, frame);
        setActivated(true);
        return;
    }
    // Children left in the frame by an earlier drawing are removed before the slot is drawn as
    // empty or as a template.
    if (frame) frame->removeAllChildrenWithCleanup(true);
    if (templateId != 0)
        drawTemplate();
    else if (name)
        name->setString("");
    setActivated(false);
}

bool ComposeUint::drawTemplate()
{
    if (kind == kUnitEquipment && ItemManager::getInstance()->getItemTempleteByID(templateId))
        NSGameHelper::setItemIconDetailByTid(templateId, 0, icon, name, frame);
    else if (kind == kUnitGeneral && QD_GerManager::getInstance()->getGerTempleteByID(templateId))
        NSGameHelper::setMonsterIconDetailByTid(templateId, 0, icon, name, frame);
    else
        return false;
    return true;
}

void ComposeUint::showTemplate()
{
    // reset() leaves a template slot inactive, with the default frame and a grey hidden icon. The
    // template is therefore drawn a second time to restore its frame, and then the icon alone is
    // recoloured and shown.
    reset();
    if (uid != 0 || templateId == 0) return;
    if (frame) frame->removeAllChildrenWithCleanup(true);
    if (!drawTemplate()) return;
    if (icon) icon->setColor(activeColour().colour);
    nodetext::show(icon, true);
}

void ComposeUint::resetSharedColourForTests() { activeColour() = ActiveColour(); }

void ComposeUint::clear()
{
    templateId = 0;
    uid = 0;
    reset();
}

void ComposeUint::setActivated(bool activated)
{
    ActiveColour& shared = activeColour();
    // The colour must be read before the tinting below. If the first slot is empty and its icon
    // white, white is recorded, the icon turns to 68, 68, 68, and a slot filled later still gets
    // white.
    if (!shared.recorded && icon) {
        shared.colour = icon->getColor();
        shared.recorded = true;
    }
    if (activated) {
        if (icon) icon->setColor(shared.colour);
    } else {
        if (frame) NSGameHelper::setHeadFrame(frame, 1, 1, 0);
        if (icon) icon->setColor(kUnitGrey);
    }
    nodetext::show(name, activated);
    nodetext::show(background, activated);
    nodetext::show(icon, activated);
}

int ComposeUint::getItemRank() const
{
    // The kind decides which manager is asked: equipment yields the item's rank, a general its
    // quality.
    if (uid == 0) return 0;
    if (kind == kUnitEquipment) {
        ItemData* item = ItemManager::getInstance()->getItemDataByUID(uid);
        return item ? item->getItemRank() : 0;
    }
    if (kind == kUnitGeneral) {
        GerData* ger = QD_GerManager::getInstance()->getGerDataByUID(uid);
        return ger ? ger->getGerQuallity() : 0;
    }
    return 0;
}

void ComposeUint::releaseAll()
{
    // The struct has no destructor that does this, so its owner must call releaseAll() to give up
    // the node references.
    releaseMember(name);
    releaseMember(icon);
    releaseMember(frame);
    releaseMember(background);
}
