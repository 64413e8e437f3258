/*
 * Offers refill items for a resource that has run out. A kind from 1 to 3 selects the item
 * templates, the texts and the role's amount; showRechargeWndByType collects the matching uids and
 * pushes a list of them onto the caller's window. The list comes back to describe whenever it
 * refreshes its text.
 */
#include "features/shop/JN_RechargeSystem.h"

#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/frame/QD_LayerWindow.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_RoleData.h"
#include "features/shop/JN_LayerRechargeItemList.h"

namespace {

JN_RechargeSystem* g_rechargeSystem = nullptr;

struct KindTexts {
    const char* title;
    const char* usedUp;
    const char* hint;
};

// Indexed by kind - 1, so the order must match the cases in resourceOf.
const KindTexts kKinds[] = {
    {"补充体力", "亲！您的体力用完了，请恢复体力", "亲！使用体力药剂可以恢复体力哟"},
    {"补充行动力", "亲！您的探险次数用完了，请恢复探险次数", "亲！使用行动药剂可以恢复探险次数哟"},
    {"增加挑战次数", "亲，您的挑战次数用完了，请恢复挑战次数", "亲，使用挑战书可以恢复挑战次数哟"},
};

/// The role's current amount of the kind's resource.
long long resourceOf(int kind)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    switch (kind) {
    case 1: return role->getEnergy();
    case 2: return role->getDiscoveryTimes();
    // Stands for kind 3; describe has turned other kinds away before calling.
    default: return role->getPVPTimes();
    }
}

}  // namespace

JN_RechargeSystem* JN_RechargeSystem::getInstance()
{
    if (!g_rechargeSystem) g_rechargeSystem = new JN_RechargeSystem();
    return g_rechargeSystem;
}

bool JN_RechargeSystem::hasInstance() { return g_rechargeSystem != nullptr; }

void JN_RechargeSystem::destroyInstance()
{
    delete g_rechargeSystem;
    // Cleared so that hasInstance answers false and the next getInstance makes a new object,
    // without the asks recorded so far.
    g_rechargeSystem = nullptr;
}

void JN_RechargeSystem::collectOffer(int kind, std::vector<uint64_t>& out)
{
    // Emptied before the range check, so an unknown kind yields an empty offer and not the
    // caller's old content.
    out.clear();
    if (kind < 1 || kind > 3) return;
    ItemManager* items = ItemManager::getInstance();
    std::vector<uint16_t> templates;
    items->getUseItemTidByType(kind, templates);
    for (uint16_t id : templates) {
        // A template for which the item manager reports 0 times adds nothing to the offer.
        if (items->getUseItemLastTimesByTID(id) == 0) continue;
        NSGameHelper::getOtherItemByTypeID(id, out);
    }
}

const char* JN_RechargeSystem::describe(int kind)
{
    if (kind < 1 || kind > 3) return "";
    const KindTexts& texts = kKinds[kind - 1];
    // For kind 2 with 0 discovery times this gives the second row's used-up text; with 5 left, its
    // use hint.
    return resourceOf(kind) == 0 ? texts.usedUp : texts.hint;
}

bool JN_RechargeSystem::showRechargeWndByType(int kind, QD_LayerWindow* window)
{
    // Each ask is recorded before any check, so refused ones are kept too, and the two lists stay
    // in step by index.
    m_askedKinds.push_back(kind);
    m_askedHosts.push_back(window);
    if (kind < 1 || kind > 3) return false;
    std::vector<uint64_t> offer;
    collectOffer(kind, offer);
    // False tells the caller that no list was shown.
    if (offer.empty() || window == nullptr) return false;
    JN_LayerRechargeItemList* list = JN_LayerRechargeItemList::create();
    if (list == nullptr) return false;
    list->setTitle(kKinds[kind - 1].title);
    list->setKind(kind);
    list->setItems(offer);
    window->pushLayer(list, false);
    return true;
}
