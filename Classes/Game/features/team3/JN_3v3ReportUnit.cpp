/*
 * Fills one report cell from either of two record kinds, a match of the player's own or a 1V3
 * story. The two setData overloads keep at most one record at a time, and onResetWnd shows the
 * node that belongs to it. Own matches go into plain labels, while stories are built as markup by
 * story and laid out by a rich text box that init creates inside the layout. The replay button
 * sends the fight ids of whichever record is held.
 */
#include "features/team3/JN_3v3ReportUnit.h"

#include <cstring>

#include "Common/SocketClient.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/RichBox.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/team3/JN_1v3Record.h"
#include "features/team3/JN_3v3MatchInterface.h"
#include "model/team3/JN_3v3Record.h"

namespace {

// 24 * 60 * 60 seconds.
constexpr unsigned int kDaySeconds = 86400;
const engine::ccColor3B kWon = {254, 251, 0};
const engine::ccColor3B kLost = {215, 215, 215};

/// `format` with every "%s" replaced by the next of `args`, in order.
std::string fill(const char* format, std::initializer_list<std::string> args)
{
    // One pass over the format: inserted text is not scanned again, so a name containing "%s"
    // stays as it is. When the arguments run out, further "%s" are copied literally, and surplus
    // arguments are ignored. For example, fill("%s-%s", {"a"}) gives "a-%s".
    std::string out;
    auto next = args.begin();
    for (const char* at = format; *at; ++at) {
        if (at[0] == '%' && at[1] == 's' && next != args.end()) {
            out += *next++;
            // Skips the "s"; the loop's own step then moves past it to the next character.
            ++at;
        } else {
            out += *at;
        }
    }
    return out;
}

// Shared by both create overloads; the record's type selects the matching setData at compile time.
// The record is set after init has succeeded, so the bound nodes and the text box are ready for
// the first refresh.
template <typename Record>
JN_3v3ReportUnit* createWith(Record* record)
{
    JN_3v3ReportUnit* cell = createWithInit<JN_3v3ReportUnit>();
    if (cell) cell->setData(record);
    return cell;
}

}  // namespace

JN_3v3ReportUnit* JN_3v3ReportUnit::create(JN_3v3Record* record) { return createWith(record); }

JN_3v3ReportUnit* JN_3v3ReportUnit::create(JN_1v3Record* record) { return createWith(record); }

JN_3v3ReportUnit::~JN_3v3ReportUnit()
{
    // At most one of the two records is set, since each setData clears the other.
    if (m_pOwn) m_pOwn->release();
    if (m_pGod) m_pGod->release();
    releaseMember(m_pRichBox);
    releaseMember(m_pNodeSize);
    releaseMember(m_pTTFTime);
    releaseMember(m_pTTF1v3Title);
    releaseMember(m_pNodeSelf);
    releaseMember(m_pTTFResult);
    releaseMember(m_pTTFSelfMember);
    releaseMember(m_pTTFOtherMember);
    releaseMember(m_pTTFReward);
    releaseMember(m_pNode1v3);
}

bool JN_3v3ReportUnit::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // Has to follow loadResource, which is when m_pNode1v3 gets bound. The extra retain gives the
    // cell its own reference beside the parent node's, matched by the release in the destructor.
    m_pRichBox = RichBox::create();
    if (!m_pRichBox) return false;
    m_pRichBox->retain();
    if (m_pNode1v3) m_pNode1v3->addChild(m_pRichBox);
    return true;
}

void JN_3v3ReportUnit::setData(JN_3v3Record* record)
{
    // Retain comes before release, so setting the same record again does not free it in between.
    // Clearing m_pGod keeps the two records exclusive: onResetWnd tests m_pOwn first and
    // onReplayClicked tests m_pGod first, and they agree only because one of them is null.
    if (record) record->retain();
    if (m_pOwn) m_pOwn->release();
    m_pOwn = record;
    if (m_pGod) m_pGod->release();
    m_pGod = nullptr;
    onResetWnd();
}

void JN_3v3ReportUnit::setData(JN_1v3Record* record)
{
    // Mirror of the overload above. A null record empties both fields, after which onResetWnd
    // hides both content nodes.
    if (record) record->retain();
    if (m_pGod) m_pGod->release();
    m_pGod = record;
    if (m_pOwn) m_pOwn->release();
    m_pOwn = nullptr;
    onResetWnd();
}

engine::CCSize JN_3v3ReportUnit::getSize()
{
    // The probe cell is built without a record, just to read the size node, and is released at
    // once. If it fails, 0 by 0 is remembered and not measured again.
    static engine::CCSize size(-1, -1);
    if (size.width < 0) {
        auto* probe = new JN_3v3ReportUnit();
        size = probe->init() && probe->m_pNodeSize ? probe->m_pNodeSize->getContentSize() : engine::CCSize(0, 0);
        probe->release();
    }
    return size;
}

