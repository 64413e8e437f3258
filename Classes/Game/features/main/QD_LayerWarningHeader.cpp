/*
 * Turns server pushes into coloured lines of text that cross a strip one at a time.
 * onServerMsgRecv parses a push into a QD_HeadMessage and addMessage queues it; onPopItem takes
 * the head of the queue, render builds a chain of labels for it, and onStartMessageMove sends the
 * chain across the scroll view. When the move ends, onMoevMessageOver removes the chain and calls
 * onPopItem again, so the queue drains itself. The head stays queued while it is shown and
 * m_pCurrent merely points at it, so the two must be dropped together.
 */
#include "features/main/QD_LayerWarningHeader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CCBReader/CCBLiveNodes.h"
#include "Common/QD_XmlReader.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "actions/CCCallFuncN.h"
#include "actions/CCMoveTo.h"
#include "actions/CCSequence.h"
#include "model/campaign/QD_ChapterData.h"
#include "model/campaign/QD_ChapterManager.h"
#include "model/campaign/QD_DungeonData.h"
#include "cocoa/CCString.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/main/QD_HeadMessage.h"
#include "model/main/QD_MessageSpItem.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_GerManager.h"
#include "model/player/detail/Request.h"
#include "model/shop/QD_CallGeneralData.h"

namespace {

constexpr const char* kWarningHeaderLayout = "ccbfiles/gui_warning_header.ccbi";
constexpr engine::ccColor3B kNameColour{255, 99, 0};
constexpr engine::ccColor3B kPlaceColour{0, 255, 0};
/// Record ids that may stand in the parameter list of push 10308.
constexpr int kItemRecord = 10616;
constexpr int kGerRecord = 10418;

/// A string field; "" when absent or short.
std::string readString(SerBuffer* buffer)
{
    // The buffer hands over an allocated string, which is copied and freed here; a null result
    // becomes "".
    char* text = buffer->ReadString();
    std::string value = text ? text : "";
    std::free(text);
    return value;
}

// The width of T picks how many bytes are consumed, so the type named at each call is the wire
// format: readInt<uint16_t> takes two bytes even where the value is thrown away.
template <typename T>
T readInt(SerBuffer* buffer)
{
    T value{};
    switch (sizeof(T)) {
    case 1: buffer->ReadUINT8(&value); break;
    case 2: buffer->ReadUINT16(&value); break;
    case 4: buffer->ReadUINT32(&value); break;
    default: buffer->ReadUINT64(&value); break;
    }
    return value;
}

/// "[完美] " for ranks 10 to 19, then the name, then " +n" of rank mod 10.
std::string itemText(const std::string& name, int rank)
{
    // Rank 12 gives "[完美] name +2", rank 10 gives "[完美] name" without a suffix, rank 3 gives "name
    // +3" and rank 23 also gives "name +3", since the mark covers 10 to 19 alone.
    std::string text = (rank >= 10 && rank <= 19) ? "[完美] " + name : name;
    if (rank % 10 != 0) text += " +" + std::to_string(rank % 10);
    return text;
}

int localStar(const ItemTemplete* templete) { return templete ? templete->getItemStar() : 0; }

}  // namespace

QD_LayerWarningHeader* QD_LayerWarningHeader::m_pSharedLayer = nullptr;

QD_LayerWarningHeader* QD_LayerWarningHeader::create() { return createWithInit<QD_LayerWarningHeader>(); }

QD_LayerWarningHeader::QD_LayerWarningHeader()
{
    // The layer built last becomes the shared one.
    m_pSharedLayer = this;
    // The queue must exist before the handlers are registered, because onServerMsgRecv reads its
    // count straight away.
    m_pQueue = engine::CCArray::create();
    m_pQueue->retain();
    for (int id : kPushIds)
        SocketClient::getInstance()->registerResponseObject(
            id, static_cast<engine::NodeDataSelector>(&QD_LayerWarningHeader::onServerMsgRecv), this);
}

