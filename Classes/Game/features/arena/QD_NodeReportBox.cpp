/*
 * Turns one fight record from the wire into a visible mailbox-style row. The record is read field
 * by field, then setReportInfo fills the description, the replay id and the age label from it.
 * Layout nodes are bound while the layout loads, so init must succeed before the row is filled.
 * The buttons do no work of their own: a click climbs the node tree until it meets a delegate,
 * which receives the row itself and can ask it for its replay id.
 */
#include "features/arena/QD_NodeReportBox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Common/QD_GameInfo.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "model/arena/QD_ReportBoxDelegate.h"
#include "model/base/CheckedFormat.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "ui/frame/RichBox.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/player/detail/WireReader.h"

namespace {

constexpr const char* kReportBoxLayout = "ccbfiles/obj_battlemail_type_1.ccbi";
/// The description of a top-eight fight in "email_content.xml".
constexpr unsigned short kTopEightText = 301;
constexpr unsigned int kReportBoxDay = 86400;

}  // namespace

// The calls follow the wire order, so moving one shifts every field after it. The returned result
// is the one from the last read, the time.
bool p_pvp_replay_info::read(SerBuffer* buffer)
{
    playermsg::WireReader in(buffer);
    in.text(firstName);
    in.text(secondName);
    in.u16(firstNumber);
    in.u16(secondNumber);
    in.u64(replayId);
    return in.u32(time);
}

QD_NodeReportBox* QD_NodeReportBox::create() { return createWithInit<QD_NodeReportBox>(); }

// These five nodes are the retained ones. m_pRichBox is not released here because it belongs to
// its parent node as a child.
QD_NodeReportBox::~QD_NodeReportBox()
{
    releaseMember(m_pBeatBack);
    releaseMember(m_pReplay);
    releaseMember(m_pTime);
    releaseMember(m_pRichBoxPosition);
    releaseMember(m_pSize);
}

bool QD_NodeReportBox::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kReportBoxLayout);
    if (!root) return false;
    addChild(root);
    m_pRichBox = RichBox::create();
    // m_pRichBoxPosition can be tested only after loadResource, since the layout reader binds it
    // through onAssignCCBMemberVariable. Without it the description has no place, so the row
    // counts as failed.
    if (!m_pRichBox || !m_pRichBoxPosition) return false;
    m_pRichBoxPosition->addChild(m_pRichBox);
    return true;
}

bool QD_NodeReportBox::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    // The row layout is the mailbox's too: its letter buttons stay hidden here.
    for (const char* letterButton : {"Refuse", "Agree", "Reply", "Delete", "Take"}) {
        // A hidden button is reported as handled but not kept in a member, so nothing here can
        // show it again.
        if (node && std::strcmp(name, letterButton) == 0) {
            node->setVisible(false);
            return true;
        }
    }
    return bindMember(name, "BeatBack", node, m_pBeatBack) || bindMember(name, "Replay", node, m_pReplay)
           || bindMember(name, "Time", node, m_pTime) || bindMember(name, "RichBoxPosition", node, m_pRichBoxPosition)
           || bindMember(name, "size", node, m_pSize);
}

engine::CallFuncOSelector QD_NodeReportBox::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "OnClickBeatBack") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_NodeReportBox::onBeatBackClicked);
    if (std::strcmp(name, "OnClickReplay") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_NodeReportBox::onReplayClicked);
    return nullptr;
}

// An empty pattern leaves the old description in place, while the record, id, visibility and age
// are still updated.
void QD_NodeReportBox::setReportInfo(const p_pvp_replay_info& info)
{
    std::string pattern = QD_GameInfo::GetConfigValue("email_content.xml", kTopEightText, "des");
    m_info = info;
    if (!pattern.empty()) {
        // Markup tags are written with braces in the text. They are turned into angle brackets
        // before the names go in, so a brace inside a player's name stays a brace.
        std::replace(pattern.begin(), pattern.end(), '{', '<');
        std::replace(pattern.begin(), pattern.end(), '}', '>');
        using checkedformat::Arg;
        // The pattern takes its values in this order: first name, second name, first name again,
        // first number. secondNumber is not passed.
        const std::string text = checkedformat::format(
                pattern, {Arg::text(info.firstName), Arg::text(info.secondName), Arg::text(info.firstName),
                          Arg::number(info.firstNumber)});
        setRichBoxString(text.c_str());
    }
    setReportUid(info.replayId);
    setVisible(true);
    setTime(info.time);
}

void QD_NodeReportBox::setRichBoxString(const char* text)
{
    if (!m_pRichBox || !text || !m_pRichBoxPosition) return;
    m_text = text;
    const engine::CCSize area = m_pRichBoxPosition->getContentSize();
    sRbfContent* content = m_pRichBox->getRbContent();
    content->text = text;
    content->scrollable = 0;
    content->width = area.width;
    content->height = area.height;
    m_pRichBox->reparse();
    // The height is read after reparse, when it belongs to the new text. With an area 100 high and
    // text 60 high, y is 40 and the text's top meets the area's top. Taller text gets a negative y
    // and runs out at the bottom.
    m_pRichBox->setPosition(engine::CCPoint(0, area.height - m_pRichBox->getContentSize().height));
}

void QD_NodeReportBox::setTime(unsigned int time)
{
    m_nTime = time;
    const unsigned int now = SocketClient::getInstance()->getServerTime();
    // A fight stamped after the server's time is today's, not tens of
    // thousands of days old.
    const unsigned int age = time < now ? now - time : 0;
    if (!m_pTime) return;
    // Whole days are counted by integer division: an age of 86399 seconds is still today, 86400
    // gives 1 and 200000 gives 2.
    if (age >= kReportBoxDay) {
        char text[32];
        std::snprintf(text, sizeof text, "%u天前", age / kReportBoxDay);
        m_pTime->setString(text);
    } else {
        m_pTime->setString("今日");
    }
}

void QD_NodeReportBox::visableBeatBackMenu(bool show)
{
    if (m_pBeatBack) m_pBeatBack->setVisible(show);
}

// On false, `size` keeps the value the caller gave it.
bool QD_NodeReportBox::getNodeSize(engine::CCSize& size) const
{
    if (!m_pSize) return false;
    size = m_pSize->getContentSize();
    return true;
}

// Asks the row first, then its ancestors, and stops at the first delegate. The loop ends at a node
// without a parent, so the root of the tree is not asked, and a detached row reports nothing.
template <typename Call>
void QD_NodeReportBox::toDelegate(Call call)
{
    if (!getParent()) return;
    for (engine::CCNode* node = this; node && node->getParent(); node = node->getParent()) {
        if (auto* receiver = dynamic_cast<QD_ReportBoxDelegate*>(node)) {
            call(receiver);
            // Returning at once means the parent chain is not followed after the call, in which
            // the receiver may have changed the tree.
            return;
        }
    }
}

void QD_NodeReportBox::onBeatBackClicked(engine::CCObject*)
{
    toDelegate([this](QD_ReportBoxDelegate* receiver) { receiver->onBeatBackClicked(this); });
}

void QD_NodeReportBox::onReplayClicked(engine::CCObject*)
{
    toDelegate([this](QD_ReportBoxDelegate* receiver) { receiver->onReplayClicked(this); });
}
