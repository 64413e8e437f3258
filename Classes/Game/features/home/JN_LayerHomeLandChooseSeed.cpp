/*
 * Lists the configured seeds as cells in two rows and passes the player's pick, together with the
 * machine number, to the main window. setDataSource must run before init, because init builds the
 * rows at once and finds no configuration without the interface. A rebuild empties both rows
 * first, so running it again adds no duplicates. A pick is reported upwards before the window
 * closes itself; the sowing request is sent by the main window, not here.
 */
#include "features/home/JN_LayerHomeLandChooseSeed.h"

#include <cstring>

#include "cocoa/CCArray.h"
#include "ui/frame/MemberBinding.h"
#include "model/home/JN_HomeLandConfigure.h"
#include "features/home/JN_HomeLandInterface.h"
#include "model/home/JN_HomeLandSeedCfg.h"
#include "model/home/JN_HomelandProduct.h"
#include "features/home/JN_LayerHomeLandMain.h"
#include "features/home/JN_NodeHomeLandSeed.h"
#include "features/home/detail/Ancestor.h"
#include "features/home/detail/ShieldedWindow.h"
#include "model/player/QD_RoleData.h"

namespace {

/// Appends `cell` to `row` one cell width after the cells already there.
void appendToRow(engine::CCNode* row, JN_NodeHomeLandSeed* cell)
{
    if (!row || !cell) return;
    // The count is taken before addChild so that it leaves out the new cell. With cells 100 wide
    // the first lands at x = 50 + 0 = 50 and the third at 50 + 200 = 250. Cells of unequal width
    // would overlap or leave gaps.
    const unsigned int before = row->getChildrenCount();
    row->addChild(cell);
    // Cells come after the window's shield, so their buttons are raised too.
    homewindow::raiseMenusAboveShield(cell);
    const engine::CCSize size = cell->getContentSize();
    cell->setPosition(engine::CCPoint(size.width * 0.5f + size.width * static_cast<float>(before), size.height * 0.5f));
}

}  // namespace

JN_LayerHomeLandChooseSeed::~JN_LayerHomeLandChooseSeed()
{
    releaseMember(node_coin);
    releaseMember(node_reputation);
}

bool JN_LayerHomeLandChooseSeed::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // A source of another class becomes null here, and onResetWnd then returns without building
    // rows.
    m_pInterface = dynamic_cast<JN_HomeLandInterface*>(source);
    holdDataSource(m_pInterface);
    return m_pInterface != nullptr;
}

bool JN_LayerHomeLandChooseSeed::init(uint16_t machineNumber)
{
    if (!QD_LayerWindow::init()) return false;
    if (!homewindow::addLayoutOverShield(this, kLayout)) return false;
    m_nMachineNumber = machineNumber;
    onResetWnd();
    return true;
}

void JN_LayerHomeLandChooseSeed::onResetWnd()
{
    JN_HomeLandConfigure* configure = m_pInterface ? m_pInterface->getConfigure() : nullptr;
    if (!configure) return;
    if (node_coin) node_coin->removeAllChildrenWithCleanup(true);
    if (node_reputation) node_reputation->removeAllChildrenWithCleanup(true);
    // Looked up once for the role's current level; each cell below takes its own amount from this
    // row.
    JN_HomelandProduct* product = configure->getBaseProduct(QD_RoleData::getInstance()->getLevel());
    engine::CCArray* seeds = configure->getSeeds();
    for (unsigned int i = 0; seeds && i < seeds->count(); ++i) {
        auto* seed = dynamic_cast<JN_HomeLandSeedCfg*>(seeds->objectAtIndex(i));
        // An entry that is not a seed ends the whole list, whereas a failed cell or another seed
        // type skips just that one.
        if (!seed) break;
        // The flag is true for the configuration's first seed alone, whichever row it goes to.
        JN_NodeHomeLandSeed* cell = JN_NodeHomeLandSeed::create(seed, i == 0);
        if (!cell) continue;
        if (seed->getType() == JN_HomeLandSeedCfg::kCoin)
            addCoinSeed(cell);
        else if (seed->getType() == JN_HomeLandSeedCfg::kReputation)
            addReputationSeed(cell);
        else
            continue;
        // Without a product row (an empty table) the product keeps its laid-out text.
        if (product)
            cell->setProduct(static_cast<uint32_t>(product->getRealProduct(seed->getTypeID(), seed->getType())));
    }
}

void JN_LayerHomeLandChooseSeed::addCoinSeed(JN_NodeHomeLandSeed* cell) { appendToRow(node_coin, cell); }

void JN_LayerHomeLandChooseSeed::addReputationSeed(JN_NodeHomeLandSeed* cell) { appendToRow(node_reputation, cell); }

void JN_LayerHomeLandChooseSeed::onSeedSelected(uint16_t seedItemId)
{
    auto* main = homewindow::nearestAncestor<JN_LayerHomeLandMain>(this);
    if (!main) return;
    // The report comes before popLayer, while this window is still in place and its machine number
    // can be read.
    main->onSelectedSeed(seedItemId, m_nMachineNumber);
    popLayer(false);
}

bool JN_LayerHomeLandChooseSeed::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                           engine::CCNode* node)
{
    if (target != this) return false;
    // The base class is asked last, for names that are neither of the two rows.
    return bindMember(name, "node_coin", node, node_coin) ||
           bindMember(name, "node_reputation", node, node_reputation) ||
           JN_FunctionMainWnd::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector JN_LayerHomeLandChooseSeed::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                     const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerHomeLandChooseSeed::onCloseClicked);
    return nullptr;
}

void JN_LayerHomeLandChooseSeed::onCloseClicked(engine::CCObject*) { popLayer(false); }