QD_LayerWarningHeader::~QD_LayerWarningHeader()
{
    if (SocketClient::isAlive())
        for (int id : kPushIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    unscheduleAllSelectors();
    m_pQueue->release();
    releaseMember(m_pHeaderInfo);
    releaseMember(m_pNode);
    // A newer layer may have taken the place already, and then its pointer must stay.
    if (m_pSharedLayer == this) m_pSharedLayer = nullptr;
}

bool QD_LayerWarningHeader::init()
{
    if (!engine::CCLayer::init()) return false;
    // Reading the layout calls back into onAssignCCBMemberVariable, so m_pNode and m_pHeaderInfo
    // are set only once this returns; the checks below depend on that.
    m_pRoot = readLayout(kWarningHeaderLayout, this);
    if (!m_pRoot || !m_pNode || !m_pHeaderInfo) return false;
    addChild(m_pRoot);
    m_pRoot->setVisible(false);  // shown with the first message
    // Takes its size from the layout's m_pNode, and that width later sets both the starting point
    // and the speed of a message.
    m_pScrollView = engine::extension::CCScrollView::create(m_pNode->getContentSize());
    if (!m_pScrollView) return false;
    m_pScrollView->setDirection(engine::extension::kCCScrollViewDirectionHorizontal);
    // The view only frames the messages crossing it: a finger does not drag
    // them (they would spring back), and the strip's close stays the only
    // control on it.
    m_pScrollView->setTouchEnabled(false);
    m_pNode->addChild(m_pScrollView);
    m_pScrollView->setContentOffset(engine::CCPoint(0, 0));
    // The server's announcements come on its clock and scroll by.
    engine::extension::CCBLiveNodes::set(this, "the server's announcements scroll by as they come");
    return true;
}

bool QD_LayerWarningHeader::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "headerInfo", node, m_pHeaderInfo) || bindMember(name, "m_pNode", node, m_pNode);
}

engine::CallFuncOSelector QD_LayerWarningHeader::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                 const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCommitClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerWarningHeader::onCommitClicked);
    return nullptr;
}

// Hides the layer itself, while onStartMessageMove shows m_pRoot; the running move and the queue
// are not touched.
void QD_LayerWarningHeader::onCommitClicked(engine::CCObject*) { setVisible(false); }

unsigned int QD_LayerWarningHeader::getQueueCount() const { return m_pQueue->count(); }

// ------------------------------------------------------------------ pushes

void QD_LayerWarningHeader::onServerMsgRecv(engine::CCNode*, void* data)
{
    auto* response = static_cast<SocketResponse*>(data);
    if (!response) return;
    SerBuffer* buffer = response->getData();
    // Must come before readMessage, which reads the body fields from wherever this leaves the
    // buffer.
    const int id = playermsg::openReply(buffer);
    // Checked before parsing, so a push that would be dropped costs no message object. A count
    // equal to kMaxQueued still passes, so the queue can reach kMaxQueued + 1 entries, the shown
    // one included.
    if (m_pQueue->count() > kMaxQueued) return;
    if (QD_HeadMessage* message = readMessage(id, buffer)) addMessage(message);
}

