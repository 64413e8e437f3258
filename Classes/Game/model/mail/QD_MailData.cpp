/*
 * Keeps the mail tables in step with the server and turns a stored mail into display text. A cs_
 * method sends a request, and the reply comes back through onServerMsgRecv, which picks the sc_
 * reader by message id. List replies are read into temporary cells and then merged into one table,
 * with unread counts read after them. Take, delete, agree and replay share the single
 * m_pendingUid, which tells the reply reader which mail is meant. The model registers for its
 * replies in getInstance and unregisters in its destructor.
 */
#include "model/mail/QD_MailData.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Common/QD_GameInfo.h"
#include "model/base/QD_GameInfoTips.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "CCDirector.h"
#include "model/battle/QD_NetStructFight.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/CheckedFormat.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCTransitionSlideInR.h"
#include "model/player/ItemManager.h"
#include "model/player/GerTemplete.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"

namespace {

QD_MailData* g_mailData = nullptr;

/// Replies and pushes the model reads, in registration order.
constexpr uint16_t kMailReplyIds[] = {11402, 11407, 11409, 11411, 11421, 11431,
                                      11502, 11511, 11521, 11531, 11441, 11748};

/// Seconds the waiting indicator blocks the screen while a request is out.
constexpr float kMailWaitSeconds = 15.0f;
/// Fight kind of a replayed fight.
constexpr uint32_t kReplayFightKind = 7;
/// Replay type of a mail report in the battle scene.
constexpr unsigned char kMailReplayType = 0;
/// Seconds of the slide-in that brings a replay in.
constexpr float kReplaySlideSeconds = 0.2f;

const QD_MailsOperator::Cells& noCells()
{
    // A static list lets getMails return a reference that stays valid for an unknown table too.
    static const QD_MailsOperator::Cells empty;
    return empty;
}

void showMailWaiting() { QD_Message::sharedQD_Message()->showMessage("", kMailWaitSeconds); }
void closeWaiting() { QD_Message::sharedQD_Message()->removeALLMessage(); }

/// The parameter list at the read position; false when the body ends before
/// its last parameter (what was read is then incomplete).
bool readParams(playermsg::WireReader& in, ParamListParser& params)
{
    if (!in.ok()) return false;
    SerBuffer* buffer = in.buffer();
    // The count is only peeked at: the position goes back to the start because parseParamList
    // reads the list from its count on. Comparing the two counts afterwards reveals a short body:
    // if 3 are announced and the parser ends up with 2, the result is false.
    const uint32_t start = buffer->m_nReadPos;
    uint16_t count = 0;
    if (!buffer->ReadUINT16(&count)) return false;
    buffer->m_nReadPos = start;
    params.parseParamList(buffer);
    return params.getParamCount() == count;
}

/// {u16 n, n x (u16 id, u32 count)} into `into`; a repeated id keeps its
/// first count.
bool readRewardList(playermsg::WireReader& in, std::map<uint32_t, uint32_t>& into)
{
    uint16_t n = 0;
    if (!in.u16(n)) return false;
    for (uint16_t i = 0; i < n; ++i) {
        uint16_t id = 0;
        uint32_t count = 0;
        if (!in.u16(id) || !in.u32(count)) return false;
        // emplace leaves an existing key alone: the pairs (7, 2) and (7, 5) leave id 7 with count
        // 2. The repeated pair is still consumed, so the read position stays right for what
        // follows.
        into.emplace(id, count);
    }
    return true;
}

/// One letter of 11402/11431.
bool readMailCell(playermsg::WireReader& in, sMailCell& cell)
{
    uint8_t type = 0;
    // The && chain fixes the wire order, since it runs left to right and stops at the first field
    // that cannot be read. Reordering the terms would change the format that is read.
    if (!(in.u64(cell.uid) && in.u8(type) && in.u32(cell.senderId) && in.text(cell.senderName) &&
          in.text(cell.content) && in.u32(cell.time) && in.u16(cell.templateId)))
        return false;
    cell.type = type;
    if (!readParams(in, cell.params)) return false;
    // Zero means that neither reward list follows, so reading on would eat into the next letter.
    // Any other value only says that both lists are there; each brings its own count.
    uint16_t attached = 0;
    if (!in.u16(attached)) return false;
    if (attached == 0) return true;
    return readRewardList(in, cell.rewards.items) && readRewardList(in, cell.rewards.generals);
}

/// One report of 11502/11511: the name comes before the role id.
bool readReport(playermsg::WireReader& in, sMailCell& cell)
{
    if (!(in.u64(cell.uid) && in.u8(cell.reportFlags) && in.text(cell.senderName) && in.u32(cell.senderId) &&
          in.u32(cell.time) && in.u16(cell.reportValue)))
        return false;
    // The flag byte serves as the template number and also picks the kind. For example, 0x90
    // contains bit 0x10 and gives template 144 and kind 7, while 0x20 gives template 32 and kind
    // 8.
    cell.templateId = cell.reportFlags;
    cell.type = (cell.reportFlags & mailflags::kKind7) ? 7 : 8;
    return true;
}

/// A list {u16 n, n cells}: the cells read whole, in wire order; false when
/// the list was cut (the cells before the cut are kept).
bool readList(playermsg::WireReader& in, bool (*readOne)(playermsg::WireReader&, sMailCell&),
              QD_MailsOperator::Cells& cells)
{
    uint16_t n = 0;
    if (!in.u16(n)) return false;
    for (uint16_t i = 0; i < n; ++i) {
        auto cell = std::make_unique<sMailCell>();
        // The cell being read when the body ends is dropped. With 5 announced and the third one
        // cut, the caller gets two cells and false, and must not read what would follow the list.
        if (!readOne(in, *cell)) return false;
        cells.push_back(std::move(cell));
    }
    return true;
}

/// Player-written text made safe to embed in markup.
std::string playerText(const std::string& text) { return NSGameHelper::escapeRichText(text); }

}  // namespace

