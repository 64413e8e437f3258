/*
 * Runs one compose table, either for a fixed formula or for a random draw, from filling the slots
 * to showing the product. The slots hold the uids of the chosen materials; picks, auto-input and
 * reset change them, and onResetWnd redraws labels and cost from them. onComposeClicked sends the
 * uids, the reply comes back through onServerMsgRecv, playCompose stores the products and starts
 * the timeline, and onComposeAnimationEnd shows the cards and empties the slots. m_bBusy is set
 * while the timeline runs and makes the click handlers return at once.
 */
#include "features/compose/JN_LayerComposePlatform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>

#include "CCBReader/CCBAnimationManager.h"
#include "CCDirector.h"
#include "Common/QD_GameInfo.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "ui/frame/JN_LayerShielding.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "features/growth/GrowthTimeline.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/base/QD_Audio.h"
#include "menu_nodes/CCMenuItem.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "features/player/JN_LayerItemDetail.h"
#include "ui/widgets/JN_LayerRewardMoreCard.h"
#include "features/bag/QD_LayerListOther.h"
#include "model/player/QD_GerManager.h"
#include "features/player/QD_LayerGerDetail.h"
#include "model/player/detail/Request.h"
#include "model/compose/JN_ComposeMgr.h"
#include "model/compose/JN_ComposeTemplate.h"
#include "model/shop/JN_RewardDataDetail.h"
#include "features/compose/JN_LayerComposeMain.h"
#include "features/compose/JN_LayerComposeRule.h"
#include "features/compose/JN_LayerSelectMaterial.h"
#include "ui/widgets/detail/ShieldedTouches.h"
#include "sprite_nodes/CCSprite.h"
#include "ui/widgets/NodeText.h"

namespace {

// These three ids are registered in the constructor and unregistered in the destructor;
// onServerMsgRecv ignores any other.
constexpr uint16_t kFailReply = 13202;
constexpr uint16_t kGeneralsMade = 13203;
constexpr uint16_t kEquipmentMade = 13204;
constexpr uint8_t kFormulaMode = 1;
constexpr uint8_t kRandomMode = 2;
/// Free materials only: outside the line-up, unworn.
constexpr int kNotInUse = 2;
/// Entry of the compose sound in "background_music.xml".
constexpr unsigned short kComposeSound = 13;
// Six stars and one pass more. A search from star 3 tries 3, 4, 5, 6, 1, 2 and then 3 again, this
// time with the slots and the previous batch emptied by the failed passes.
constexpr int kAutoPasses = 7;
constexpr int kPlatformDetailZOrder = 4;
constexpr int kCardsZOrder = 10;

// Indexed by m_nLayoutIndex, so the order matters: a formula of two materials uses the first entry
// and one of five the fourth. Random tables use kRandomLayout instead.
const char* const kSubLayouts[] = {
    "ccbfiles/gui_main_compose2.ccbi", "ccbfiles/gui_main_compose3.ccbi", "ccbfiles/gui_main_compose4.ccbi",
    "ccbfiles/gui_main_compose5_0.ccbi", "ccbfiles/gui_main_compose5_1.ccbi",
};

/// Layout index of a formula of `materials` materials; 5 (refused) below two.
int layoutFor(int materials) { return materials < 2 ? 5 : materials - 2; }

/// Stars cycle 1, 2, ..., 6, 1.
int nextStar(int star)
{
    // Star 5 gives 6 % 7 = 6, while star 6 gives 7 % 7 = 0, which is turned into 1. Star 0 also
    // leads to 1.
    const int next = (star + 1) % 7;
    return next == 0 ? 1 : next;
}

/// (template star, level, rank, uid) of a candidate.
std::tuple<int, int, int, uint64_t> candidateKey(uint64_t uid, uint16_t kind)
{
    if (kind == JN_LayerComposePlatform::kEquipment) {
        ItemData* item = ItemManager::getInstance()->getItemDataByUID(uid);
        if (item) return {item->getTemplateStar(), item->getItemLevel(), item->getItemRank(), uid};
    } else {
        GerData* ger = QD_GerManager::getInstance()->getGerDataByUID(uid);
        if (ger) return {ger->getTemplateStar(), ger->getGerLevel(), ger->getGerQuallity(), uid};
    }
    // A uid its manager doesn't know gets zeros and sorts ahead of candidates with a positive
    // star.
    return {0, 0, 0, uid};
}

}  // namespace

JN_LayerComposePlatform* JN_LayerComposePlatform::create(uint16_t composeId, int kind)
{
    auto* platform = new JN_LayerComposePlatform();
    if (!platform->init(composeId, kind)) {
        platform->release();
        return nullptr;
    }
    platform->autorelease();
    return platform;
}