// Reads the body of one push into a message, field by field in wire order; the render methods must
// read the items back in the order they are added here. Ids without a case give null and nothing
// is queued.
QD_HeadMessage* QD_LayerWarningHeader::readMessage(int id, SerBuffer* body)
{
    QD_HeadMessage* message = QD_HeadMessage::create();
    message->setType(id);
    engine::CCArray* items = message->getItems();
    switch (id) {
    case 10212: {
        message->setRoleName(readString(body));
        QD_MessageSpItem* item = QD_MessageSpItem::create();
        // The id takes four bytes in the body but is kept in 16 bits, so four bytes must be read
        // for the next field to line up.
        item->setRewardValue(static_cast<uint16_t>(readInt<uint32_t>(body)));
        item->setRewardNum(readInt<uint8_t>(body));
        // The second item is a place, not a reward: its number holds the dungeon id and its value
        // the chapter id, with the dungeon first in the body. renderSentence looks them up that
        // way.
        QD_MessageSpItem* place = QD_MessageSpItem::create();
        place->setRewardNum(readInt<uint16_t>(body));
        place->setRewardValue(readInt<uint16_t>(body));
        items->addObject(item);
        items->addObject(place);
        break;
    }
    case 10301: message->setText(readString(body)); break;
    case 10307: message->setMessageID(static_cast<int16_t>(readInt<uint16_t>(body))); break;
    case 10308: {
        message->setMessageID(static_cast<int16_t>(readInt<uint16_t>(body)));
        const uint16_t count = readInt<uint16_t>(body);
        for (uint16_t i = 0; i < count; ++i) {
            // The first parameter that cannot be read ends the list, and the ones before it are
            // kept, so the message may carry fewer than count.
            engine::CCObject* parameter = getStringBuffer(body);
            if (!parameter) break;
            items->addObject(parameter);
        }
        break;
    }
    case 30001: {
        message->setRoleName(readString(body));
        QD_MessageSpItem* item = QD_MessageSpItem::create();
        // Type and number are stored as sent; renderSentence has them converted to a card when the
        // message is shown.
        item->setRewardType(readInt<uint8_t>(body));
        item->setRewardNum(readInt<uint32_t>(body));
        items->addObject(item);
        break;
    }
    case 30002: {
        message->setRoleName(readString(body));
        QD_MessageSpItem* item = QD_MessageSpItem::create();
        item->setRewardRank(static_cast<uint8_t>(readInt<uint16_t>(body)));
        // Read and dropped to step over two bytes; without it the value below would come from the
        // wrong place.
        readInt<uint16_t>(body);
        // Type 1 marks a general and type 2 an item, the same split getLabel makes.
        item->setRewardType(1);
        item->setRewardValue(readInt<uint16_t>(body));
        item->setRewardLevel(1);
        item->setRewardNum(1);
        items->addObject(item);
        break;
    }
    case 30003: {
        message->setRoleName(readString(body));
        QD_MessageSpItem* item = QD_MessageSpItem::create();
        item->setRewardValue(readInt<uint16_t>(body));
        // One byte is skipped here to reach the rank.
        readInt<uint8_t>(body);
        item->setRewardRank(readInt<uint8_t>(body));
        item->setRewardType(2);
        item->setRewardLevel(1);
        item->setRewardNum(1);
        items->addObject(item);
        break;
    }
    default: return nullptr;
    }
    return message;
}

// Reads one tagged parameter. Tags 241 to 246 give a CCString, while a first byte outside that
// range is taken as the high half of a two-byte record id and gives a QD_MessageSpItem. Null means
// the list cannot be read further.
engine::CCObject* QD_LayerWarningHeader::getStringBuffer(SerBuffer* buffer)
{
    // A parameter whose value the body does not hold ends the list like an
    // unknown tag: reading on would take its bytes for tags.
    uint8_t tag = 0;
    if (!buffer->ReadUINT8(&tag)) return nullptr;
    switch (tag) {
    case 241:
    case 245: {
        uint8_t value = 0;
        if (!buffer->ReadUINT8(&value)) return nullptr;
        // Exactly 1 reads as yes; any other value, such as 2, reads as no.
        if (tag == 245) return engine::CCString::create(value == 1 ? "是" : "否");
        return engine::CCString::createWithFormat("%d", value);
    }
    case 242: {
        uint16_t value = 0;
        if (!buffer->ReadUINT16(&value)) return nullptr;
        return engine::CCString::createWithFormat("%d", value);
    }
    case 243: {
        uint32_t value = 0;
        if (!buffer->ReadUINT32(&value)) return nullptr;
        // Shown as a signed number, so 4294967295 appears as -1.
        return engine::CCString::createWithFormat("%d", static_cast<int>(value));
    }
    case 244: {
        uint64_t value = 0;
        if (!buffer->ReadUINT64(&value)) return nullptr;
        return engine::CCString::createWithFormat("%lld", static_cast<long long>(value));
    }
    case 246: {
        uint16_t length = 0;
        // The length is compared with the bytes left before the string is allocated, so a length
        // larger than the body allocates nothing. A length of 0 is valid and gives an empty text.
        if (!buffer->ReadUINT16(&length) || buffer->remaining() < length) return nullptr;
        std::string value(length, '\0');
        if (length > 0 && !buffer->Read(&value[0], length)) return nullptr;
        return engine::CCString::create(value);
    }
    default: break;
    }
    uint8_t low = 0;
    if (!buffer->ReadUINT8(&low)) return nullptr;
    // Bytes 41 and 120 make 41 * 256 + 120 = 10616, an item; bytes 40 and 178 make 10418, a
    // general. Neither high byte collides with the tags above.
    const int record = (tag << 8) | low;
    if (record == kItemRecord) {
        uint16_t id = 0, number = 0;
        uint8_t level = 0, rank = 0;
        // The fields are read left to right and the first failure stops the chain, so a half-read
        // record is not returned.
        if (!buffer->ReadUINT16(&id) || !buffer->ReadUINT8(&level) || !buffer->ReadUINT8(&rank) ||
            !buffer->ReadUINT16(&number))
            return nullptr;
        QD_MessageSpItem* item = QD_MessageSpItem::create();
        item->setRewardType(2);
        item->setRewardValue(id);
        item->setRewardLevel(level);
        item->setRewardRank(rank);
        item->setRewardNum(number);
        return item;
    }
    if (record == kGerRecord) {
        uint16_t rank = 0, level = 0, type = 0;
        if (!buffer->ReadUINT16(&rank) || !buffer->ReadUINT16(&level) || !buffer->ReadUINT16(&type)) return nullptr;
        QD_MessageSpItem* item = QD_MessageSpItem::create();
        item->setRewardType(1);
        // The rank comes as 16 bits and its low 8 are kept.
        item->setRewardRank(static_cast<uint8_t>(rank));
        item->setRewardLevel(level);
        item->setRewardValue(type);
        item->setRewardNum(1);
        return item;
    }
    return nullptr;
}

