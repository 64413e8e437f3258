/*
 * Builds a scrolling list of the player's generals whose contents, layout and closing behaviour
 * depend on a layer type and a position type. Initialisation stores these settings, loads a
 * layout, filters the owned generals into one array, measures a row and only then creates the
 * table, which reads the count, the row size and the cells back from this object. The array and
 * its count are shared state: the rebuild step sets both, and the table must be reloaded after it.
 * A stand-up request goes out through the team data, and its reply comes back through the socket
 * client and closes the list.
 */
#include "features/growth/QD_NodeGerList.h"

#include <cstdio>
#include <cstring>

#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "cocoa/CCArray.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "ui/widgets/NodeText.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "features/growth/QD_LayerGerSell.h"
#include "features/growth/QD_LayerGerUnion.h"
#include "features/player/QD_LayerShowPic.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_GerManager.h"
#include "features/player/QD_LayerRoleInfoHeader.h"
#include "features/growth/QD_NodeGerUnit.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "model/player/QD_TeamData.h"

namespace {

// The constructor and destructor both walk this table, while onServerMsgRecv tests the same two
// ids by literal, so a new id has to be added in both places.
constexpr uint16_t kStandUpReplies[] = {10408, 10453};

// The unchecked cast holds because reloadArray puts nothing but GerData into the list's array; the
// index must be below its count.
GerData* listGerAt(engine::CCArray* array, unsigned int index)
{
    return static_cast<GerData*>(array->objectAtIndex(index));
}

/// One exchange pass ordering of [from, to): for each m every later n is
/// compared with m and the two are exchanged when `greater(m, n)`.
template <typename Greater>
void exchangeSort(engine::CCArray* array, unsigned int from, unsigned int to, Greater greater)
{
    // Position m is read again after each exchange, so it ends up with the smallest remaining
    // element: 1, 3, 2 under "a > b" becomes 1, 2, 3. The cost is quadratic, equal elements may
    // change their relative order, and an empty or one-element range is left alone.
    for (unsigned int m = from; m < to; ++m)
        for (unsigned int n = m + 1; n < to; ++n)
            if (greater(listGerAt(array, m), listGerAt(array, n))) array->exchangeObjectAtIndex(m, n);
}

}  // namespace