JN_LayerComposePlatform::JN_LayerComposePlatform()
{
    // Created once and reused for every reply; the reference from new is given back in the
    // destructor.
    m_pResults = new engine::CCArray();
    const auto handler = static_cast<engine::NodeDataSelector>(&JN_LayerComposePlatform::onServerMsgRecv);
    // Registration comes before init, so a table whose init fails is unregistered again when
    // create releases it.
    for (uint16_t id : {kFailReply, kGeneralsMade, kEquipmentMade})
        SocketClient::getInstance()->registerResponseObject(id, handler, this);
}

JN_LayerComposePlatform::~JN_LayerComposePlatform()
{
    // During shutdown the client may be gone before this table, and then there is nothing left to
    // unregister from.
    if (SocketClient::isAlive())
        for (uint16_t id : {kFailReply, kGeneralsMade, kEquipmentMade})
            SocketClient::getInstance()->unregisterResponseObject(id, this);
    // The timeline was started with this object as its callback target, so it is dropped while
    // m_pAnimation still points to it.
    generalgrowth::forgetTimeline(m_pAnimation);
    releaseMember(m_pAnimation);
    releaseMember(m_pRoot);
    m_product.releaseAll();
    for (ComposeUint& slot : m_slots) slot.releaseAll();
    m_pResults->release();
    releaseMember(m_pComposeName);
    releaseMember(m_pTargetCost);
    releaseMember(m_pTargetLevel);
    releaseMember(m_pTargetName);
    releaseMember(m_pTargetStar);
    releaseMember(m_pTargetBg);
    releaseMember(m_pEff);
}

bool JN_LayerComposePlatform::chooseLayout(uint16_t composeId, int kind)
{
    // A known id decides both layout and kind, and the caller's kind is overwritten. An unknown id
    // is no error but makes the table a random one of the kind asked for.
    m_pFormula = JN_ComposeMgr::getInstance()->getComposeTemplateByID(composeId);
    if (m_pFormula) {
        m_nLayoutIndex = layoutFor(m_pFormula->getMaterialCount());
        kind = m_pFormula->getComposeType();
    } else {
        m_nLayoutIndex = kRandomLayout;
    }
    // Checked while kind is still an int, because a negative value would become a large positive
    // one in the cast below. Kind 0 gets through; resetNormal and goSelectItemRandom have their
    // own branch for a kind that is neither generals nor equipment.
    if (kind > kEquipment || kind < 0 || m_nLayoutIndex > kRandomLayout) return false;
    m_nKind = static_cast<uint16_t>(kind);
    return true;
}

void JN_LayerComposePlatform::setSlotKinds(int kind)
{
    m_product.kind = static_cast<uint16_t>(kind);
    for (ComposeUint& slot : m_slots) slot.kind = static_cast<uint16_t>(kind);
}

bool JN_LayerComposePlatform::init(uint16_t composeId, int kind)
{
    if (!QD_LayerWindow::init()) return false;
    // Comes before any layout is read: reloadComposeUnit uses the index chosen here, and a refused
    // formula loads nothing.
    if (!chooseLayout(composeId, kind)) return false;
    engine::CCNode* root = readLayout(kRootLayout, this);
    if (root == nullptr) return false;
    reloadComposeUnit(root);
    // Retained so that onResetClicked can rebuild the inner layout later. Taking the new reference
    // before releasing the old one is right even if both are the same node.
    root->retain();
    releaseMember(m_pRoot);
    m_pRoot = root;
    addChild(NSGameHelper::createDisableTouchLayer12());
    // The table's buttons lie under its own shield's band.
    composetouch::raiseAboveShield(root);
    addChild(root);
    m_nComposeId = composeId;
    // Uses m_nKind rather than the parameter, as a formula may have replaced the kind.
    setSlotKinds(m_nKind);
    nodetext::show(m_pEff, false);
    onResetWnd();
    return true;
}

void JN_LayerComposePlatform::reloadComposeUnit(engine::CCNode* root)
{
    // The old timeline has to go before the nodes it animates are replaced.
    generalgrowth::forgetTimeline(m_pAnimation);
    releaseMember(m_pAnimation);
    // Reading the layout with this object as owner also binds the slot and label members to the
    // new nodes, through onAssignCCBMemberVariable.
    engine::CCNode* unit = readLayout(kSubLayouts[m_nLayoutIndex], this, &m_pAnimation);
    if (unit == nullptr || root == nullptr) return;
    // The child with this tag marks where the unit belongs. On the first call it comes with the
    // root layout; afterwards it is the previous unit, so the position is passed on from one to
    // the next.
    if (engine::CCNode* old = root->getChildByTag(kSubLayoutTag)) {
        unit->setPosition(old->getPosition());
        old->removeFromParentAndCleanup(true);
    }
    root->addChild(unit, 0, kSubLayoutTag);
}

