/*
 * Draws one mail or battle report and turns its buttons into requests. The cell keeps only a uid
 * and looks the mail up in QD_MailData on each redraw and where a click needs its fields, so a
 * mail that has gone in between is simply not found. onResetWnd picks the buttons from the mail's
 * type. Replying and collecting rewards also need the mailbox window, which is found by walking up
 * the parents, so they depend on where the cell is placed.
 */
#include "features/mail/QD_MailSubItem.h"

#include <cstring>
#include <ctime>

#include "Common/QD_GameInfo.h"
#include "Common/SocketClient.h"
#include "model/arena/QD_DataPVPManager.h"
#include "model/arena/QD_DataPVPRank.h"
#include "model/arena/QD_TreasureScrambleManager.h"
#include "cocoa/CCArray.h"
#include "model/base/CheckedFormat.h"
#include "ui/frame/MemberBinding.h"
#include "ui/frame/RichBox.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/mail/QD_MailData.h"
#include "features/social/QD_MailEdit.h"
#include "features/mail/QD_MailMainView.h"
#include "menu_nodes/CCMenu.h"
#include "model/player/RewardTempleteValue.h"

namespace {

constexpr uint32_t kSecondsPerDay = 86400;
/// The rank sent for a strike back: the target's own rank is not known here.
constexpr uint16_t kUnknownRank = 65535;

/// The nearest ancestor that is a mailbox window, or null.
QD_MailMainView* mailboxAbove(engine::CCNode* node)
{
    // The search starts at the parent, so a cell that is in no table cell at the moment gives
    // null.
    for (engine::CCNode* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (auto* view = dynamic_cast<QD_MailMainView*>(n)) return view;
    return nullptr;
}

}  // namespace

QD_MailSubItem* QD_MailSubItem::create()
{
    auto* cell = new QD_MailSubItem();
    if (!cell->init()) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

QD_MailSubItem::QD_MailSubItem() { setWndccb(kLayout); }

QD_MailSubItem::~QD_MailSubItem()
{
    releaseMember(m_pAgree);
    releaseMember(m_pDelete);
    releaseMember(m_pRefuse);
    releaseMember(m_pReply);
    releaseMember(m_pTake);
    releaseMember(m_pBeatBack);
    releaseMember(m_pReplay);
    releaseMember(m_pRichBoxPosition);
    releaseMember(m_pTime);
    releaseMember(m_pMenu);
    releaseMember(m_pSize);
    releaseMember(m_pRichBox);
}

bool QD_MailSubItem::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "Agree", node, m_pAgree) || bindMember(name, "Delete", node, m_pDelete) ||
           bindMember(name, "Refuse", node, m_pRefuse) || bindMember(name, "Reply", node, m_pReply) ||
           bindMember(name, "Take", node, m_pTake) || bindMember(name, "BeatBack", node, m_pBeatBack) ||
           bindMember(name, "Replay", node, m_pReplay) || bindMember(name, "RichBoxPosition", node, m_pRichBoxPosition) ||
           bindMember(name, "Time", node, m_pTime) || bindMember(name, "menu", node, m_pMenu) ||
           bindMember(name, "size", node, m_pSize);
}

engine::CallFuncOSelector QD_MailSubItem::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    struct Entry {
        const char* name;
        engine::CallFuncOSelector selector;
    };
    static const Entry entries[] = {
        {"OnClickReply", static_cast<engine::CallFuncOSelector>(&QD_MailSubItem::OnClickReply)},
        {"OnClickTake", static_cast<engine::CallFuncOSelector>(&QD_MailSubItem::OnClickTake)},
        {"OnClickAgree", static_cast<engine::CallFuncOSelector>(&QD_MailSubItem::OnClickAgree)},
        {"OnClickDelete", static_cast<engine::CallFuncOSelector>(&QD_MailSubItem::OnClickDelete)},
        {"OnClickRefuse", static_cast<engine::CallFuncOSelector>(&QD_MailSubItem::OnClickRefuse)},
        {"OnClickReplay", static_cast<engine::CallFuncOSelector>(&QD_MailSubItem::OnClickReplay)},
        {"OnClickBeatBack", static_cast<engine::CallFuncOSelector>(&QD_MailSubItem::OnClickBeatBack)},
    };
    for (const Entry& e : entries)
        if (std::strcmp(e.name, name) == 0) return e.selector;
    return nullptr;
}