// ------------------------------------------------------------------ queue

void QD_LayerWarningHeader::addMessage(QD_HeadMessage* message)
{
    // The limit is tested again here because the method can be handed a message directly, not only
    // by onServerMsgRecv.
    if (!message || m_pQueue->count() > kMaxQueued) return;
    m_pQueue->addObject(message);
    // Starts the strip when it is idle. While a message is crossing, the new one waits for
    // onMoevMessageOver to reach it.
    if (!m_pCurrent) onPopItem();
}

// Finishes the current message, if there is one, and starts the next that has something to show.
// With A shown and B and C waiting, A is removed, B is removed too if it renders nothing, and C
// starts. An emptied queue leaves m_pCurrent null, which is what lets addMessage start the strip
// again.
void QD_LayerWarningHeader::onPopItem()
{
    if (m_pCurrent) {
        m_pQueue->removeObjectAtIndex(0);
        m_pCurrent = nullptr;
    }
    // A message that shows nothing is finished at once: a loop, so a run of
    // them cannot deepen the stack.
    while (m_pQueue->count() > 0) {
        m_pCurrent = static_cast<QD_HeadMessage*>(m_pQueue->objectAtIndex(0));
        if (render(m_pCurrent)) return;
        m_pQueue->removeObjectAtIndex(0);
        m_pCurrent = nullptr;
    }
}

// Returns true once a message has started to move. False makes onPopItem discard it at once;
// returning true without a running move would stall the queue, since the end of the move is what
// calls onPopItem next.
bool QD_LayerWarningHeader::render(QD_HeadMessage* message)
{
    switch (message->getType()) {
    // setHeaderString returns nothing, so success is read from m_pCurrentLabel, which it clears
    // first and onStartMessageMove sets again.
    case 10301: setHeaderString(message->getText().c_str()); return m_pCurrentLabel != nullptr;
    case 10307: {
        const std::string text = getMessageByID(static_cast<short>(message->getMessageID()));
        if (text.empty()) return false;
        setHeaderString(text.c_str());
        return m_pCurrentLabel != nullptr;
    }
    case 10308: return renderTemplate(message);
    default: return renderSentence(message);
    }
}

void QD_LayerWarningHeader::loadTemplates()
{
    // Set before the file is read, so a missing or broken file is tried once and every template
    // then counts as unknown.
    m_bTemplatesLoaded = true;
    xmlDoc* doc = QD_XmlReader::readXml(kTemplateFile);
    if (!doc) return;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* node = root ? root->children : nullptr; node; node = node->next) {
        // Text and comment nodes between the elements are skipped along with elements of other
        // names.
        if (node->type != XML_ELEMENT_NODE || xmlStrcmp(node->name, BAD_CAST "message") != 0) continue;
        int id = 0;
        bool hasId = false;
        std::string text;
        for (const xmlNode* child = node->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE) continue;
            xmlChar* content = xmlNodeGetContent(child);
            const std::string value = content ? reinterpret_cast<const char*>(content) : "";
            xmlFree(content);
            if (xmlStrcmp(child->name, BAD_CAST "mesid") == 0) {
                id = std::atoi(value.c_str());
                // The text is taken only after the id has been seen, so within a message element
                // mesid must stand before messtr.
                hasId = true;
            } else if (xmlStrcmp(child->name, BAD_CAST "messtr") == 0 && hasId) {
                text = value;
            }
        }
        // The first entry of an id wins and later duplicates are ignored. An id without text is
        // stored as "", which the renderers treat like an unknown id.
        if (hasId && !m_templates.count(id)) m_templates[id] = text;
    }
    xmlFreeDoc(doc);
}