int JN_LayerComposePlatform::slotCount() const
{
    if (m_pFormula == nullptr) return kSlots;
    // The cap keeps loops over slotCount() inside m_slots, even for a formula that lists more
    // materials.
    return std::min<int>(m_pFormula->getMaterialCount(), kSlots);
}

int JN_LayerComposePlatform::getInputedCount() const
{
    int count = 0;
    for (int i = 0; i < slotCount(); ++i) count += m_slots[i].uid != 0;
    return count;
}

bool JN_LayerComposePlatform::getIsInputComplate() const { return getInputedCount() == slotCount(); }

// The first filled slot speaks for the whole table. The result is -1 when no slot is filled and 0
// when the material's data can't be found, and callers treat the two differently.
int JN_LayerComposePlatform::getInputItemStar() const
{
    for (int i = 0; i < slotCount(); ++i) {
        const ComposeUint& slot = m_slots[i];
        if (slot.uid == 0) continue;
        if (m_nKind == kEquipment) {
            ItemData* item = ItemManager::getInstance()->getItemDataByUID(slot.uid);
            return item ? item->getTemplateStar() : 0;
        }
        GerData* ger = QD_GerManager::getInstance()->getGerDataByUID(slot.uid);
        return ger ? ger->getTemplateStar() : 0;
    }
    return -1;
}

int JN_LayerComposePlatform::calcTargetComposedRank() const
{
    int sum = 0;
    for (int i = 0; i < slotCount(); ++i) sum += m_slots[i].getItemRank();
    // Integer division that rounds down: ranks 3, 3, 4, 4 and 5 add up to 19 and give +3. The
    // divisor is 5 whatever the number of slots, so two materials of +5 give 10 / 5 = +2.
    return sum / 5;
}

int JN_LayerComposePlatform::getOneStarForRandom() const
{
    if (!isRandom()) return 0;
    const int star = getInputItemStar();
    // Turns -1 into 0, so that resetRandom needs one test for "no star to show".
    return star < 0 ? 0 : star;
}

// Leaves m_nMadeRank alone, so a rank stored just before still shows in the product name. Both
// callers run onResetWnd afterwards, which writes the labels anew.
void JN_LayerComposePlatform::cleanAll()
{
    m_product.clear();
    for (int i = 0; i < slotCount(); ++i) m_slots[i].clear();
    nodetext::setText(m_pTargetName, "");
    nodetext::setText(m_pTargetStar, "");
    nodetext::setText(m_pTargetCost, "0");
}

void JN_LayerComposePlatform::sortContainer(std::vector<uint64_t>& uids, uint16_t kind)
{
    // The keys are built once per uid, which spares the sort a manager lookup at every comparison.
    // The order is ascending, so the weakest material is offered and used first: star 2 level 1,
    // then star 2 level 9, then star 3 level 1.
    std::vector<std::pair<std::tuple<int, int, int, uint64_t>, uint64_t>> keyed;
    keyed.reserve(uids.size());
    for (uint64_t uid : uids) keyed.emplace_back(candidateKey(uid, kind), uid);
    std::sort(keyed.begin(), keyed.end());
    for (size_t i = 0; i < keyed.size(); ++i) uids[i] = keyed[i].second;
}

void JN_LayerComposePlatform::removeInputedUidFromContainer(std::vector<uint64_t>& uids) const
{
    uids.erase(std::remove_if(uids.begin(), uids.end(),
                              [this](uint64_t uid) {
                                  // Looks through all slots, including the one being filled. The
                                  // uid already in that slot is thus missing from the list, and
                                  // showPicker passes it separately.
                                  for (const ComposeUint& slot : m_slots)
                                      if (slot.uid == uid) return true;
                                  return false;
                              }),
               uids.end());
}

// Keeps only the uids that are not in `previous`, so auto-input can offer materials it has not
// just taken out.
void JN_LayerComposePlatform::getLastData(std::vector<uint64_t>& out, const std::vector<uint64_t>& previous) const
{
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&previous](uint64_t uid) {
                                 return std::find(previous.begin(), previous.end(), uid) != previous.end();
                             }),
              out.end());
}

bool JN_LayerComposePlatform::autoPick4RandomSelected(std::vector<uint64_t>& out, int star) const
{
    out.clear();
    if (!isRandom()) return false;
    if (m_nKind == kEquipment) {
        // Star 0 stands for no fixed star and lists everything up to kMaxStar; another value lists
        // that star alone.
        if (star != 0)
            NSGameHelper::getEquipItemsFromItemManagerByStar(out, star, kNotInUse);
        else
            NSGameHelper::getAllEquipItemsFromItemManager(out, kMaxStar, kNotInUse);
    } else if (m_nKind == kGeneral) {
        if (star != 0)
            NSGameHelper::getMonstersFromGerManagerByStar(out, star, kNotInUse);
        else
            NSGameHelper::getAllMonstersUidFromGerManager(out, kMaxStar, kNotInUse);
    }
    removeInputedUidFromContainer(out);
    sortContainer(out, m_nKind);
    // False also for a kind that is neither generals nor equipment, since nothing was listed for
    // it.
    return !out.empty();
}