QD_NodeGerList* QD_NodeGerList::create(int layerType, int pos, int type)
{
    auto* list = new QD_NodeGerList();
    // A new object starts with one reference. A failed init gives it up here, and the destructor
    // then undoes the socket registration; on success autorelease hands it over, so the caller
    // must add or retain the list to keep it.
    if (!list->init(layerType, pos, type, 0, 0)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

// Position and type are both 0, so layer types 2 and 3 pass through the same init path with no
// template id or uid.
QD_NodeGerList* QD_NodeGerList::create(int layerType) { return create(layerType, 0, 0); }

QD_NodeGerList* QD_NodeGerList::create(int layerType, unsigned short typeId, unsigned long long uid)
{
    auto* list = new QD_NodeGerList();
    if (!list->init(layerType, 0, 0, typeId, uid)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

QD_NodeGerList::QD_NodeGerList() : m_pGers(new engine::CCArray())
{
    SocketClient* socket = SocketClient::getInstance();
    // Registering here and not in init keeps it paired with the destructor, even when init fails.
    for (uint16_t id : kStandUpReplies)
        socket->registerResponseObject(id, static_cast<engine::NodeDataSelector>(&QD_NodeGerList::onServerMsgRecv),
                                       this);
}

QD_NodeGerList::~QD_NodeGerList()
{
    // The registration names this object as its target, so it has to be withdrawn before the
    // object goes away, provided the client still exists.
    if (SocketClient::isAlive())
        for (uint16_t id : kStandUpReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    m_pGers->release();
    releaseMember(m_pTable);
    releaseMember(now_show_node);
    releaseMember(scrollsize);
    releaseMember(Preson);
    releaseMember(nodePiece);
    releaseMember(m_pNodeGer);
    releaseMember(m_pGerNumber);
}

bool QD_NodeGerList::init(int layerType, int pos, int type, unsigned short typeId, unsigned long long uid)
{
    if (!QD_LayerWindow::init()) return false;
    // These fields come before reloadArray, whose filter reads the layer type, template id and
    // uid.
    m_nLayerType = layerType;
    m_nPos = pos;
    m_nType = type;
    m_nTypeID = typeId;
    m_nUID = uid;

    // Layer type 1 with type 0 or 2 takes the choice layout, but layer type 1 with type 1 takes
    // the room layout, as does layer type 0 with any type.
    const bool chooseLayout = layerType == 2 || layerType == 3 || layerType == 4 ||
                              ((layerType == 1 || layerType == 7) && (type == 0 || type == 2));
    m_bRoomLayout = !chooseLayout;
    // Loading binds the layout's named nodes through onAssignCCBMemberVariable, so the members can
    // be used only from here on, and one the layout doesn't name stays null.
    engine::CCNode* root = loadResource(m_bRoomLayout ? kLayoutRoom : kLayout);
    if (m_bRoomLayout) {
        if (Preson) {
            // Disabling a menu item makes it choose its visible image itself, so the three images
            // are set afterwards; the item then looks selected and can't be pressed.
            Preson->setEnabled(false);
            nodetext::show(Preson->getDisabledImage(), false);
            nodetext::show(Preson->getNormalImage(), false);
            nodetext::show(Preson->getSelectedImage(), true);
        }
        nodetext::show(nodePiece, false);
        const unsigned int pieces = ItemManager::getInstance()->getCanComposGerNum();
        nodetext::show(m_pNodeGer, pieces > 0);
        if (pieces > 0 && m_pGerNumber) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", static_cast<int>(pieces));
            m_pGerNumber->setString(text);
        }
    }
    if (root) addChild(root);
    if (QD_LayerRoleInfoHeader* header = QD_LayerRoleInfoHeader::create()) addChild(header);

    // The count and the row size must both be ready before the table exists, since it asks for
    // them while laying out its cells.
    reloadArray();
    // This row is made only to be measured and is not added to the scene; without it the row size
    // keeps its default.
    if (QD_NodeGerUnit* probe = QD_NodeGerUnit::create(QD_NodeGerUnit::kProbeUID, false, false))
        m_rowSize = probe->getCellSize();

    if (scrollsize) {
        // The adjustment comes first because the table takes its view size from this node on the
        // next line.
        NSGameHelper::adjustScrollNode(scrollsize);
        m_pTable = engine::extension::CCTableView::create(this, scrollsize->getContentSize());
        if (m_pTable) {
            m_pTable->retain();
            m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
            m_pTable->setDelegate(this);
            // Top-down filling puts index 0 at the top, so the array order is the order seen on
            // screen; it is set before the data is loaded.
            m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
            scrollsize->addChild(m_pTable);
            m_pTable->reloadData();
        }
    }
    if (m_bRoomLayout) showCount();
    return true;
}

void QD_NodeGerList::showCount()
{
    if (!now_show_node) return;
    char text[32];
    std::snprintf(text, sizeof text, "数量%d", m_nCount);
    now_show_node->setString(text);
}

int QD_NodeGerList::reloadArray()
{
    // Only this list's references are dropped; the manager's own array is untouched and is read
    // again below.
    m_pGers->removeAllObjects();
    QD_GerManager* gers = QD_GerManager::getInstance();
    QD_TeamData* team = QD_TeamData::getInstance();
    engine::CCArray* owned = gers->getGerDataArray();
    // Needed only for the food list. If no template is found, each candidate is skipped and the
    // list ends up empty.
    GerTemplete* rankedUp = m_nLayerType == 4 ? gers->getGerTempleteByID(m_nTypeID) : nullptr;
    for (unsigned int i = 0; owned && i < owned->count(); ++i) {
        auto* ger = static_cast<GerData*>(owned->objectAtIndex(i));
        const bool experience = NSGameHelper::checkIsExperienceCard(static_cast<int>(ger->getGerTypeID()));
        if (m_nLayerType == 4) {
            GerTemplete* templ = gers->getGerTempleteByID(ger->getGerTypeID());
            // Food must have the same star as the general being ranked up: for a star 5 general, a
            // star 4 one is passed over.
            if (!templ || !rankedUp || templ->getGerStar() != rankedUp->getGerStar()) continue;
            // Leaves out the general being ranked up, those in the team, experience cards and
            // homeland generals, so none of them can be offered as food.
            if (ger->getGerID() == m_nUID || team->checkInTeam(ger) || experience || ger->getIsHomelandGer()) continue;
        } else if (m_nLayerType == 1 || m_nLayerType == 2 || m_nLayerType == 7) {
            // Layer types 1, 2 and 7 drop experience cards; types such as 0 and 3 reach the add
            // below unfiltered.
            if (experience) continue;
        }
        m_pGers->addObject(ger);
    }
    m_nCount = static_cast<int>(m_pGers->count());
    // Other layer types keep the order of the manager's array.
    if (m_nLayerType == 4 && m_nCount >= 2 && m_nTypeID != 0) sortArray();
    return m_nCount;
}

void QD_NodeGerList::sortArray()
{
    const unsigned int count = m_pGers->count();
    unsigned int same = 0;
    // Moves generals of the stored type to the front, with `same` as the boundary. For types 7, 5,
    // 7 and stored type 5, the exchange at m = 1 gives 5, 7, 7 and `same` = 1. It may disturb the
    // order of the others, which the sorts below settle.
    for (unsigned int m = 0; m < count; ++m) {
        if (listGerAt(m_pGers, m)->getGerTypeID() == m_nTypeID) {
            if (m != same) m_pGers->exchangeObjectAtIndex(m, same);
            ++same;
        }
    }
    // True means "exchange", so the order is ascending and the weakest come first: rank/level
    // pairs 2/10, 1/30, 1/5 end as 1/5, 1/30, 2/10.
    auto byRankLevel = [](GerData* a, GerData* b) {
        if (a->getGerQuallity() != b->getGerQuallity()) return a->getGerQuallity() > b->getGerQuallity();
        return a->getGerLevel() > b->getGerLevel();
    };
    // This group holds a single type, so no type id tie-break is needed.
    exchangeSort(m_pGers, 0, same, byRankLevel);
    exchangeSort(m_pGers, same, count, [&](GerData* a, GerData* b) {
        if (a->getGerQuallity() != b->getGerQuallity() || a->getGerLevel() != b->getGerLevel())
            return byRankLevel(a, b);
        // Reached only when rank and level are both equal; it keeps generals of one type next to
        // each other.
        return a->getGerTypeID() > b->getGerTypeID();
    });
}

void QD_NodeGerList::cs_ger_standup(unsigned long long uid)
{
    QD_Message::sharedQD_Message()->showMessage("等待", kWaitSeconds);
    // The stored position counts from 0 and the request from 1, so 0 is sent as 1. The sum is cut
    // to 8 bits, so positions must not exceed 254.
    const auto pos = static_cast<uint8_t>(m_nPos + 1);
    if (m_nType != 0)
        QD_TeamData::getInstance()->cs_ger_lieu_standup(pos, uid);
    else
        QD_TeamData::getInstance()->cs_ger_standup(pos, uid);
}

void QD_NodeGerList::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    if (!reply) return;
    SerBuffer* buf = reply->getData();
    // Opening the reply yields its id and has to precede the reader, which takes the result byte
    // from the same buffer.
    const uint16_t id = playermsg::openReply(buf);
    if (id != 10408 && id != 10453) return;
    uint8_t result = 0;
    playermsg::WireReader reader(buf);
    // An unreadable result or a value other than 1 leaves the list open, so another general can be
    // chosen.
    if (!reader.u8(result) || result != 1) return;
    // Timers stop before the list is closed, and nothing touches members after popLayer, which may
    // drop the last reference.
    unscheduleAllSelectors();
    popLayer(true);
}

engine::CCSize QD_NodeGerList::cellSizeForTable(engine::extension::CCTableView*) { return m_rowSize; }

unsigned int QD_NodeGerList::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return static_cast<unsigned int>(m_nCount);
}

engine::extension::CCTableViewCell* QD_NodeGerList::tableCellAtIndex(engine::extension::CCTableView*,
                                                                     unsigned int index)
{
    // A fresh cell is built on each request instead of reusing an old one, so no earlier row has
    // to be removed from it.
    auto* cell = new engine::extension::CCTableViewCell();
    cell->autorelease();
    reloadCellData(cell, static_cast<int>(index));
    return cell;
}

void QD_NodeGerList::reloadCellData(engine::extension::CCTableViewCell* cell, int index)
{
    // An index out of range leaves the cell empty, and tableCellAtIndex still returns it to the
    // table.
    if (!cell || index < 0 || index >= static_cast<int>(m_pGers->count())) return;
    GerData* ger = listGerAt(m_pGers, static_cast<unsigned int>(index));
    // Team membership is looked up when the row is built, so a later team change shows only after
    // the table reloads.
    QD_NodeGerUnit* row =
        QD_NodeGerUnit::create(ger->getGerID(), QD_TeamData::getInstance()->checkInTeam(ger), false);
    if (!row) return;
    // Centres the row in the scroll area: a width of 640 and a row height of 100 give (320, 50).
    // Without a scroll node the row's own width is used.
    const float width = scrollsize ? scrollsize->getContentSize().width : m_rowSize.width;
    row->setPosition(engine::CCPoint(width / 2, m_rowSize.height / 2));
    cell->addChild(row, 0, kUnitTag);
    row->setUnitType(m_nLayerType);
}

void QD_NodeGerList::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    // The array is rebuilt before the table reloads, because the reload asks for the new count and
    // builds rows from the new contents.
    reloadArray();
    if (m_pTable) m_pTable->reloadData();
    if (m_nLayerType != 2 && m_nLayerType != 3 && m_nLayerType != 4 && m_nType != 0 && m_nType != 2) showCount();
}

void QD_NodeGerList::onSoldClick(engine::CCObject*)
{
    if (QD_LayerGerSell* window = QD_LayerGerSell::create()) pushLayer(window, true);
}

void QD_NodeGerList::OnClickUnion(engine::CCObject*)
{
    if (QD_LayerGerUnion* window = QD_LayerGerUnion::create()) replaceLayer(window, false);
}

void QD_NodeGerList::onCloseClick(engine::CCObject*)
{
    // Layer type 0 leaves through the function manager; the others pop with false, unlike the
    // successful stand-up reply, which asks for a refresh.
    if (m_nLayerType != 0)
        popLayer(false);
    else
        JN_FunctionManager::getInstance()->goFunction(301, this);
}

void QD_NodeGerList::onGerPicClicked(engine::CCObject*, unsigned int)
{
    if (QD_LayerShowPic* window = QD_LayerShowPic::create(kShowPicGer)) pushLayer(window, true);
}

bool QD_NodeGerList::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base class gets the first chance at a name. After that, only names assigned to this
    // object are compared, and they must match the layout's spelling exactly.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    return bindMember(name, "now_show_node", node, now_show_node) ||
           bindMember(name, "scrollsize", node, scrollsize) || bindMember(name, "Preson", node, Preson) ||
           bindMember(name, "nodePiece", node, nodePiece) || bindMember(name, "m_pNodeGer", node, m_pNodeGer) ||
           bindMember(name, "m_pGerNumber", node, m_pGerNumber);
}