std::string JN_3v3ReportUnit::story(const JN_1v3Record& record)
{
    // Names are escaped because they are placed inside markup, where their own characters could be
    // read as tags. The comparison below uses the raw names.
    const std::string win = NSGameHelper::escapeRichText(record.getWinName());
    const std::string god = NSGameHelper::escapeRichText(record.getGodName());
    // Three stories. A win whose two names differ tells of the winner carried by the other: win A
    // and god B fill the gaps as A, B, B. A win with equal names tells of that one player alone. A
    // loss fills the gaps as win, god, win.
    if (record.getIsWin() && record.getWinName() != record.getGodName())
        return fill("<prop ffffff00-22>%s<prop ffffffff-22> 抱着 <prop ff00ff7c-22>%s<prop ffffffff-22> "
                    "的大腿，吃着火锅唱着歌，看着 <prop ff00ff7c-22>%s<prop ffffffff-22> "
                    "一个人把对面撕成碎片，获得了强力腿毛的称号！",
                    {win, god, god});
    if (record.getIsWin())
        return fill("<prop ffffff00-22>%s<prop ffffffff-22> 在一轮激战中，一马当先，拿下三杀！活生生将一场3V3演变成1V3！！！",
                    {god});
    return fill("<prop ffffff00-22>%s<prop ffffffff-22> 的混分小队不幸遭遇大神组，结果全队都被<prop ffff4305-22>%s"
                "<prop ffffffff-22>一人拿下，<prop ffffff00-22>%s<prop ffffffff-22>默默将混分小队改名为躺尸小队……",
                {win, god, win});
}

void JN_3v3ReportUnit::onResetWnd()
{
    // Both halves are hidden first, so a cell that changes from one record kind to the other does
    // not show the two together.
    if (m_pNodeSelf) m_pNodeSelf->setVisible(false);
    if (m_pNode1v3) m_pNode1v3->setVisible(false);
    if (m_pOwn) {
        if (m_pNodeSelf) m_pNodeSelf->setVisible(true);
        if (m_pTTFResult) {
            m_pTTFResult->setString(m_pOwn->getIsWin() ? "3V3挑战成功" : "3V3挑战失败");
            m_pTTFResult->setColor(m_pOwn->getIsWin() ? kWon : kLost);
        }
        if (m_pTTFSelfMember) m_pTTFSelfMember->setString(m_pOwn->getSelfNameList().c_str());
        if (m_pTTFOtherMember) m_pTTFOtherMember->setString(m_pOwn->getOtherNameList().c_str());
        if (m_pTTFReward)
            m_pTTFReward->setString(("经验x" + std::to_string(m_pOwn->getAddExp()) + ",金币x"
                                     + std::to_string(m_pOwn->getAddCoin()) + ",积分x"
                                     + std::to_string(m_pOwn->getAddScore()))
                                            .c_str());
        setTime(m_pOwn->getTime());
    } else if (m_pGod) {
        if (m_pNode1v3) m_pNode1v3->setVisible(true);
        if (m_pTTF1v3Title) m_pTTF1v3Title->setString((m_pGod->getGodName() + " 的1V3战报").c_str());
        if (m_pRichBox && m_pNode1v3) {
            const engine::CCSize holder = m_pNode1v3->getContentSize();
            sRbfContent* content = m_pRichBox->getRbContent();
            content->text = story(*m_pGod);
            content->width = holder.width;
            content->height = holder.height;
            content->scrollable = 0;
            // The box's height is read after reparse, since it depends on the new text. With a
            // holder 100 high and a text 60 high, y becomes 40.
            m_pRichBox->reparse();
            m_pRichBox->setPosition(engine::CCPoint(0, holder.height - m_pRichBox->getContentSize().height));
        }
        setTime(m_pGod->getTime());
    }
}

void JN_3v3ReportUnit::setTime(unsigned int timestamp)
{
    if (!m_pTTFTime) return;
    const unsigned int now = SocketClient::getInstance()->getServerTime();
    // The subtraction is unsigned, so a timestamp ahead of the server clock would wrap to a huge
    // age; it counts as 0 instead.
    const unsigned int elapsed = timestamp > now ? 0 : now - timestamp;
    // Counts full spans of 24 hours, not calendar days: a report from 23:00 read at 01:00 is 7200
    // seconds old and still shows "今日", while one 200000 seconds old shows "2天前".
    if (elapsed < kDaySeconds)
        m_pTTFTime->setString("今日");
    else
        m_pTTFTime->setString((std::to_string(elapsed / kDaySeconds) + "天前").c_str());
}

void JN_3v3ReportUnit::onReplayClicked(engine::CCObject*, unsigned int)
{
    // The request needs a current 3v3 interface; without one, or without a record, the tap does
    // nothing.
    JN_3v3MatchInterface* match = JN_3v3MatchInterface::current();
    if (!match) return;
    if (m_pGod) match->cs_team_fight_replay(m_pGod->FightIDList);
    else if (m_pOwn) match->cs_team_self_fight_replay(m_pOwn->FightIDList);
}

bool JN_3v3ReportUnit::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base class is asked first, then this cell's own names. The rich text box is missing from
    // the list because init creates it in code.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pNodeSize", node, m_pNodeSize) || bindMember(name, "m_pTTFTime", node, m_pTTFTime)
           || bindMember(name, "m_pTTF1v3Title", node, m_pTTF1v3Title)
           || bindMember(name, "m_pNodeSelf", node, m_pNodeSelf) || bindMember(name, "m_pTTFResult", node, m_pTTFResult)
           || bindMember(name, "m_pTTFSelfMember", node, m_pTTFSelfMember)
           || bindMember(name, "m_pTTFOtherMember", node, m_pTTFOtherMember)
           || bindMember(name, "m_pTTFReward", node, m_pTTFReward) || bindMember(name, "m_pNode1v3", node, m_pNode1v3);
}

// The replay button is a control, whose handler also takes an event number, so it is resolved here
// and not through the menu item resolver.
engine::ControlSelector JN_3v3ReportUnit::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onReplayClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_3v3ReportUnit::onReplayClicked);
    return nullptr;
}