void JN_LayerComposePlatform::onResetWnd()
{
    if (isRandom())
        resetRandom();
    else
        resetNormal();
}

void JN_LayerComposePlatform::resetNormal()
{
    if (m_pFormula == nullptr) return;
    NSGameHelper::LabelFormatNumber(m_pTargetCost, m_pFormula->getCostCoin(), false, "");
    m_product.templateId = m_pFormula->getTargetID();
    // The product shows as what it is (its own icon and quality frame), the
    // materials grey until they are put in.
    m_product.showTemplate();
    // Hidden, but its text is still needed: the name shown in m_pTargetName is built from it
    // below.
    nodetext::show(m_product.name, false);
    nodetext::setText(m_pComposeName, ItemManager::getInstance()->getItemNameByTid(m_nComposeId).c_str());
    nodetext::setText(m_pTargetLevel, "1");
    const uint16_t* materials = m_pFormula->getMaterialsArray();
    for (int i = 0; i < slotCount(); ++i) {
        ComposeUint& slot = m_slots[i];
        // A filled slot is kept, so a refresh doesn't undo the player's choice; only empty slots
        // are filled automatically.
        if (slot.uid != 0) continue;
        const uint16_t wanted = materials[i];
        if (m_nKind != kGeneral && m_nKind != kEquipment) {
            slot.templateId = wanted;
            continue;
        }
        std::vector<uint64_t> candidates;
        if (m_nKind == kEquipment)
            NSGameHelper::getEquipItemsFromItemManagerByTid(candidates, wanted, kNotInUse);
        else
            NSGameHelper::getMonstersFromGerManagerByTid(candidates, wanted, kNotInUse);
        // A formula may ask for the same template in two slots. The first has its uid by the time
        // the second is handled, so the same piece can't be put in twice.
        removeInputedUidFromContainer(candidates);
        sortContainer(candidates, m_nKind);
        if (!candidates.empty()) {
            // The list is sorted, so this is the weakest match. When there is none, the slot gets
            // the wanted template instead.
            slot.uid = candidates.front();
        } else {
            slot.templateId = wanted;
        }
        slot.reset();
    }
    char text[160];
    const std::string product = m_product.name ? m_product.name->getString() : "";
    // A full set comes first and shows the rank it would give. Otherwise the rank just made is
    // shown, if there is one, and "+?" stands for a rank not known yet.
    if (getIsInputComplate())
        std::snprintf(text, sizeof text, "%s+%d", product.c_str(), calcTargetComposedRank());
    else if (m_nMadeRank >= 0)
        std::snprintf(text, sizeof text, "%s+%d", product.c_str(), m_nMadeRank);  // what was just made
    else
        std::snprintf(text, sizeof text, "%s+?", product.c_str());
    nodetext::setText(m_pTargetName, text);
    nodetext::show(m_pTargetName, true);
    // Stays -1 when the target's template is missing, and the star label is then hidden rather
    // than showing a wrong number.
    int star = -1;
    if (m_nKind == kEquipment) {
        if (ItemTemplete* templ = ItemManager::getInstance()->getItemTempleteByID(m_pFormula->getTargetID()))
            star = templ->getItemStar();
    } else if (GerTemplete* templ = QD_GerManager::getInstance()->getGerTempleteByID(m_pFormula->getTargetID())) {
        star = templ->getGerStar();
    }
    if (star >= 0) {
        std::snprintf(text, sizeof text, "%d星", star);
        nodetext::setText(m_pTargetStar, text);
    }
    nodetext::show(m_pTargetStar, star >= 0);
}

void JN_LayerComposePlatform::resetRandom()
{
    for (ComposeUint& slot : m_slots) slot.reset();
    char text[160];
    const int rank = calcTargetComposedRank();
    std::snprintf(text, sizeof text, "+%d", rank);
    nodetext::setText(m_product.name, text);
    nodetext::show(m_product.name, false);
    nodetext::setText(m_pTargetLevel, "1");
    m_product.setActivated(false);
    const char* name = m_nKind == kGeneral ? "精灵" : "装备";
    const int star = getOneStarForRandom();
    // Without a material whose star is known there is no cost or product to announce, so the
    // labels are emptied and hidden.
    if (star < 1) {
        nodetext::setText(m_pTargetCost, "0");
        nodetext::show(m_pTargetStar, false);
        nodetext::setText(m_pTargetName, "");
        nodetext::show(m_pTargetName, false);
        nodetext::show(m_pTargetBg, false);
    } else {
        // The cost depends on the star of the materials, not on that of the product.
        NSGameHelper::LabelFormatNumber(m_pTargetCost, JN_ComposeMgr::getInstance()->getRandomCombine(star, m_nKind),
                                        false, "");
        if (getIsInputComplate())
            std::snprintf(text, sizeof text, "%s+%d", name, rank);
        else
            std::snprintf(text, sizeof text, "%s+?", name);
        nodetext::setText(m_pTargetName, text);
        nodetext::show(m_pTargetName, true);
        // The product is announced one star above its materials: with materials of star 3 the
        // label says 4.
        std::snprintf(text, sizeof text, "%d星", star + 1);
        nodetext::setText(m_pTargetStar, text);
        nodetext::show(m_pTargetStar, true);
        nodetext::show(m_pTargetBg, true);
    }
    nodetext::setText(m_pComposeName, "");
}

