/*
 * Builds one chat row from a message and reacts to a tap on it. While init reads the layout,
 * onAssignCCBMemberVariable picks up the menu that clearTouchArt then works on; after that a rich
 * box is filled with the text from formatLine. formatLine chooses a template through templeteIdFor
 * and fills its pattern with the escaped fields and the local time. A tap arrives at onClickRole
 * through the selector resolver and climbs the parents to the chat list.
 */
#include "features/social/QD_NodeChatInformation.h"

#include <cstring>
#include <ctime>
#include <vector>

#include "model/base/CheckedFormat.h"
#include "model/base/LayoutReading.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/RichBox.h"
#include "cocoa/CCArray.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemSprite.h"
#include "platform/CCCommon.h"
#include "model/player/QD_RoleData.h"
#include "model/player/QD_TitleManager.h"
#include "model/player/QD_TitleTemplete.h"
#include "model/social/QD_ChatData.h"
#include "model/social/QD_ChatDataManager.h"
#include "features/social/QD_LayerChatBoard.h"
#include "features/social/QD_LayerChatList.h"
#include "model/activities/QD_MoneyEevntManager.h"
#include "model/activities/QD_MoneySignEmperor.h"

namespace {

constexpr int kEmperorTemplete = 2;
constexpr int kOwnTemplete = 1;
constexpr int kOtherTemplete = 0;

using checkedformat::Arg;

/// The title's name up to its first "[".
std::string titleText(uint8_t title)
{
    // An unknown id gives an empty text. "Knight[3]" becomes "Knight", and a name that begins with
    // "[" becomes empty.
    QD_TitleTemplete* row = QD_TitleManager::getInstance()->getTitleByID(title);
    if (!row) return std::string();
    std::string name = row->getTitleName();
    const std::string::size_type bracket = name.find('[');
    if (bracket != std::string::npos) name.resize(bracket);
    return name;
}

}  // namespace