// Stores the layout's size node as the design size, from which the lists take their row size, and
// builds the rich text box. The box is retained here as well as held by its parent node, matching
// the release in the destructor. The text set here is a placeholder until onResetWnd finds a mail.
void QD_MailSubItem::onInitDidFinish()
{
    if (m_pSize) m_uiDesignSize = m_pSize->getContentSize();
    m_pRichBox = RichBox::create();
    if (m_pRichBox) {
        m_pRichBox->retain();
        if (m_pRichBoxPosition) m_pRichBoxPosition->addChild(m_pRichBox);
        onSetRbfText("没有初始化我啊 ！！！！");
    }
    QD_LayerWindowEx::onInitDidFinish();
}

void QD_MailSubItem::onSetRbfText(const std::string& text)
{
    if (!m_pRichBox || !m_pRichBoxPosition) return;
    const engine::CCSize area = m_pRichBoxPosition->getContentSize();
    sRbfContent* content = m_pRichBox->getRbContent();
    content->width = area.width;
    content->height = area.height;
    content->scrollable = 0;
    content->text = text;
    m_pRichBox->reparse();
    // The height is known only after reparse. This lines the text up with the top of its area: in
    // an area 100 high, text 60 high gets y = 40, and text 130 high gets y = -30 and runs out
    // below.
    m_pRichBox->setPositionY(area.height - m_pRichBox->getContentSize().height);
}

// Counts calendar days in the device's time zone, not full 24-hour spans. Zero days gives a fixed
// text, and anything more puts the number into another one.
std::string QD_MailSubItem::ageText(uint32_t time, uint32_t now)
{
    // A mail dated after the server clock counts as sent just now.
    const int64_t elapsed = now >= time ? static_cast<int64_t>(now) - time : 0;
    int64_t days = elapsed / kSecondsPerDay;
    const std::time_t local = static_cast<std::time_t>(now);
    std::tm parts{};
    localtime_r(&local, &parts);
    // If the hours left over after full days exceed the current hour, the mail was sent before
    // midnight, which adds a day. At 01:00 a mail 3 hours old has 0 full days, but 1 < 3 makes it
    // 1. At 03:00 a mail 30 hours old has 1 full day and 6 hours, and 3 < 6 makes it 2; at 10:00
    // the same age stays at 1.
    if (parts.tm_hour < (elapsed / 3600) % 24) ++days;
    if (days > 0)
        return checkedformat::format(QD_GameInfo::GetDescription("gameinfo.xml", 27),
                                     {checkedformat::Arg::number(days)});
    return QD_GameInfo::GetDescription("gameinfo.xml", 26);
}

void QD_MailSubItem::onResetWnd()
{
    // Cells are reused for other mails, so buttons shown for the last one must be hidden first. If
    // the mail is not found they stay hidden and the old text remains.
    for (engine::CCNode* button : {m_pAgree, m_pDelete, m_pRefuse, m_pReply, m_pTake, m_pBeatBack, m_pReplay})
        if (button) button->setVisible(false);
    QD_MailData* model = QD_MailData::getInstance();
    const sMailCell* mail = model->queryMail(m_nMailUid);
    if (!mail) return;
    auto show = [](engine::CCNode* button) {
        if (button) button->setVisible(true);
    };
    switch (mail->type) {
    case 1: show(m_pDelete); break;
    case 2: show(m_pTake); break;
    case 3:
    case 4:
        show(m_pRefuse);
        show(m_pAgree);
        break;
    case 5:
    case 6:
        show(m_pReply);
        show(m_pDelete);
        break;
    case 7:
        show(m_pReplay);
        // Type 7 needs every bit of its mask set, while type 8 below accepts any bit of its own.
        // With a mask of 3, flags of 1 would fail the first test and pass the second.
        if ((mail->reportFlags & mailflags::kBeatBack7) == mailflags::kBeatBack7) show(m_pBeatBack);
        break;
    case 8:
        show(m_pReplay);
        if (mail->reportFlags & mailflags::kBeatBack8) show(m_pBeatBack);
        break;
    default: break;
    }
    onSetRbfText(model->queryMailRbfContent(m_nMailUid));
    if (m_pTime) m_pTime->setString(ageText(mail->time, SocketClient::getInstance()->getServerTime()).c_str());
}