void JN_LayerComposePlatform::onSelectItemClicked(engine::CCObject* sender)
{
    auto* node = dynamic_cast<engine::CCNode*>(sender);
    if (m_bBusy || node == nullptr) return;
    const int tag = node->getTag();
    // The layout numbers its slots from 1, m_slots from 0: tag 3 opens slot 2. Other tags are
    // ignored.
    if (tag < 1 || tag > kSlots) return;
    if (isRandom())
        goSelectItemRandom(tag - 1);
    else
        goSelectItem(tag - 1);
}

void JN_LayerComposePlatform::showPicker(const std::vector<uint64_t>& candidates, int slot)
{
    // The slot's current uid goes along because the candidates no longer contain it.
    JN_LayerSelectMaterial* picker = JN_LayerSelectMaterial::create(candidates, m_slots[slot].uid, m_nKind);
    if (picker == nullptr) {
        QD_Message::toast("没有找到对应的材料");
        return;
    }
    picker->setTitle(m_nKind == kGeneral ? "请选择要放入的精灵材料" : "请选择要放入的道具材料");
    // onNodeSelected receives only uid and kind, so the slot is remembered here. It is set once
    // the picker exists, and a failed attempt leaves the earlier value.
    m_nSelected = static_cast<uint16_t>(slot);
    picker->setDelegate(this);
    pushLayer(picker, false);
}

void JN_LayerComposePlatform::goSelectItem(int slot)
{
    if (m_pFormula == nullptr || slot < 0 || slot >= slotCount()) return;
    const uint16_t wanted = m_pFormula->getMaterialsArray()[slot];
    std::vector<uint64_t> candidates;
    if (m_nKind == kEquipment)
        NSGameHelper::getEquipItemsFromItemManagerByTid(candidates, wanted, kNotInUse);
    else if (m_nKind == kGeneral)
        NSGameHelper::getMonstersFromGerManagerByTid(candidates, wanted, kNotInUse);
    // Tested before the uids in use are taken out, so a slot that holds the only match still gets
    // as far as the picker.
    if (candidates.empty()) {
        QD_Message::toast("没有找到对应的材料");
        return;
    }
    removeInputedUidFromContainer(candidates);
    sortContainer(candidates, m_nKind);
    showPicker(candidates, slot);
}

void JN_LayerComposePlatform::goSelectItemRandom(int slot)
{
    if (slot < 0 || slot >= kSlots) return;
    if (m_nKind != kGeneral && m_nKind != kEquipment) {
        QD_Message::toast("错误的合成类型");
        return;
    }
    // The first material fixes the star for the rest. On an empty table -1 becomes 0, and the
    // picker then offers all stars up to kMaxStar.
    int star = getInputItemStar();
    if (star == -1) {
        star = 0;
        if (m_slots[slot].uid != 0) {
            if (m_nKind == kEquipment) {
                if (ItemData* item = ItemManager::getInstance()->getItemDataByUID(m_slots[slot].uid))
                    star = item->getTemplateStar();
            } else if (GerData* ger = QD_GerManager::getInstance()->getGerDataByUID(m_slots[slot].uid)) {
                star = ger->getTemplateStar();
            }
        }
    }
    std::vector<uint64_t> candidates;
    if (!autoPick4RandomSelected(candidates, star)) {
        QD_Message::toast("添加失败，没有足够的材料！");
        return;
    }
    showPicker(candidates, slot);
}

void JN_LayerComposePlatform::onNodeSelected(uint64_t uid, uint16_t kind)
{
    if (m_nSelected >= kSlots) return;
    // A new pick starts another composition, so the rank of the last product must not show any
    // longer.
    m_nMadeRank = -1;
    // The table takes over the kind of the picked material, which is how the first pick can turn a
    // random table from generals to equipment.
    m_nKind = kind;
    ComposeUint& slot = m_slots[m_nSelected];
    slot.kind = kind;
    slot.uid = uid;
    slot.reset();
    onResetWnd();
}