// Loads the templates on first use. Both callers read "" as nothing to show and skip the message.
std::string QD_LayerWarningHeader::getMessageByID(short id)
{
    if (!m_bTemplatesLoaded) loadTemplates();
    auto found = m_templates.find(id);
    return found == m_templates.end() ? std::string() : found->second;
}

// ------------------------------------------------------------------ labels

engine::CCLabelTTF* QD_LayerWarningHeader::makeLabel(const std::string& text) const
{
    // The layout's headerInfo label serves as the pattern for font, size and colour, so restyling
    // it in the layout restyles each message. Callers recolour single labels afterwards.
    engine::CCLabelTTF* label =
        engine::CCLabelTTF::create(text.c_str(), m_pHeaderInfo->getFontName(), m_pHeaderInfo->getFontSize());
    if (label) label->setColor(m_pHeaderInfo->getColor());
    return label;
}

// Makes the label for one template parameter: plain text in the header colour, items and generals
// in the colour of their star. An unknown object or id yields a single space, so the text around
// it still reads on.
engine::CCLabelTTF* QD_LayerWarningHeader::getLabel(engine::CCObject* parameter)
{
    if (auto* text = dynamic_cast<engine::CCString*>(parameter)) return makeLabel(text->getCString());
    auto* item = dynamic_cast<QD_MessageSpItem*>(parameter);
    if (!item) return makeLabel(" ");
    // Type 2 is looked up among the items; every other type is taken as a general.
    if (item->getRewardType() == 2) {
        const ItemTemplete* templete = ItemManager::getInstance()->getItemTempleteByID(item->getRewardValue());
        if (!templete) return makeLabel(" ");
        engine::CCLabelTTF* label = makeLabel(itemText(templete->getName(), item->getRewardRank()));
        if (label) NSGameHelper::setQualityColor(label, localStar(templete));
        return label;
    }
    QD_GerManager* generals = QD_GerManager::getInstance();
    const GerTemplete* templete = generals->getGerTempleteByID(item->getRewardValue());
    if (!templete) return makeLabel(" ");
    engine::CCLabelTTF* label = makeLabel(generals->getGerRealName(item->getRewardValue(), item->getRewardRank()));
    if (label) NSGameHelper::setQualityColor(label, templete->getGerStar());
    return label;
}

void QD_LayerWarningHeader::setHeaderString(const char* text)
{
    // Cleared first, so that a label that cannot be made leaves null behind for render to see.
    m_pCurrentLabel = nullptr;
    engine::CCLabelTTF* label = makeLabel(text ? text : "");
    if (label) showLabels({label});
}

// Splits the template at its placeholders, each three characters long: '[', a letter and one more
// that is not checked. "A[r]B" gives the label "A", the first parameter in the name colour, then
// "B" from index 4. Parameters are used up in order; surplus ones are ignored, and a placeholder
// without one leaves no label.
bool QD_LayerWarningHeader::renderTemplate(QD_HeadMessage* message)
{
    m_pCurrentLabel = nullptr;
    const std::string text = getMessageByID(static_cast<short>(message->getMessageID()));
    if (text.empty()) return false;
    // A parameter gets its label when a placeholder takes it: a body may
    // carry thousands of parameters for a template that shows two.
    engine::CCArray* items = message->getItems();
    std::vector<engine::CCLabelTTF*> labels;
    size_t next = 0;
    size_t at = 0;
    while (at < text.size()) {
        // Searching by byte works because libxml2 returns UTF-8, where '[' cannot occur inside a
        // longer character.
        const size_t open = text.find('[', at);
        const size_t end = open == std::string::npos ? text.size() : open;
        if (end > at)
            if (engine::CCLabelTTF* run = makeLabel(text.substr(at, end - at))) labels.push_back(run);
        // A '[' without room for its three characters ends the text.
        if (open == std::string::npos || open + 3 > text.size()) break;
        if (next < items->count()) {
            engine::CCLabelTTF* parameter = getLabel(items->objectAtIndex(next++));
            if (parameter) {
                const char letter = text[open + 1];
                // The letter s puts the parameter back into the header colour and r into the name
                // colour; other letters keep the colour getLabel chose.
                if (letter == 's') parameter->setColor(m_pHeaderInfo->getColor());
                if (letter == 'r') parameter->setColor(kNameColour);
                labels.push_back(parameter);
            }
        }
        at = open + 3;
    }
    return showLabels(labels);
}

