/*
 * Fills both sides of the handbook with QD_PicShow entries: catalogues parsed from XML when first
 * looked up, and collected lists built from socket messages. The constructor makes the lists and
 * registers for the two message ids, and the destructor withdraws them. Incoming messages pass
 * from onServerMsgRecv() to readCodes(), which picks the list by the kind byte and unpacks one
 * code per entry.
 */
#include "model/player/QD_DataShowPic.h"

#include <cstring>

#include "Common/QD_XmlReader.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"
#include "model/player/QD_PicShow.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/XmlRows.h"

namespace {

QD_DataShowPic* g_dataShowPic = nullptr;

constexpr uint16_t kListReply = 11602;
constexpr uint16_t kNewPush = 11603;
// A wire code packs shape and id in decimal: 20000123 is shape 2 with id 123.
constexpr uint32_t kShapeFactor = 10000000;

struct ElementShape {
    const char* name;
    uint16_t shape;
};

/// Appends one entry per element named in `shapes` (root children, in order).
/// An element's first attribute "id" sets the id; the attribute looked at
/// next (or first, when there is no leading "id") may be "Activata". An
/// element without "id" first keeps id 0.
bool readCatalogue(const char* path, std::initializer_list<ElementShape> shapes, engine::CCArray* into)
{
    xmlDoc* doc = QD_XmlReader::readXml(path);
    if (doc == nullptr) return false;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* node = root ? root->children : nullptr; node != nullptr; node = node->next) {
        const ElementShape* match = nullptr;
        for (const ElementShape& shape : shapes)
            if (playerxml::isElement(node, shape.name)) match = &shape;
        // Children that match no listed name, whitespace text among them, and elements without
        // attributes give no entry.
        if (match == nullptr || !playerxml::hasAttributes(node)) continue;
        auto* entry = new QD_PicShow();
        entry->setShape(match->shape);
        // Attributes go by position: after a leading "id" only the very next one is tested, so in
        // an element with id, x and Activata the flag is not read.
        const xmlAttr* attr = node->properties;
        if (attr != nullptr && std::strcmp(playerxml::name(attr), "id") == 0) {
            entry->setID(static_cast<uint16_t>(playerxml::toInt(playerxml::text(attr))));
            attr = attr->next;
        }
        if (attr != nullptr && std::strcmp(playerxml::name(attr), "Activata") == 0)
            entry->setActivata(playerxml::toInt(playerxml::text(attr)) != 0);
        // The array holds its own reference, so the one from new is given back at once.
        into->addObject(entry);
        entry->release();
    }
    // The entries hold plain numbers and a flag, nothing that points into the document, so it can
    // go now.
    xmlFreeDoc(doc);
    return true;
}

}  // namespace

QD_DataShowPic* QD_DataShowPic::getInstance()
{
    if (!g_dataShowPic) g_dataShowPic = new QD_DataShowPic();
    return g_dataShowPic;
}

void QD_DataShowPic::destroyInstance()
{
    // The destructor, and with it the withdrawal of the socket ids, runs once no other holder
    // keeps a reference.
    if (g_dataShowPic != nullptr) g_dataShowPic->release();
    g_dataShowPic = nullptr;
}

QD_DataShowPic::QD_DataShowPic()
{
    // The lists are made before the ids are registered, so that a reply finds arrays to fill.
    for (engine::CCArray** list : {&m_pGerTemplete, &m_pEquipTemplete, &m_pTreasureTemplete, &m_pGerGather,
                                   &m_pEquipGather, &m_pTreasureGather})
        *list = new engine::CCArray();
    SocketClient* socket = SocketClient::getInstance();
    for (uint16_t id : {kListReply, kNewPush})
        socket->registerResponseObject(id, static_cast<engine::NodeDataSelector>(&QD_DataShowPic::onServerMsgRecv),
                                       this);
}

QD_DataShowPic::~QD_DataShowPic()
{
    // Keeps the teardown from reaching for a socket client that is already gone.
    if (SocketClient::isAlive())
        for (uint16_t id : {kListReply, kNewPush}) SocketClient::getInstance()->unregisterResponseObject(id, this);
    for (engine::CCArray* list :
         {m_pGerTemplete, m_pEquipTemplete, m_pTreasureTemplete, m_pGerGather, m_pEquipGather, m_pTreasureGather})
        list->release();
}