void JN_LayerComposePlatform::onAutoInputClicked(engine::CCObject*)
{
    if (m_bBusy) return;
    // Matches no star, so the closing message about other stars can appear only if a full table
    // was being exchanged.
    constexpr int kNoStar = -100;
    const int filled = getInputedCount();
    m_nAutoStar = filled > 0 ? getInputItemStar() : 1;
    int startStar = kNoStar;
    if (filled == 0) {
        if (m_nAutoStar == 0) m_nAutoStar = 1;
    } else {
        // On a full table the button means "another set": the uids are set aside, the slots
        // emptied and the search starts one star higher, at 4 after a set of star 3. A partly
        // filled table keeps its star and is only completed.
        if (getIsInputComplate()) {
            startStar = m_nAutoStar;
            m_nAutoStar = nextStar(m_nAutoStar);
            for (int i = 0; i < slotCount(); ++i) {
                if (m_slots[i].uid == 0) continue;
                m_previousBatch.push_back(m_slots[i].uid);
                m_slots[i].clear();
            }
        }
        if (m_nPreviousStar == -1) m_nPreviousStar = m_nAutoStar;
        // The batch set aside counts only while the star stays the same. If the previous star was
        // 3 and the search now starts at 4, the batch is emptied and 4 is remembered.
        if (m_nPreviousStar != m_nAutoStar) {
            m_previousBatch.clear();
            m_nPreviousStar = m_nAutoStar;
        }
    }
    std::vector<uint64_t> candidates;
    char text[64];
    for (int pass = 0; pass < kAutoPasses; ++pass) {
        const int star = m_nAutoStar;
        const bool found = autoPick4RandomSelected(candidates, star);
        getLastData(candidates, m_previousBatch);
        // Filled slots count towards the set. autoPick4RandomSelected has already removed their
        // uids from the candidates, so none is counted twice.
        if (found && getInputedCount() + static_cast<int>(candidates.size()) >= kSlots) {
            m_nPreviousStar = star;
            // A match on the last pass is reported as a failure and fills nothing.
            if (pass == kAutoPasses - 1) {
                QD_Message::toast("找不到相同星级的卡牌");
                resetRandom();
                return;
            }
            break;
        }
        candidates.clear();
        m_previousBatch.clear();
        m_nPreviousStar = -1;
        // Has to come before the slots are cleared, because the message takes its star from them.
        // It appears only if the player had started a set.
        if (getInputedCount() > 0 && !getIsInputComplate()) {
            std::snprintf(text, sizeof text, "%d星材料不足", getInputItemStar());
            QD_Message::toast(text);
        }
        // The next star begins with an empty table, since a set is not mixed from two stars.
        for (ComposeUint& slot : m_slots) slot.clear();
        m_nAutoStar = nextStar(m_nAutoStar);
    }
    // If all passes failed, both the candidates and the slots are empty by now, and the else
    // branch reports it.
    if (getInputedCount() + static_cast<int>(candidates.size()) >= kSlots) {
        removeInputedUidFromContainer(candidates);
        size_t next = 0;
        for (int i = 0; i < slotCount() && next < candidates.size(); ++i) {
            ComposeUint& slot = m_slots[i];
            // Materials already in place stay; the gaps are filled in slot order, weakest
            // candidate first.
            if (slot.uid != 0) continue;
            slot.kind = m_nKind;
            slot.uid = candidates[next++];
            slot.reset();
        }
        if (getIsInputComplate()) resetRandom();
        // The search went full circle. From a full set of star 3 it tried 4, 5, 6, 1 and 2 and
        // came back to 3, so the new set has the same star as the old one.
        if (startStar == m_nAutoStar) QD_Message::toast("其他星级材料不足");
    } else {
        QD_Message::toast("材料不足");
        resetRandom();
    }
}

void JN_LayerComposePlatform::onComposeClicked(engine::CCObject*, unsigned int)
{
    if (m_bBusy) return;
    const int count = slotCount();
    uint64_t uids[kSlots] = {};
    for (int i = 0; i < count; ++i) {
        // One empty slot stops the whole request, so an incomplete set is never sent.
        if (m_slots[i].uid == 0) {
            QD_Message::toast("合成材料不足，请放入足够的合成材料");
            return;
        }
        uids[i] = m_slots[i].uid;
    }
    // Stays up until a reply arrives, when onServerMsgRecv removes it.
    QD_Message::sharedQD_Message()->showMessage("", kComposeWait);
    JN_ComposeMgr::cs_combine_do(isRandom() ? kRandomMode : kFormulaMode, m_nComposeId,
                                 static_cast<uint8_t>(m_nKind), uids, static_cast<uint16_t>(count));
}

