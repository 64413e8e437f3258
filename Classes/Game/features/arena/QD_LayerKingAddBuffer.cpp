/*
 * Puts up a window that shows the current bonus and sends a purchase request when one of two
 * buttons is pressed. init() registers for the kBuffReply response and then loads the layout,
 * which binds m_pDetail and the click handlers by name. A press shows a waiting message and calls
 * cs_king_buff() on the data manager; the answer arrives in onServerMsgRecv(), which redraws
 * through onRestWnd(). The level itself lives in QD_KingDataManager, so the redraw reads it and
 * the XML file afresh.
 */
#include "features/arena/QD_LayerKingAddBuffer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Common/QD_XmlReader.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "model/arena/QD_KingDataManager.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"

namespace {

constexpr const char* kKingAddBufferLayout = "ccbfiles/gui_king_addbuff.ccbi";
constexpr float kKingAddBufferRequestWait = 60.0f;

bool named(const xmlAttr* attribute, const char* name)
{
    // A null attribute gives false, so callers may pass the end of the attribute list, such as
    // value->next, without a test of their own.
    return attribute && attribute->name && std::strcmp(reinterpret_cast<const char*>(attribute->name), name) == 0;
}

/// The attribute's value as text ("" when it has none).
std::string valueOf(const xmlAttr* attribute)
{
    // The attribute must not be null here, unlike in named(). libxml2 keeps an attribute's text in
    // child nodes, and the first one is read.
    const xmlNode* text = attribute->children;
    return text && text->content ? reinterpret_cast<const char*>(text->content) : "";
}

/// A whole decimal number; false for anything else.
bool parseLevel(const std::string& text, long& level)
{
    // strtol would turn "" into 0 with `end` on the terminator, so without this test an empty
    // value would pass as level 0.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would make a
    // good number fail.
    errno = 0;
    level = std::strtol(text.c_str(), &end, 10);
    // `end` must have reached the terminator: "10" passes, while "10x" stops at the x and fails.
    return errno == 0 && end && *end == '\0';
}

}  // namespace

QD_LayerKingAddBuffer* QD_LayerKingAddBuffer::create() { return createWithInit<QD_LayerKingAddBuffer>(); }

QD_LayerKingAddBuffer::~QD_LayerKingAddBuffer()
{
    // The registration made in init() holds a pointer to this window and has to go before the
    // window does. The isAlive() test avoids asking for the client once it is gone.
    if (SocketClient::isAlive())
        SocketClient::getInstance()->unregisterResponseObject(QD_KingDataManager::kBuffReply, this);
    releaseMember(m_pDetail);
}

bool QD_LayerKingAddBuffer::init()
{
    if (!QD_LayerWindow::init()) return false;
    // The manager reads the result (and stores the new level) first.
    QD_KingDataManager::getInstance();
    // If the layout fails to load after this point, the destructor still takes the registration
    // back.
    SocketClient::getInstance()->registerResponseObject(
            QD_KingDataManager::kBuffReply,
            static_cast<engine::NodeDataSelector>(&QD_LayerKingAddBuffer::onServerMsgRecv), this);
    // Loading the layout fills m_pDetail through onAssignCCBMemberVariable(), so onRestWnd() has
    // to come after it.
    engine::CCNode* root = loadResource(kKingAddBufferLayout);
    if (!root) return false;
    addChild(root);
    onRestWnd();
    return true;
}

bool QD_LayerKingAddBuffer::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                       engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pDetail", node, m_pDetail);
}

engine::CallFuncOSelector QD_LayerKingAddBuffer::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                 const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onDetailCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerKingAddBuffer::onDetailCloseClick);
    return nullptr;
}

engine::ControlSelector QD_LayerKingAddBuffer::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                            const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onBufferOneClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerKingAddBuffer::onBufferOneClick);
    if (std::strcmp(name, "onBufferTowClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerKingAddBuffer::onBufferTowClick);
    return nullptr;
}

std::optional<std::string> QD_LayerKingAddBuffer::getDiscrible()
{
    // The document is freed before returning, so the result is a string of its own and not a
    // pointer into the tree.
    xmlDoc* doc = QD_XmlReader::readXml(kBuffFile);
    if (!doc) return std::nullopt;
    const long current = QD_KingDataManager::getInstance()->getBufferLevel();
    std::optional<std::string> found;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* element = root ? root->children : nullptr; element && !found; element = element->next) {
        // Blank text between elements is a sibling node in libxml2, so the type is tested before
        // the name is compared.
        if (element->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char*>(element->name), "buff") != 0)
            continue;
        const xmlAttr* value = element->properties;
        while (value && !named(value, "value")) value = value->next;
        long level = 0;
        // At level 3, value="3" followed at once by its description ends the search. If another
        // attribute stands between the two, `found` stays empty and the loop goes on to later
        // elements.
        if (!value || !parseLevel(valueOf(value), level) || level != current) continue;
        // The description must follow the level directly.
        if (named(value->next, "buffdiscrble")) found = valueOf(value->next);
    }
    xmlFreeDoc(doc);
    return found;
}

void QD_LayerKingAddBuffer::onRestWnd()
{
    QD_LayerWindow::onResetWnd();
    if (!m_pDetail) return;
    // A level is worth ten points: level 3 reads +30%, and level 10 reaches the +100% the label
    // gives as the maximum.
    const int percent = QD_KingDataManager::getInstance()->getBufferLevel() * 10;
    const std::string description = getDiscrible().value_or(" ");
    // Built by concatenation: a description of any length is shown whole.
    m_pDetail->setString(("本轮激励：+" + std::to_string(percent) + "%战斗力（最大+100%）\n" + description).c_str());
}

void QD_LayerKingAddBuffer::onBufferOneClick(engine::CCObject*, unsigned int)
{
    // This handler and onBufferTowClick() differ only in the choice they send, 1 or 2. The label
    // does not change until a reply arrives.
    QD_Message::sharedQD_Message()->showMessage(" ", kKingAddBufferRequestWait);
    QD_KingDataManager::getInstance()->cs_king_buff(1);
}

void QD_LayerKingAddBuffer::onBufferTowClick(engine::CCObject*, unsigned int)
{
    QD_Message::sharedQD_Message()->showMessage(" ", kKingAddBufferRequestWait);
    QD_KingDataManager::getInstance()->cs_king_buff(2);
}

void QD_LayerKingAddBuffer::onDetailCloseClick(engine::CCObject*) { popLayer(true); }

void QD_LayerKingAddBuffer::onServerMsgRecv(engine::CCNode*, void* response)
{
    SerBuffer* data = static_cast<SocketResponse*>(response)->getData();
    if (playermsg::openReply(data) != QD_KingDataManager::kBuffReply) return;
    uint8_t result = 0;
    // A failed read or a result other than 1 leaves the label as it is.
    if (!playermsg::WireReader(data).u8(result) || result != 1) return;
    if (const std::optional<std::string> description = getDiscrible())
        QD_Message::sharedQD_Message()->showMessage(description->c_str());
    // The label is redrawn even when the level has no description; in that case only the message
    // above is skipped.
    onRestWnd();
}