const QD_MailData::HeaderStyle QD_MailData::kListHeader = {"<prop ffff0000-26>", "/n<prop ffffffff-24>"};
const QD_MailData::HeaderStyle QD_MailData::kDetailHeader = {"<prop ffff0000-18>", "/n<prop ffffffff-15>"};

QD_MailData* QD_MailData::getInstance()
{
    if (!g_mailData) {
        g_mailData = new QD_MailData();
        SocketClient* socket = SocketClient::getInstance();
        const auto handler = static_cast<engine::NodeDataSelector>(&QD_MailData::onServerMsgRecv);
        // Registration happens once for each model made, after g_mailData is set, because the
        // model is passed as the target. The destructor undoes it over the same id array.
        for (uint16_t id : kMailReplyIds) socket->registerResponseObject(id, handler, g_mailData);
    }
    return g_mailData;
}

void QD_MailData::destroyInstance()
{
    if (!g_mailData) return;
    QD_MailData* instance = g_mailData;
    // The pointer is cleared before the release, so a getInstance() call made meanwhile builds a
    // new model instead of returning the one going away.
    g_mailData = nullptr;
    instance->release();
}

bool QD_MailData::hasInstance() { return g_mailData != nullptr; }

QD_MailData::QD_MailData()
{
    for (auto*& t : m_tables) t = new QD_MailsOperator();
}