void JN_LayerComposePlatform::onServerMsgRecv(engine::CCNode*, void* data)
{
    auto* response = static_cast<SocketResponse*>(data);
    if (response == nullptr) return;
    SerBuffer* buffer = response->getData();
    const uint16_t id = playermsg::openReply(buffer);
    // Returns before the messages are removed, so an unrelated reply doesn't take away the wait
    // message.
    if (id != kFailReply && id != kGeneralsMade && id != kEquipmentMade) return;
    QD_Message::sharedQD_Message()->removeALLMessage();
    if (id == kFailReply) {
        uint8_t code = 0;
        // A body without a readable code ends here with no message. A code without a text is
        // silent too.
        if (!JN_ComposeMgr::readResultCode(buffer, code)) return;
        if (const char* text = JN_ComposeMgr::resultText(code)) QD_Message::toast(text);
    } else if (id == kGeneralsMade) {
        sc_combine_ger(buffer);
    } else {
        sc_combine_equip(buffer);
    }
}

void JN_LayerComposePlatform::playCompose(SerBuffer* buffer, int kind)
{
    // The array still holds the products of the last composition.
    m_pResults->removeAllObjects();
    // The products are read right away and kept, as the cards are only built when the timeline has
    // ended.
    JN_ComposeMgr::readProducts(buffer, kind, m_pResults);
    nodetext::show(m_pEff, true);
    m_bBusy = true;
    generalgrowth::playTimeline(m_pAnimation, "Default", this, this,
                                static_cast<engine::CallFuncSelector>(&JN_LayerComposePlatform::onComposeAnimationEnd));
    // Without a configured path the composition simply plays without sound.
    const std::string sound = QD_GameInfo::GetConfigValue("background_music.xml", kComposeSound, "filepath");
    if (!sound.empty()) QD_Audio::getInstance()->playEffect(sound.c_str(), false);
}

void JN_LayerComposePlatform::sc_combine_ger(SerBuffer* buffer) { playCompose(buffer, kGeneral); }

void JN_LayerComposePlatform::sc_combine_equip(SerBuffer* buffer)
{
    playCompose(buffer, kEquipment);
    // Covers the time until the timeline ends; onResetWnd then writes both labels again.
    nodetext::setText(m_pTargetStar, "");
    nodetext::setText(m_pTargetName, "装备");
}

void JN_LayerComposePlatform::onComposeAnimationEnd()
{
    nodetext::show(m_pEff, false);
    generalgrowth::forgetTimeline(m_pAnimation);
    JN_LayerRewardMoreCard* cards =
        m_pResults->count() > 0 ? JN_LayerRewardMoreCard::create(m_pResults) : nullptr;
    // Cleared whether or not there are cards. Otherwise a reply without products would leave the
    // buttons dead.
    m_bBusy = false;
    if (cards != nullptr) {
        cards->setCritVisable(m_pResults->count() > 1);
        // resetNormal shows this rank as long as the slots are not full again. With several
        // products it is the rank of the first.
        if (!isRandom())
            m_nMadeRank = static_cast<JN_RewardDataDetail*>(m_pResults->objectAtIndex(0))->getRank();
        // The cards' button lies under the cards' own shield.
        composetouch::raiseAboveShield(cards);
        // The spent uids must be gone before the onResetWnd at the end, because resetNormal leaves
        // filled slots as they are.
        cleanAll();
        // A formula composed from the bag's formula page hands its cards to
        // that page, which puts them in this platform's place.
        QD_LayerListOther* page = nullptr;
        for (engine::CCNode* node = getParent(); node != nullptr && page == nullptr && !isRandom();
             node = node->getParent())
            page = dynamic_cast<QD_LayerListOther*>(node);
        if (page != nullptr) {
            // The page's hand-over takes this platform out of the scene.
            retain();
            // Together with the retain above this keeps the object alive until the autorelease
            // pool is drained, so the rest of the method can still use its members.
            autorelease();
            page->onComposeSuccessed(cards, this);
        } else {
            addChild(cards, kCardsZOrder);
        }
        // The compose window's formula list follows the bag: a formula used up
        // leaves it, and the materials spent change which formulas are ready.
        for (engine::CCNode* node = getParent(); node != nullptr; node = node->getParent())
            if (auto* window = dynamic_cast<JN_LayerComposeMain*>(node)) {
                window->dirty();
                break;
            }
    }
    // For a formula this also fills the slots again from the materials that are left.
    onResetWnd();
}

void JN_LayerComposePlatform::onProductClicked(engine::CCObject*)
{
    if (m_bBusy) return;
    // A random table's product is drawn by the composition: nothing to show yet.
    if (isRandom()) {
        QD_Message::sharedQD_Message()->showMessage(kRandomProductText);
        return;
    }
    QD_LayerWindow* detail = nullptr;
    // The general is shown in the shape that matches the rank the present materials would give;
    // equipment needs only its template id.
    if (m_nKind == kGeneral)
        detail = QD_LayerGerDetail::create(
            m_pFormula->getTargetID(),
            static_cast<unsigned short>(NSGameHelper::getShapeTypeByRank(calcTargetComposedRank())));
    else
        detail = QD_LayerItemDetail::createByType(m_pFormula->getTargetID());
    if (detail == nullptr) return;
    // Added to the running scene and not to this table, so it isn't tied to the table's place in
    // the window.
    if (engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene())
        scene->addChild(detail, kPlatformDetailZOrder);
}