bool QD_LayerWarningHeader::renderSentence(QD_HeadMessage* message)
{
    m_pCurrentLabel = nullptr;
    engine::CCArray* items = message->getItems();
    auto* first = items->count() > 0 ? dynamic_cast<QD_MessageSpItem*>(items->objectAtIndex(0)) : nullptr;
    // Each sentence below reads its reward from the first item, so a message without one shows
    // nothing.
    if (!first) return false;
    std::vector<engine::CCLabelTTF*> labels;
    // Appends a label in sentence order and hands it back for recolouring. The result is null when
    // the label cannot be made, and that piece is then left out.
    auto add = [this, &labels](const std::string& text) {
        engine::CCLabelTTF* label = makeLabel(text);
        if (label) labels.push_back(label);
        return label;
    };
    auto addName = [&]() {
        if (engine::CCLabelTTF* name = add(message->getRoleName())) name->setColor(kNameColour);
    };
    auto addQuality = [&](const std::string& text, bool known, int star) {
        // Without a known template there is no star to go by, and the text stays in the header
        // colour.
        engine::CCLabelTTF* label = add(text);
        if (label && known) NSGameHelper::setQualityColor(label, star);
    };
    ItemManager* itemStore = ItemManager::getInstance();
    switch (message->getType()) {
    case 10212: {
        // Chapter and dungeon are both needed for the place, joined as "chapter-dungeon". If
        // either is unknown, the place stays empty and the rest of the sentence is still shown.
        auto* place = items->count() > 1 ? dynamic_cast<QD_MessageSpItem*>(items->objectAtIndex(1)) : nullptr;
        std::string where;
        if (place) {
            QD_ChapterManager* chapters = QD_ChapterManager::getInstance();
            const QD_ChapterData* chapter = chapters->getChapterDataByID(place->getRewardValue());
            engine::CCArray* dungeons = chapter ? chapters->getDungeonArrayByChapterID(chapter->getID()) : nullptr;
            for (unsigned int i = 0; dungeons && i < dungeons->count(); ++i) {
                auto* dungeon = static_cast<QD_DungeonData*>(dungeons->objectAtIndex(i));
                if (dungeon->getID() == place->getRewardNum()) {
                    where = chapter->name + "-" + dungeon->name;
                    break;
                }
            }
        }
        const ItemTemplete* templete = itemStore->getItemTempleteByID(first->getRewardValue());
        add("恭喜 ");
        addName();
        add("，在冒险");
        if (engine::CCLabelTTF* label = add(where)) label->setColor(kPlaceColour);
        add("中，幸运的获得了");
        addQuality((templete ? templete->getName() : std::string()) + " * " + std::to_string(first->getRewardNum()),
                   templete != nullptr, localStar(templete));
        break;
    }
    case 30001: {
        sCallGeneralCard card;
        QD_CallGeneralData::getInstance()->convertDataToCard(&card, static_cast<kmCardType>(first->getRewardType()),
                                                              first->getRewardNum());
        // Stands in the sentence when the card's type or id matches no template, uncoloured
        // because known stays false.
        std::string name = "error";
        bool known = false;
        int star = 0;
        if (card.getType() == kmCardType_Ger) {
            if (const GerTemplete* ger =
                    QD_GerManager::getInstance()->getGerTempleteByID(static_cast<unsigned short>(card.getID()))) {
                name = ger->getGerName();
                known = true;
                star = ger->getGerStar();
            }
        } else if (card.getType() == kmCardType_Item) {
            if (const ItemTemplete* item = itemStore->getItemTempleteByID(static_cast<uint16_t>(card.getID()))) {
                name = item->getName();
                known = true;
                star = item->getItemStar();
            }
        }
        add("恭喜 ");
        addName();
        add(" 在精灵宝藏活动中幸运的获得了极品: ");
        addQuality(name, known, star);
        add(" * " + std::to_string(card.getNum()) + " ");
        break;
    }
    case 30002: {
        QD_GerManager* generals = QD_GerManager::getInstance();
        const GerTemplete* ger = generals->getGerTempleteByID(first->getRewardValue());
        add("恭喜");
        addName();
        add(",将自己的一只精灵成功进化,获得");
        // The name comes from the id and rank even when no template is found; the template only
        // decides the colour.
        addQuality(generals->getGerRealName(first->getRewardValue(), first->getRewardRank()), ger != nullptr,
                   ger ? ger->getGerStar() : 0);
        break;
    }
    case 30003: {
        const ItemTemplete* templete = itemStore->getItemTempleteByID(first->getRewardValue());
        add("恭喜");
        addName();
        add(",成功精炼出");
        addQuality(itemText(templete ? templete->getName() : std::string(), first->getRewardRank()),
                   templete != nullptr, localStar(templete));
        break;
    }
    default: return false;
    }
    return showLabels(labels);
}