engine::CallFuncOSelector QD_NodeGerList::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    struct Entry {
        const char* name;
        engine::CallFuncOSelector selector;
    };
    // Names are matched by exact, case-sensitive comparison. The first two handlers have empty
    // bodies but are listed so that a layout naming them still gets a valid selector.
    static const Entry entries[] = {
        {"onLevelUpClicked", static_cast<engine::CallFuncOSelector>(&QD_NodeGerList::onLevelUpClicked)},
        {"onQualityUpClicked", static_cast<engine::CallFuncOSelector>(&QD_NodeGerList::onQualityUpClicked)},
        {"onSoldClick", static_cast<engine::CallFuncOSelector>(&QD_NodeGerList::onSoldClick)},
        {"OnClickUnion", static_cast<engine::CallFuncOSelector>(&QD_NodeGerList::OnClickUnion)},
        {"onCloseClick", static_cast<engine::CallFuncOSelector>(&QD_NodeGerList::onCloseClick)},
    };
    for (const Entry& e : entries)
        if (std::strcmp(name, e.name) == 0) return e.selector;
    return nullptr;
}

engine::ControlSelector QD_NodeGerList::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    // Control handlers also take an event argument, so they are resolved here, apart from the menu
    // item table; an unknown name gives null.
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onGerPicClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_NodeGerList::onGerPicClicked);
    return nullptr;
}