void JN_LayerComposePlatform::onRuleClicked(engine::CCObject*, unsigned int)
{
    if (m_bBusy) return;
    if (JN_LayerComposeRule* rules = JN_LayerComposeRule::create(0)) pushLayer(rules, false);
}

void JN_LayerComposePlatform::onResetClicked(engine::CCObject*, unsigned int)
{
    if (m_bBusy) return;
    // Lets the product name go back to "+?" unless the refill completes the set.
    m_nMadeRank = -1;
    cleanAll();
    reloadComposeUnit(m_pRoot);
    // The unit just loaded consists of new nodes, which need the same raising that init gave the
    // first ones.
    composetouch::raiseAboveShield(m_pRoot);
    onResetWnd();
}

void JN_LayerComposePlatform::onCloseClicked(engine::CCObject*)
{
    if (m_bBusy) return;
    popLayer(false);
}

void JN_LayerComposePlatform::onExit()
{
    // Done while leaving the scene, since the timeline has this object as its target.
    generalgrowth::forgetTimeline(m_pAnimation);
    QD_LayerWindow::onExit();
}

// Finds a label by the name the layout binds it under, and returns null for a name not in the
// table.
engine::CCLabelTTF* JN_LayerComposePlatform::getLabel(const char* member) const
{
    const struct {
        const char* name;
        engine::CCLabelTTF* label;
    } labels[] = {{"compose_name", m_pComposeName},    {"target_item_cost", m_pTargetCost},
                  {"target_item_level", m_pTargetLevel}, {"ttf_target_name", m_pTargetName},
                  {"ttf_target_star", m_pTargetStar},  {"target_item_name", m_product.name}};
    for (const auto& entry : labels)
        if (std::strcmp(entry.name, member) == 0) return entry.label;
    return nullptr;
}

bool JN_LayerComposePlatform::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                        engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    if (bindMember(name, "compose_name", node, m_pComposeName) ||
        bindMember(name, "target_item_icon", node, m_product.icon) ||
        bindMember(name, "target_item_frame", node, m_product.frame) ||
        bindMember(name, "target_item_name", node, m_product.name) ||
        bindMember(name, "target_item_cost", node, m_pTargetCost) ||
        bindMember(name, "target_item_level", node, m_pTargetLevel) ||
        bindMember(name, "ttf_target_name", node, m_pTargetName) ||
        bindMember(name, "ttf_target_star", node, m_pTargetStar) ||
        bindMember(name, "target_item_bg", node, m_pTargetBg) || bindMember(name, "eff", node, m_pEff))
        return true;
    char expected[32];
    for (int i = 0; i < kSlots; ++i) {
        // The layout counts from 1, so "icon3" goes to m_slots[2]. The sub-layouts share these
        // names, which lets a reload point the same slots at new nodes.
        std::snprintf(expected, sizeof expected, "frame%d", i + 1);
        if (bindMember(name, expected, node, m_slots[i].frame)) return true;
        std::snprintf(expected, sizeof expected, "icon%d", i + 1);
        if (bindMember(name, expected, node, m_slots[i].icon)) return true;
        std::snprintf(expected, sizeof expected, "name%d", i + 1);
        if (bindMember(name, expected, node, m_slots[i].name)) return true;
        std::snprintf(expected, sizeof expected, "bg%d", i + 1);
        if (bindMember(name, expected, node, m_slots[i].background)) return true;
    }
    return false;
}

engine::CallFuncOSelector JN_LayerComposePlatform::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                  const char* name)
{
    if (target != this || !name) return nullptr;
    // The layout's name is onCloseClick, the method's onCloseClicked; renaming one does not carry
    // over to the other.
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerComposePlatform::onCloseClicked);
    if (std::strcmp(name, "onSelectItemClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerComposePlatform::onSelectItemClicked);
    if (std::strcmp(name, "onProductClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerComposePlatform::onProductClicked);
    return nullptr;
}

engine::ControlSelector JN_LayerComposePlatform::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                               const char* name)
{
    if (target != this || !name) return nullptr;
    // Bound to the control variant, because onAutoInputClicked itself has no event parameter.
    if (std::strcmp(name, "onAutoInputClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerComposePlatform::onAutoInputControl);
    if (std::strcmp(name, "onComposeClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerComposePlatform::onComposeClicked);
    if (std::strcmp(name, "onRuleClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerComposePlatform::onRuleClicked);
    if (std::strcmp(name, "onResetClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerComposePlatform::onResetClicked);
    return nullptr;
}