bool QD_DataShowPic::cs_gather_get_list(uint8_t kind)
{
    // The kind is sent unchecked; a value outside 1 to 3 is only sorted out on the reply, by
    // gatherList().
    playermsg::send(11601, kListReply, [kind](SerBuffer& data) { data.WriteUINT8(kind); });
    return true;
}

bool QD_DataShowPic::initGerTemplete() const
{
    // Set before the parse, so that a missing file costs one attempt and not one per lookup.
    m_bGerRead = true;
    // The shape is one more than the digit in the name: pic is 1, pic1 is 2, pic2 is 3. All three
    // go into one list, in file order.
    return readCatalogue("xml/pic/monster.xml", {{"pic", 1}, {"pic1", 2}, {"pic2", 3}}, m_pGerTemplete);
}

bool QD_DataShowPic::initEquipTemplete() const
{
    m_bEquipRead = true;
    return readCatalogue("xml/pic/equip.xml", {{"pic", 1}}, m_pEquipTemplete);
}

bool QD_DataShowPic::initTreasureTemplete() const
{
    m_bTreasureRead = true;
    return readCatalogue("xml/pic/treasure.xml", {{"pic", 1}}, m_pTreasureTemplete);
}

engine::CCArray* QD_DataShowPic::getGerTempletes() const
{
    // An explicit initGerTemplete() sets the flag too, so a lookup after it does not append the
    // rows a second time.
    if (!m_bGerRead) initGerTemplete();
    return m_pGerTemplete;
}

engine::CCArray* QD_DataShowPic::getEquipTempletes() const
{
    if (!m_bEquipRead) initEquipTemplete();
    return m_pEquipTemplete;
}

engine::CCArray* QD_DataShowPic::getTreasureTempletes() const
{
    if (!m_bTreasureRead) initTreasureTemplete();
    return m_pTreasureTemplete;
}

engine::CCArray* QD_DataShowPic::gatherList(uint8_t kind) const
{
    // Kind 2 is treasures and kind 3 equipment, not the order in which the members are declared.
    switch (kind) {
    case 1: return m_pGerGather;
    case 2: return m_pTreasureGather;
    case 3: return m_pEquipGather;
    default: return nullptr;
    }
}

// The body is the kind (u8), a count (u16) and that many codes (u32). An unknown kind is dropped
// before any list is touched.
void QD_DataShowPic::readCodes(SerBuffer* data, bool replace)
{
    uint8_t kind = 0;
    if (!data->ReadUINT8(&kind)) return;
    engine::CCArray* list = gatherList(kind);
    if (list == nullptr) return;
    // Comes before the count is read, so a reply with a count of 0 empties the list.
    if (replace) list->removeAllObjects();
    uint16_t count = 0;
    if (!data->ReadUINT16(&count)) return;
    bool logged = false;
    for (uint16_t i = 0; i < count; ++i) {
        uint32_t code = 0;
        if (!data->ReadUINT32(&code)) continue;
        const uint32_t id = code % kShapeFactor;
        // The largest u32, 4294967295, gives shape 429, so the cast to 16 bits below loses
        // nothing.
        const uint32_t shape = code / kShapeFactor;
        // An id past 16 bits would wrap onto another entry's id.
        if (id > 0xFFFF) {
            // Logged once per message, however many codes are skipped.
            if (!logged) engine::CCLog("handbook: code %u carries an id past 16 bits; skipped", code);
            logged = true;
            continue;
        }
        auto* entry = new QD_PicShow();
        entry->setID(static_cast<uint16_t>(id));
        entry->setShape(static_cast<uint16_t>(shape));
        entry->setActivata(false);
        list->addObject(entry);
        entry->release();
    }
}

bool QD_DataShowPic::sc_gather_get_list(SerBuffer* data)
{
    readCodes(data, true);
    return true;
}

bool QD_DataShowPic::sc_gather_new(SerBuffer* data)
{
    readCodes(data, false);
    return true;
}

void QD_DataShowPic::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    if (reply == nullptr) return;
    SerBuffer* data = reply->getData();
    // openReply() yields the message id that picks the reader; other ids are ignored.
    switch (playermsg::openReply(data)) {
    case kListReply: sc_gather_get_list(data); break;
    case kNewPush: sc_gather_new(data); break;
    default: break;
    }
}