QD_MailData::~QD_MailData()
{
    // Unregistering needs a live socket client; once that is gone, only the tables are left to
    // release.
    if (SocketClient::isAlive())
        for (uint16_t id : kMailReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    for (auto* t : m_tables) t->release();
}

// ---- Queries

const QD_MailsOperator::Cells& QD_MailData::getMails(int id) const
{
    QD_MailsOperator* t = table(id);
    return t ? t->cells() : noCells();
}

int QD_MailData::queryMailUnRead(int id) const
{
    QD_MailsOperator* t = table(id);
    return t ? t->getUnRead() : 0;
}

sMailCell* QD_MailData::queryMail(uint64_t uid) const
{
    // A uid is unique only within its table, so the lowest table number wins when two tables hold
    // the same one.
    for (auto* t : m_tables)
        if (sMailCell* cell = t->query(uid)) return cell;
    return nullptr;
}

int QD_MailData::queryMailTabel(uint64_t uid) const
{
    for (int id = 1; id <= kMailTableCount; ++id)
        if (m_tables[id - 1]->query(uid)) return id;
    // cs_mail_delete must send some table byte even for a uid that no table holds, and this is the
    // one it sends.
    return kmMailsPersonal;
}

std::string QD_MailData::convertToRbfString(std::string text)
{
    NSGameHelper::convertToRbfString(text);
    return text;
}

std::string QD_MailData::queryMailRbfContent(uint64_t uid) const
{
    sMailCell* cell = queryMail(uid);
    if (!cell) return {};
    std::string base;
    // Reports always show the template of their flag byte, 0 included: they
    // carry no text of their own.
    if (cell->templateId != 0 || cell->type == 7 || cell->type == 8)
        base = convertToRbfString(QD_GameInfo::GetConfigValue("email_content.xml", cell->templateId, "des"));
    else if ((cell->type == 5 || cell->type == 6) && cell->senderId != 0)
        base = playerText(cell->content);
    else
        base = cell->content;
    return composeText(*cell, base, kListHeader) + rewardText(*cell);
}

std::string QD_MailData::composeText(const sMailCell& cell, const std::string& base, const HeaderStyle& header)
{
    // Filling markers reads the list only.
    std::string text = const_cast<ParamListParser&>(cell.params).calculateNewRbfStrByOldRbfStr(base);
    // The header goes on after the parameters are filled in, so marker-like characters in a
    // sender's name are not substituted. Reports are formatted after that step for the same
    // reason: the name is the first argument, then the item name (kind 8) or the number (kind 7).
    if (cell.type == 5) text = header.name + playerText(cell.senderName) + header.body + text;
    using checkedformat::Arg;
    if (cell.type == 8) {
        const std::string item = ItemManager::getInstance()->getItemNameByTid(cell.reportValue);
        text = checkedformat::format(text, {Arg::text(playerText(cell.senderName)), Arg::text(item)});
    } else if (cell.type == 7) {
        text = checkedformat::format(text, {Arg::text(playerText(cell.senderName)), Arg::number(cell.reportValue)});
    }
    return text;
}

std::string QD_MailData::rewardText(const sMailCell& cell)
{
    std::string text;
    if (!cell.rewards.items.empty()) {
        ItemManager* items = ItemManager::getInstance();
        // The maps are ordered by id, which gives a stable text: item 3 twice and item 10 once,
        // named A and B, give "A:2;B:1;".
        for (const auto& entry : cell.rewards.items)
            text += items->getItemNameByTid(entry.first) + ":" + std::to_string(entry.second) + ";";
    }
    if (!cell.rewards.generals.empty()) {
        QD_GerManager* generals = QD_GerManager::getInstance();
        for (const auto& entry : cell.rewards.generals) {
            // The narrowing loses nothing, because readRewardList reads ids as 16-bit values. A
            // general without a template shows an empty name but keeps its count.
            GerTemplete* templ = generals->getGerTempleteByID(static_cast<unsigned short>(entry.first));
            text += std::string(templ ? templ->getGerName() : "") + ":" + std::to_string(entry.second) + ";";
        }
    }
    return text;
}

// ---- Requests

void QD_MailData::askList(uint16_t id, int tableId)
{
    QD_MailsOperator* t = table(tableId);
    if (!t) return;
    // The first request for a table always goes out; after that only unread mail triggers another,
    // and otherwise no indicator appears either. The flag records that a request was sent, not
    // that it was answered.
    if (m_asked[tableId - 1] && t->getUnRead() <= 0) return;
    m_asked[tableId - 1] = 1;
    // An empty table sends 0 here. The reply id is the request id plus one, as in 11401 and 11402.
    const uint64_t newest = t->newestUid();
    playermsg::send(id, id + 1, [&](SerBuffer& out) {
        out.WriteUINT8(static_cast<uint8_t>(tableId));
        out.WriteUINT64(newest);
    });
    showMailWaiting();
}

void QD_MailData::cs_mail_info(int tableId) { askList(11401, tableId); }

void QD_MailData::cs_hist_get_list(int tableId) { askList(11501, tableId); }

void QD_MailData::cs_mail_draw_reward(uint64_t uid)
{
    // The slot holds one uid, and the reply readers take the mail from it rather than from the
    // body. A later take, delete, agree or replay request overwrites it.
    m_pendingUid = uid;
    playermsg::send(11406, 11407, [&](SerBuffer& out) { out.WriteUINT64(uid); });
    showMailWaiting();
}

void QD_MailData::cs_mail_delete(uint64_t uid)
{
    m_pendingUid = uid;
    const uint8_t tableId = static_cast<uint8_t>(queryMailTabel(uid));
    playermsg::send(11408, 11409, [&](SerBuffer& out) {
        out.WriteUINT64(uid);
        out.WriteUINT8(tableId);
    });
    showMailWaiting();
}

void QD_MailData::cs_mail_new(const sNewMail& mail)
{
    playermsg::send(11410, 11411, [&](SerBuffer& out) {
        out.WriteUINT32(mail.receiverId);
        out.Write(mail.receiverName.data(), static_cast<uint32_t>(mail.receiverName.size()));
        out.Write(mail.content.data(), static_cast<uint32_t>(mail.content.size()));
    });
    showMailWaiting();
}

void QD_MailData::cs_mail_unread_num() { playermsg::send(11420, 11421); }

void QD_MailData::cs_mail_more(int tableId)
{
    QD_MailsOperator* t = table(tableId);
    // Paging continues from the oldest uid, which an empty table does not have, so nothing is sent
    // and no indicator is shown.
    if (!t || t->count() == 0) return;
    const uint64_t oldest = t->oldestUid();
    playermsg::send(11430, 11431, [&](SerBuffer& out) {
        out.WriteUINT8(static_cast<uint8_t>(tableId));
        out.WriteUINT64(oldest);
    });
    showMailWaiting();
}

void QD_MailData::cs_mail_agree_friend(uint64_t uid)
{
    m_pendingUid = uid;
    playermsg::send(11440, 11441, [&](SerBuffer& out) { out.WriteUINT64(uid); });
    showMailWaiting();
}

void QD_MailData::cs_hist_more(int tableId)
{
    QD_MailsOperator* t = table(tableId);
    if (!t || t->count() == 0) return;
    const uint64_t oldest = t->oldestUid();
    // The uid comes before the table byte here, the reverse of 11430.
    playermsg::send(11510, 11511, [&](SerBuffer& out) {
        out.WriteUINT64(oldest);
        out.WriteUINT8(static_cast<uint8_t>(tableId));
    });
    showMailWaiting();
}

void QD_MailData::cs_hist_replay(int tableId, uint64_t uid)
{
    // The replay keeps its own copy of uid and table, since m_pendingUid is changed by other
    // requests and cleared by the replay reply.
    m_replayUid = uid;
    m_replayTable = static_cast<uint8_t>(tableId);
    m_pendingUid = uid;
    playermsg::send(11520, 11521, [&](SerBuffer& out) {
        out.WriteUINT64(uid);
        out.WriteUINT8(static_cast<uint8_t>(tableId));
    });
    showMailWaiting();
}

// ---- Replies

void QD_MailData::readUnreadCounts(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint16_t k = 0;
    if (!in.u16(k)) return;
    // The count is capped so that a longer list cannot index past the tables. With k = 7 five
    // counts are read; with k = 3 tables 4 and 5 keep their old counts. If the body ends early,
    // the counts already read stay set.
    const int n = std::min<int>(k, kMailTableCount);
    for (int i = 0; i < n; ++i) {
        uint8_t count = 0;
        if (!in.u8(count)) return;
        m_tables[i]->setUnRead(count);
    }
}

void QD_MailData::removePending()
{
    // The uid itself stays set, so getPendingUid() still names the mail afterwards.
    for (auto* t : m_tables) t->remove(m_pendingUid);
}

void QD_MailData::readLetters(SerBuffer* data, bool withReplace, const char* failureTable)
{
    // Closing comes first so that each early return below leaves the screen usable.
    closeWaiting();
    playermsg::WireReader in(data);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    if (result != 1) {
        QD_GameInfoTips::ShowWndTip(failureTable, result, "关闭", nullptr);
        return;
    }
    uint8_t tableId = 0, replace = 0;
    // The replace byte is read only when the reply has one; otherwise it stays 0 and the cells are
    // added. The table check must pass before table() is used below, since it returns null for a
    // byte such as 0 or 6.
    if (!in.u8(tableId) || (withReplace && !in.u8(replace)) || !isMailTable(tableId)) return;
    QD_MailsOperator::Cells cells;
    const bool whole = readList(in, readMailCell, cells);
    QD_MailsOperator* t = table(tableId);
    // With 9, 7, 5 stored and 9, 8 received, a replace byte of 1 leaves 9, 8. Without it the merge
    // gives 9, 8, 7, 5, with the newly received 9.
    if (replace == 1) t->clear();
    t->merge(std::move(cells));
    // The counts follow directly after the last cell, so after a cut list the read position would
    // not be at them.
    if (whole) readUnreadCounts(data);
}

void QD_MailData::readReports(SerBuffer* data, bool withReplace)
{
    closeWaiting();
    playermsg::WireReader in(data);
    uint8_t tableId = 0, replace = 0;
    if (!in.u8(tableId) || (withReplace && !in.u8(replace)) || !isMailTable(tableId)) return;
    QD_MailsOperator::Cells cells;
    const bool whole = readList(in, readReport, cells);
    QD_MailsOperator* t = table(tableId);
    // Any non-zero byte replaces the table here, while letters require exactly 1. Report replies
    // also have no leading result byte.
    if (replace != 0) t->clear();
    t->merge(std::move(cells));
    uint16_t unread = 0;
    // A single 16-bit count ends a report list and belongs to this table alone, unlike the list of
    // counts after letters.
    if (whole && in.u16(unread)) t->setUnRead(unread);
}

void QD_MailData::sc_mail_info(SerBuffer* data) { readLetters(data, true, "mail_quest_result.xml"); }

void QD_MailData::sc_mail_more(SerBuffer* data) { readLetters(data, false, "mail_more_result.xml"); }

void QD_MailData::sc_mail_draw_reward(SerBuffer* data)
{
    closeWaiting();
    playermsg::WireReader in(data);
    uint8_t result = 0;
    // A successful take shows no tip, whereas the delete, send and agree readers show a text for
    // every result, 1 included.
    if (in.u8(result) && result != 1) QD_GameInfoTips::ShowWndTip("mail_rewardget_result.xml", result, "关闭", nullptr);
    removePending();
}

void QD_MailData::sc_mail_delete(SerBuffer* data)
{
    closeWaiting();
    playermsg::WireReader in(data);
    uint8_t result = 0;
    if (in.u8(result)) QD_GameInfoTips::ShowWndTip("mail_delete_result.xml", result, "关闭", nullptr);
    removePending();
}

void QD_MailData::sc_mail_new(SerBuffer* data)
{
    closeWaiting();
    playermsg::WireReader in(data);
    uint8_t result = 0;
    if (in.u8(result)) QD_GameInfoTips::ShowWndTipLite("mail_send_result.xml", result);
}

void QD_MailData::sc_mail_unread_num(SerBuffer* data) { readUnreadCounts(data); }

void QD_MailData::sc_mail_agree_friend(SerBuffer* data)
{
    closeWaiting();
    playermsg::WireReader in(data);
    uint8_t result = 0;
    if (in.u8(result)) QD_GameInfoTips::ShowWndTipLite("mail_agree_friend_result.xml", result);
    removePending();
}

void QD_MailData::sc_hist_get_list(SerBuffer* data) { readReports(data, true); }

void QD_MailData::sc_hist_more(SerBuffer* data) { readReports(data, false); }

void QD_MailData::sc_hist_replay(SerBuffer* data)
{
    closeWaiting();
    playermsg::WireReader in(data);
    uint8_t result = 0;
    uint16_t records = 0;
    if (in.u8(result) && result != 1) {
        QD_Message::sharedQD_Message()->showMessage("该战报已过期，需要刷新页面");
    } else if (in.ok() && in.u16(records) && records != 0) {
        QD_NetStructFight reader;
        sc_fight* fight = reader.sc_fight_request(data);
        // The report supplies the names and the order flag, but it may have left the tables since
        // the request. The parsed fight is then freed here, because no scene will take it.
        const sMailCell* report = queryMail(m_pendingUid);
        if (fight && !report) freeFightRecord(fight);
        if (fight && report) {
            fight->kind = kReplayFightKind;
            const std::string own = QD_RoleData::getInstance()->getName();
            // Flags 0x90 contain 0x80, so the own name comes first; with 0x10 the other fighter
            // does.
            const bool ownFirst = (report->reportFlags & mailflags::kOwnNameFirst) != 0;
            const std::string& first = ownFirst ? own : report->senderName;
            const std::string& second = ownFirst ? report->senderName : own;
            engine::CCScene* scene = QD_NetStructFight::replayScene(fight, first.c_str(), second.c_str(), m_replayUid,
                                                         m_replayTable, kMailReplayType);
            if (scene)
                engine::CCDirector::sharedDirector()->pushScene(
                    engine::CCTransitionSlideInR::create(kReplaySlideSeconds, scene));
        }
    }
    m_pendingUid = 0;
}

void QD_MailData::sc_hist_unreadNum(SerBuffer* data)
{
    closeWaiting();
    playermsg::WireReader in(data);
    uint8_t tableId = 0;
    uint16_t unread = 0;
    // The table byte is checked before table() is dereferenced, so a push for an unknown table
    // changes nothing.
    if (in.u8(tableId) && in.u16(unread) && isMailTable(tableId)) table(tableId)->setUnRead(unread);
}

void QD_MailData::sc_friend_remove_request(SerBuffer*)
{
    // The indicator and the toast both go through QD_Message, so the close has to come before the
    // new message. The body is not read; the mail to drop is the pending one.
    closeWaiting();
    QD_Message::sharedQD_Message()->showMessage("拒绝成功");
    removePending();
}

void QD_MailData::onServerMsgRecv(engine::CCNode*, void* response)
{
    int messageId = 0;
    SerBuffer* body = nullptr;
    // The header step yields the message id and the body, so the readers start right after the id.
    // A response whose header cannot be read is dropped.
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), messageId, body)) return;
    // These cases must match kMailReplyIds: an id missing there is not registered for, and one
    // missing here is ignored.
    switch (messageId) {
    case 11402: sc_mail_info(body); break;
    case 11407: sc_mail_draw_reward(body); break;
    case 11409: sc_mail_delete(body); break;
    case 11411: sc_mail_new(body); break;
    case 11421: sc_mail_unread_num(body); break;
    case 11431: sc_mail_more(body); break;
    case 11441: sc_mail_agree_friend(body); break;
    case 11502: sc_hist_get_list(body); break;
    case 11511: sc_hist_more(body); break;
    case 11521: sc_hist_replay(body); break;
    case 11531: sc_hist_unreadNum(body); break;
    case 11748: sc_friend_remove_request(body); break;
    default: break;
    }
}