QD_NodeChatInformation* QD_NodeChatInformation::create(QD_ChatData* message)
{
    auto* cell = new QD_NodeChatInformation();
    if (!cell->init(message)) {
        // The new object holds one reference, so this release destroys it; the destructor copes
        // with a message that was not set yet.
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

QD_NodeChatInformation::~QD_NodeChatInformation()
{
    if (m_pMessage) m_pMessage->release();
}

bool QD_NodeChatInformation::init(QD_ChatData* message)
{
    if (!QD_LayerWindow::init()) return false;
    if (message) {
        // Retained before the layout is read, so each later return leaves one reference for the
        // destructor to release.
        message->retain();
        m_pMessage = message;
    }
    m_pRoot = readLayout(kLayout, this);
    // A missing layout still counts as success: the row exists without a line, and getNodeSize
    // reports an empty size.
    if (!m_pRoot) return true;
    addChild(m_pRoot);
    // Must follow readLayout, because m_pMenu is set by the member callback and is null until
    // then.
    clearTouchArt();
    if (!m_pMessage) return true;
    m_pRichBox = RichBox::create();
    if (!m_pRichBox) return true;
    const engine::CCSize row = m_pRoot->getContentSize();
    sRbfContent* content = m_pRichBox->getRbContent();
    // A row 640 wide leaves 612 for the text.
    content->width = row.width - kTextMargin;
    content->height = row.height;
    content->scrollable = 0;
    content->text = formatLine(*m_pMessage);
    m_pRichBox->setPositionY(kTextY);
    m_pRoot->addChild(m_pRichBox);
    // Size and text were written straight into the content, so the box parses again once both are
    // in place.
    m_pRichBox->reparse();
    return true;
}

void QD_NodeChatInformation::clearTouchArt()
{
    // The row's touch area is drawn with a fully transparent image: it keeps
    // its size and its touches without the fill of a row-wide quad per frame.
    engine::CCArray* items = m_pMenu ? m_pMenu->getChildren() : nullptr;
    for (unsigned int i = 0; items && i < items->count(); ++i) {
        auto* item = dynamic_cast<engine::CCMenuItemSprite*>(items->objectAtIndex(i));
        if (!item || !item->getNormalImage()) continue;
        engine::CCNode* area = engine::CCNode::create();
        // The size is taken from the old normal image before setNormalImage replaces that image
        // below.
        area->setContentSize(item->getNormalImage()->getContentSize());
        item->setSelectedImage(nullptr);
        item->setDisabledImage(nullptr);
        item->setNormalImage(area);
    }
}

engine::CCSize QD_NodeChatInformation::getNodeSize() const
{
    return m_pRoot ? m_pRoot->getContentSize() : engine::CCSize();
}

int QD_NodeChatInformation::templeteIdFor(const QD_ChatData& message)
{
    const std::string& emperor = QD_MoneyEevntManager::getInstance()->getSignEmperor()->getEmperorName();
    // The emperor is tested first, so a player who is the emperor gets template 2 on their own
    // lines too. The empty check keeps a message without a name from matching when there is no
    // emperor.
    if (!emperor.empty() && message.m_name == emperor) return kEmperorTemplete;
    if (static_cast<int64_t>(message.getRoleID()) == QD_RoleData::getInstance()->getUID()) return kOwnTemplete;
    return kOtherTemplete;
}

std::string QD_NodeChatInformation::formatLine(const QD_ChatData& message)
{
    const int id = templeteIdFor(message);
    QD_ChatDataManager* chat = QD_ChatDataManager::getInstance();
    // A missing template falls back to the default, which takes the emperor's
    // arguments (no title): the line then only loses its title.
    const bool titled = id != kEmperorTemplete && chat->hasTemplete(static_cast<uint16_t>(id));
    std::string pattern = chat->getTempleteByID(static_cast<uint16_t>(id));
    NSGameHelper::convertToRbfString(pattern);

    // Going through uint32_t keeps a time with its top bit set a positive count of seconds.
    const std::time_t when = static_cast<std::time_t>(static_cast<uint32_t>(message.getTime()));
    std::tm local{};
    localtime_r(&when, &local);
    const std::string& place = message.getLocation();
    // The brackets are added after escaping, so only the sender's part is escaped. Without a
    // location the argument is empty but still passed, which keeps the later arguments in their
    // places.
    const std::string location = place.empty() ? std::string() : "[" + NSGameHelper::escapeRichText(place) + "]";

    std::vector<Arg> args;
    // The order must match the pattern's placeholders: title, name, location, text, hour, minute,
    // second. That is seven arguments with a title and six without, so a changed template and this
    // list have to move together.
    if (titled) args.push_back(Arg::text(titleText(message.getTitle())));
    args.push_back(Arg::text(NSGameHelper::escapeRichText(message.m_name)));
    args.push_back(Arg::text(location));
    args.push_back(Arg::text(NSGameHelper::escapeRichText(message.m_text)));
    args.push_back(Arg::number(local.tm_hour));
    args.push_back(Arg::number(local.tm_min));
    args.push_back(Arg::number(local.tm_sec));
    return checkedformat::format(pattern, args);
}

bool QD_NodeChatInformation::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                       engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target == this && name && std::strcmp(name, "menu") == 0) {
        if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) {
            // Lets a touch that starts on the row also reach what lies behind it.
            menu->setSwallowsTouches(false);
            m_pMenu = menu;
        }
    }
    return false;  // the default binding still runs
}

engine::CallFuncOSelector QD_NodeChatInformation::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                               const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onClickRole") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_NodeChatInformation::onClickRole);
    return nullptr;
}

void QD_NodeChatInformation::onClickRole(engine::CCObject*)
{
    // The player's own lines are told apart by name here, while templeteIdFor compares role ids.
    if (!m_pMessage || m_pMessage->m_name == QD_RoleData::getInstance()->getName()) return;
    engine::CCLog("click role");
    // The nearest chat list above the row takes the board; if there is none, the tap has no
    // visible effect.
    for (engine::CCNode* node = getParent(); node; node = node->getParent()) {
        auto* list = dynamic_cast<QD_LayerChatList*>(node);
        if (!list) continue;
        if (QD_LayerChatBoard* board = QD_LayerChatBoard::create(m_pMessage->m_name.c_str(), m_pMessage->getRoleID()))
            list->pushLayer(board, false);
        return;
    }
}