// Null means either an unknown name or a button that the layout does not have.
engine::CCNode* QD_MailSubItem::getButton(const char* name) const
{
    const struct {
        const char* name;
        engine::CCNode* node;
    } buttons[] = {{"Agree", m_pAgree}, {"Delete", m_pDelete}, {"Refuse", m_pRefuse}, {"Reply", m_pReply},
                   {"Take", m_pTake},   {"BeatBack", m_pBeatBack}, {"Replay", m_pReplay}};
    for (const auto& b : buttons)
        if (std::strcmp(b.name, name) == 0) return b.node;
    return nullptr;
}

// Opens the editor with the sender's name filled in. The editor is pushed by the mailbox window,
// so outside a mailbox, or once the mail is gone, the click does nothing.
void QD_MailSubItem::OnClickReply(engine::CCObject*)
{
    QD_MailMainView* mailbox = mailboxAbove(this);
    const sMailCell* mail = QD_MailData::getInstance()->queryMail(m_nMailUid);
    if (!mailbox || !mail) return;
    if (QD_MailEdit* edit = QD_MailEdit::create(mail->senderName)) mailbox->pushLayer(edit, true);
}

void QD_MailSubItem::OnClickTake(engine::CCObject*)
{
    QD_MailMainView* mailbox = mailboxAbove(this);
    const sMailCell* mail = QD_MailData::getInstance()->queryMail(m_nMailUid);
    if (mailbox && mail) {
        engine::CCArray* rewards = mailbox->getRewardList();
        // The list is shared by all cells of the mailbox, so the rewards of the last mail taken
        // are cleared before this mail's are added.
        rewards->removeAllObjects();
        auto add = [rewards](uint8_t type, uint32_t id, uint32_t count) {
            auto* value = new RewardTempleteValue();
            value->setType(type);
            value->setValueID(static_cast<uint16_t>(id));
            value->setNumber(count);
            rewards->addObject(value);
            // The array retains what is added, so dropping the reference from new leaves it as the
            // only owner.
            value->release();
        };
        // Items are added as type 1 and generals as type 2, so a mail with two items and one
        // general gives three entries.
        for (const auto& item : mail->rewards.items) add(1, item.first, item.second);
        for (const auto& general : mail->rewards.generals) add(2, general.first, general.second);
    }
    // Sent after the list is filled, because the reply handler shows the list. It is sent even
    // without a mailbox or mail; then the list is left alone.
    QD_MailData::getInstance()->cs_mail_draw_reward(m_nMailUid);
}

void QD_MailSubItem::OnClickAgree(engine::CCObject*) { QD_MailData::getInstance()->cs_mail_agree_friend(m_nMailUid); }

void QD_MailSubItem::OnClickDelete(engine::CCObject*) { QD_MailData::getInstance()->cs_mail_delete(m_nMailUid); }

// Refusing a request sends the same message as deleting the mail.
void QD_MailSubItem::OnClickRefuse(engine::CCObject*) { QD_MailData::getInstance()->cs_mail_delete(m_nMailUid); }

void QD_MailSubItem::OnClickReplay(engine::CCObject*)
{
    QD_MailData* model = QD_MailData::getInstance();
    // The replay request also needs the report's table, which the cell does not store, so it is
    // looked up by uid.
    model->cs_hist_replay(model->queryMailTabel(m_nMailUid), m_nMailUid);
}

void QD_MailSubItem::OnClickBeatBack(engine::CCObject*)
{
    QD_MailData* model = QD_MailData::getInstance();
    const sMailCell* mail = model->queryMail(m_nMailUid);
    if (!mail) return;
    // Ladder reports lead to an arena fight; a report from any other table leads to a plunder
    // fight, which takes the sender's id and the report's value.
    if (model->queryMailTabel(m_nMailUid) == kmMailsLadderReports) {
        QD_DataPVPRank* target = QD_DataPVPRank::create();
        target->setRoleID(mail->senderId);
        target->m_sRoleName = mail->senderName;
        // The target is handed to the manager before the fight request, so it is in place when the
        // reply comes. Only its id and name are filled in, as the mail supplies nothing more here.
        QD_DataPVPManager::getInstance()->setTarget(target);
        QD_DataPVPManager::getInstance()->cs_pvp_fight(mail->senderId, kUnknownRank);
    } else {
        QD_TreasureScrambleManager::getInstance()->cs_plunder_fight(mail->senderId, mail->reportValue);
    }
}