// Chains the labels into one line and sets it moving. The labels must be non-null and without a
// parent, since each is added to the one before it and the first to the scroll view. False means
// there was nothing to show.
bool QD_LayerWarningHeader::showLabels(const std::vector<engine::CCLabelTTF*>& labels)
{
    if (labels.empty()) return false;
    m_fMessageWidth = 0;
    engine::CCLabelTTF* previous = nullptr;
    for (engine::CCLabelTTF* label : labels) {
        const engine::CCSize size = label->getContentSize();
        // The total width decides how far the chain must travel to clear the strip.
        m_fMessageWidth += size.width;
        if (previous) {
            // Each label hangs off the previous one, just right of it and
            // centred on its height, so moving the first moves them all.
            const engine::CCSize before = previous->getContentSize();
            // Positions are relative to the previous label's lower left corner: after a label 100
            // wide, one 60 wide is centred at x 130 and so covers 100 to 160.
            label->setPosition(engine::CCPoint(before.width + size.width / 2, before.height / 2));
            previous->addChild(label);
        }
        previous = label;
    }
    m_pScrollView->getContainer()->addChild(labels.front());
    onStartMessageMove(labels.front());
    return true;
}

void QD_LayerWarningHeader::onStartMessageMove(engine::CCLabelTTF* first)
{
    if (!first) return;
    m_pCurrentLabel = first;
    m_pRoot->setVisible(true);
    const engine::CCSize view = m_pScrollView->getViewSize();
    const float ownWidth = first->getContentSize().width;
    // A label is placed by its centre, so half its width is added to have the left edge start
    // exactly at the strip's right edge.
    const engine::CCPoint start(view.width + ownWidth / 2, view.height / 2);
    // For labels of 100 and 60 the first centre ends at -160, which puts the chain between -210
    // and -50, fully past the left edge.
    const engine::CCPoint end(-m_fMessageWidth, first->getContentSize().height / 2);
    first->setPosition(start);
    // The speed is a tenth of the strip per second, so longer messages take longer instead of
    // moving faster. In a strip 600 wide, a single label of 100 goes from 650 to -100 at 60 per
    // second, in 12.5 seconds. The 1 avoids a division by zero for a strip without width.
    const float speed = view.width > 0 ? view.width / 10 : 1;
    const float duration = (start.x - end.x) / speed;
    first->runAction(engine::CCSequence::create(
        engine::CCMoveTo::create(duration, end),
        engine::CCCallFuncN::create(this, static_cast<engine::CallFuncNSelector>(&QD_LayerWarningHeader::onMoevMessageOver))));
}

void QD_LayerWarningHeader::onMoevMessageOver(engine::CCNode* label)
{
    // Cleared before the label leaves the view, since the pointer must not outlast it.
    if (label == m_pCurrentLabel) m_pCurrentLabel = nullptr;
    // The other labels hang below the first and go with it.
    if (label) label->removeFromParentAndCleanup(true);
    // Comes last, because it may set a new m_pCurrentLabel at once.
    onPopItem();
}
