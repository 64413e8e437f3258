/*
 * Reads the tutorial steps from XML, works out from the server's part number which are passed, and
 * decides which may show next. A guide-state reply sets m_nPart, and initData() turns it into step
 * states; canTriggerByTagID() then picks the current step, and triggerComplete() marks it passed,
 * reports it and moves on. Templates load at the first lookup, even a const one, while states come
 * only from initData() and addTemplete(). Hints such as the list row or the function to point at
 * come from the template of m_nStatusID.
 */
#include "ui/tutorial/QD_TutorialManager.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "CCDirector.h"
#include "Common/QD_XmlReader.h"
#include "Common/SocketClient.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "ui/tutorial/QD_TutorialData.h"
#include "ui/tutorial/QD_TutorialTemplete.h"
#include "ui/frame/MainSceneNavigator.h"
#include "model/base/CCFunctionDataSource.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCCommon.h"
#include "model/player/QD_RoleData.h"

QD_TutorialManager* QD_TutorialManager::s_pInstance = nullptr;
QD_TutorialManager::WindowTest QD_TutorialManager::s_chapterWindowTest = nullptr;

namespace {

/// The attributes of a step row, in the only order the reader takes them.
enum class Attr { Id, Part, Type, TagId, RoleLevel, Text, Sound, Comp, CellIndex, GataOpenSkip, Gohome, FunId };
// The order here is part of the file format: readTempletes() goes through this table once per row
// and never steps back.
constexpr struct {
    const char* name;
    Attr attr;
} kAttributeWalk[] = {
    {"id", Attr::Id},
    {"part", Attr::Part},
    {"type", Attr::Type},
    {"tagid", Attr::TagId},
    {"rolelevel", Attr::RoleLevel},
    {"text", Attr::Text},
    {"sound", Attr::Sound},
    {"comp", Attr::Comp},
    {"cellIndex", Attr::CellIndex},
    {"gataOpenSkip", Attr::GataOpenSkip},
    {"gohome", Attr::Gohome},
    {"funid", Attr::FunId},
};

// The string libxml2 returns is a fresh allocation, so it is copied and then freed with xmlFree; a
// null result reads as "".
std::string attributeValue(xmlAttr* attribute)
{
    xmlChar* value = xmlNodeListGetString(attribute->doc, attribute->children, 1);
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    if (value) xmlFree(value);
    return text;
}

/// A decimal integer; anything else reads as 0, logged.
int decimal(const std::string& text, const char* name)
{
    // strtol sets errno on overflow but never clears it, so an old ERANGE would make a good number
    // read as 0.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // "12" gives 12, while "", "3x" and 3000000000 give 0. The explicit 32-bit bounds matter where
    // long is 64 bits wide and strtol itself accepts the last one.
    if (text.empty() || *end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        engine::CCLog("tutorial: attribute %s=\"%s\" is not a decimal integer; read as 0", name, text.c_str());
        return 0;
    }
    return static_cast<int>(value);
}

// Writes a zero byte, the message id and, unless `value` is null, one 16-bit value. A replyId of 0
// is used for the message that has no reply.
void sendFrame(uint16_t id, const uint16_t* value, uint16_t replyId)
{
    auto* request = new SocketRequest();
    SerBuffer* data = request->getData();
    data->WriteBegin();
    data->WriteUINT8(0);
    data->WriteUINT16(id);
    if (value) data->WriteUINT16(*value);
    data->WriteEnd();
    request->setReplyId(replyId);
    SocketClient::getInstance()->Send(request);
    // Gives up the reference that `new` created; the request must not be touched after this.
    request->release();
}

}  // namespace

QD_TutorialManager* QD_TutorialManager::getInstance()
{
    if (!s_pInstance) {
        s_pInstance = new QD_TutorialManager();
        SocketClient* socket = SocketClient::getInstance();
        const auto handler = static_cast<engine::NodeDataSelector>(&QD_TutorialManager::onServerMsgRecv);
        socket->registerResponseObject(kGuideStateReply, handler, s_pInstance);
        socket->registerResponseObject(kSetGuideStateReply, handler, s_pInstance);
    }
    return s_pInstance;
}

void QD_TutorialManager::destroyInstance()
{
    if (!s_pInstance) return;
    QD_TutorialManager* instance = s_pInstance;
    // Cleared before the release, so nothing that runs during destruction can get the dying object
    // from getInstance().
    s_pInstance = nullptr;
    instance->release();
}

engine::CCNode* QD_TutorialManager::tutorialHost()
{
    if (!engine::CCDirector::hasSharedDirector()) return nullptr;
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    return scene ? scene->getChildByTag(kHostTag) : nullptr;
}

QD_TutorialManager::~QD_TutorialManager()
{
    // Both registrations hold this object as their target, so they must go before it does; without
    // a live SocketClient there is nothing to withdraw from.
    if (SocketClient::isAlive()) {
        SocketClient::getInstance()->unregisterResponseObject(kGuideStateReply, this);
        SocketClient::getInstance()->unregisterResponseObject(kSetGuideStateReply, this);
    }
    clearStates();
    clearTempletes();
}

// Resets the trigger levels and both maxima along with the steps, because readTempletes() only
// ever raises or appends to them.
void QD_TutorialManager::clearTempletes() const
{
    for (QD_TutorialTemplete* step : m_templetes) step->release();
    m_templetes.clear();
    m_triggerLevels.clear();
    m_nMaxPart = 0;
    m_nMaxTypeID = 0;
}

void QD_TutorialManager::clearStates()
{
    for (QD_TutorialData* state : m_states) state->release();
    m_states.clear();
}

bool QD_TutorialManager::isBlockedByPopup() const
{
    for (const auto& [name, shown] : m_blocking)
        if (shown) return true;
    return false;
}

bool QD_TutorialManager::initTemplete() { return readTempletes(); }

void QD_TutorialManager::ensureTempletes() const
{
    if (!m_bTempletesRead) readTempletes();
}

const std::vector<int>& QD_TutorialManager::getTriggerLevels() const
{
    ensureTempletes();
    return m_triggerLevels;
}

int QD_TutorialManager::getMaxPart() const
{
    ensureTempletes();
    return m_nMaxPart;
}

int QD_TutorialManager::getMaxTypeID() const
{
    ensureTempletes();
    return m_nMaxTypeID;
}

bool QD_TutorialManager::readTempletes() const
{
    // Set before any parsing for two reasons: getTempleteByID() below calls ensureTempletes(),
    // which would otherwise start reading again from inside this loop, and a failed read is not
    // retried at every lookup. Only initTemplete() forces another attempt.
    m_bTempletesRead = true;
    clearTempletes();
    xmlDoc* doc = QD_XmlReader::readXml(kTutorialFile);
    xmlNode* root = doc ? xmlDocGetRootElement(doc) : nullptr;
    if (!root) {
        engine::CCLog("tutorial: cannot read %s; no steps", kTutorialFile);
        if (doc) xmlFreeDoc(doc);
        return false;
    }
    for (xmlNode* row = root->children; row; row = row->next) {
        if (row->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char*>(row->name), "tutorial") != 0)
            continue;
        if (!row->properties) continue;
        QD_TutorialTemplete* step = QD_TutorialTemplete::create();
        // One pass over the attributes against the fixed walk: an attribute
        // is taken only when its name is the walk's current name.
        xmlAttr* attribute = row->properties;
        // On a mismatch the walk advances but the attribute stays. With id, tagid, text, the
        // entries part and type are passed over and tagid still matches. An unknown or
        // out-of-order attribute never matches again, so it and everything after it in the row are
        // ignored.
        for (const auto& entry : kAttributeWalk) {
            if (!attribute) break;
            if (std::strcmp(reinterpret_cast<const char*>(attribute->name), entry.name) != 0) continue;
            const std::string text = attributeValue(attribute);
            attribute = attribute->next;
            if (entry.attr == Attr::Text) {
                step->setText(text);
                continue;
            }
            // An empty sound means no voice, -1; through decimal() it would become 0 and be logged
            // as malformed.
            if (entry.attr == Attr::Sound && text.empty()) {
                step->setSoundID(-1);
                continue;
            }
            const int value = decimal(text, entry.name);
            QD_TutorialTemplete* previous = nullptr;
            switch (entry.attr) {
            case Attr::Id:
                step->setTypeID(value);
                m_nMaxTypeID = std::max(m_nMaxTypeID, value);
                break;
            case Attr::Part:
                step->setPart(value);
                m_nMaxPart = std::max(m_nMaxPart, value);
                break;
            case Attr::Type: step->setType(value); break;
            case Attr::TagId: step->setTagID(value); break;
            case Attr::RoleLevel:
                step->setRoleLevel(value);
                if (std::find(m_triggerLevels.begin(), m_triggerLevels.end(), value) == m_triggerLevels.end())
                    m_triggerLevels.push_back(value);
                break;
            case Attr::Sound: step->setSoundID(value); break;
            case Attr::Comp: step->setIsCompleteNode(value == 1); break;
            case Attr::Gohome: step->setGohome(value != 0); break;
            // These three act while the step before this row is the last
            // passed one, so they belong to that step.
            case Attr::CellIndex:
                // A cellIndex on row 8 is stored in step 7. That step must stand earlier in the
                // file, since only finished rows are in m_templetes; with no such step the value
                // is dropped.
                if ((previous = getTempleteByID(step->getTypeID() - 1))) previous->setCellIndex(value);
                break;
            case Attr::GataOpenSkip:
                if ((previous = getTempleteByID(step->getTypeID() - 1))) previous->setGataOpenSkip(value);
                break;
            case Attr::FunId:
                if ((previous = getTempleteByID(step->getTypeID() - 1))) previous->setFunId(value);
                break;
            // Text was handled before the switch; the case is here so that every enumerator is
            // named.
            case Attr::Text: break;
            }
        }
        // create() returns an autoreleased step, so the list needs its own reference, which
        // clearTempletes() gives back.
        step->retain();
        m_templetes.push_back(step);
    }
    xmlFreeDoc(doc);
    return true;
}

// Puts status and part at their maxima. The skip flag it sets also makes getCompletePveGoHome()
// answer false from then on.
void QD_TutorialManager::finish()
{
    m_nStatusID = m_nMaxTypeID;
    m_nPart = m_nMaxPart;
    m_bSkipTutorial = true;
}

// Finds the first step of the part after m_nPart and treats everything before it as passed. If
// part 1 holds steps 1 to 3 and part 2 holds steps 4 to 6, a server part of 1 gives status 3, so
// step 4 is due next.
void QD_TutorialManager::initData()
{
    ensureTempletes();
    m_nStatusID = -1;
    clearStates();
    bool nextPartSeen = false;
    for (QD_TutorialTemplete* step : m_templetes) {
        // With the last part already reached, this ends the loop at the first row. No states are
        // built, and isPassed() then answers true for every id.
        if (m_nPart >= m_nMaxPart) {
            finish();
            break;
        }
        if (step->getPart() == m_nPart + 1 && !nextPartSeen) {
            nextPartSeen = true;
            m_nStatusID = std::max(m_nStatusID, step->getTypeID() - 1);
        }
        QD_TutorialData* state = QD_TutorialData::create(step->getTypeID());
        state->retain();
        m_states.push_back(state);
    }
    // Still -1 when there are no steps or no row carries the next part number; the tutorial then
    // counts as finished, not as starting over.
    if (m_nStatusID == -1) finish();
    // States were appended in template order, so equal indexes mean the same step. Passed is
    // decided by id, not by position in the file.
    for (size_t i = 0; i < m_states.size() && i < m_templetes.size(); ++i)
        m_states[i]->setIsPassed(m_templetes[i]->getTypeID() <= m_nStatusID);
}

void QD_TutorialManager::addTemplete(QD_TutorialTemplete* step)
{
    if (!step) return;
    ensureTempletes();
    // Retained before the old template is released, so passing in the very object that is already
    // listed does not destroy it.
    step->retain();
    if (std::find(m_triggerLevels.begin(), m_triggerLevels.end(), step->getRoleLevel()) == m_triggerLevels.end())
        m_triggerLevels.push_back(step->getRoleLevel());
    for (QD_TutorialTemplete*& existing : m_templetes) {
        if (existing->getTypeID() == step->getTypeID()) {
            existing->release();
            existing = step;
            // An existing state is left alone, so replacing a template does not make a passed step
            // due again.
            if (!stateByID(step->getTypeID())) {
                QD_TutorialData* state = QD_TutorialData::create(step->getTypeID());
                state->retain();
                m_states.push_back(state);
            }
            return;
        }
    }
    m_templetes.push_back(step);
    m_nMaxTypeID = std::max(m_nMaxTypeID, step->getTypeID());
    m_nMaxPart = std::max(m_nMaxPart, step->getPart());
    if (!stateByID(step->getTypeID())) {
        QD_TutorialData* state = QD_TutorialData::create(step->getTypeID());
        state->retain();
        m_states.push_back(state);
    }
}

QD_TutorialTemplete* QD_TutorialManager::getTempleteByID(int id) const
{
    ensureTempletes();
    for (QD_TutorialTemplete* step : m_templetes)
        if (step->getTypeID() == id) return step;
    return nullptr;
}

QD_TutorialData* QD_TutorialManager::stateByID(int id) const
{
    for (QD_TutorialData* state : m_states)
        if (state->getTypeID() == id) return state;
    return nullptr;
}

// Counting an unknown id as passed lets the first step trigger: step 1 needs step 0 passed, and no
// state has id 0.
bool QD_TutorialManager::isPassed(int id) const
{
    const QD_TutorialData* state = stateByID(id);
    return !state || state->getIsPassed();
}

// Requires that no step is shown or open, that the tutorial is not paused, that step id is
// unpassed and step id - 1 passed, and that the role level is high enough. Success changes only
// m_nCurTypeID; the dialog and open flags are left as they are.
bool QD_TutorialManager::canTriggerByTypeID(int id)
{
    if (m_bHasDialog || m_bIsPause || m_bIsOpen || isPassed(id)) return false;
    const QD_TutorialTemplete* step = getTempleteByID(id);
    if (!step || !isPassed(id - 1)) return false;
    if (step->getRoleLevel() > QD_RoleData::getInstance()->getLevel()) return false;
    m_nCurTypeID = id;
    return true;
}

// The shown layer carries its step's tag, so it is found through the current step. Call this
// before m_nCurTypeID changes.
void QD_TutorialManager::removeCurrentFromHost() const
{
    const QD_TutorialTemplete* step = getTempleteByID(m_nCurTypeID);
    engine::CCNode* host = tutorialHost();
    if (step && host) host->removeChildByTag(step->getTagID(), true);
}

bool QD_TutorialManager::canTriggerByTagID(int tag)
{
    // Checked before the tag, so while paused or blocked a call with any tag, even one below
    // kFirstAnchorTag, takes the shown step down.
    if (m_bIsPause || isBlockedByPopup()) {
        if (m_bHasDialog) removeCurrentFromHost();
        m_bIsOpen = false;
        return false;
    }
    if (tag < kFirstAnchorTag) return false;
    ensureTempletes();
    // Several steps may share an anchor tag; the predecessor and passed checks choose among them.
    for (QD_TutorialTemplete* step : m_templetes)
        if (step->getTagID() == tag && canTriggerByTypeID(step->getTypeID())) return true;
    return false;
}

// Completing step 4 leaves status 4 and current step 5. The increment comes last because the
// report, the template lookup and the layer removal all use the old id.
void QD_TutorialManager::triggerComplete(bool)
{
    QD_TutorialData* state = stateByID(m_nCurTypeID);
    if (!state) return;
    state->setIsPassed(true);
    m_nStatusID = m_nCurTypeID;
    m_bIsOpen = false;
    cs_role_log_guide_state(static_cast<uint16_t>(m_nCurTypeID));
    const QD_TutorialTemplete* step = getTempleteByID(m_nCurTypeID);
    if (step && step->getIsCompleteNode()) cs_role_set_guide_state(static_cast<uint16_t>(step->getPart()));
    removeCurrentFromHost();
    m_bHasDialog = false;
    m_nCurTypeID += 1;
}

void QD_TutorialManager::withdrawShownStep()
{
    if (m_bHasDialog) removeCurrentFromHost();
    m_bHasDialog = false;
    m_bIsOpen = false;
}

// Marks every state passed before reporting the highest part and id. It does not take a shown
// layer down.
void QD_TutorialManager::skipTutorial()
{
    ensureTempletes();
    m_bSkipTutorial = true;
    for (QD_TutorialData* state : m_states) state->setIsPassed(true);
    m_nCurTypeID = m_nMaxTypeID;
    m_nStatusID = m_nMaxTypeID;
    cs_role_set_guide_state(static_cast<uint16_t>(m_nMaxPart));
    cs_role_log_guide_state(static_cast<uint16_t>(m_nMaxTypeID));
}

// Null when no template has the status id, for example status 0 while step 1 is still due; the
// hint getters below then fall back to 0 or false.
QD_TutorialTemplete* QD_TutorialManager::lastPassedTemplete() const { return getTempleteByID(m_nStatusID); }

// A forced value wins without looking at the window. Otherwise the step's count applies only if a
// chapter window test is set and accepts the current window.
int QD_TutorialManager::GataOpenSkip() const
{
    if (m_nOpenSkip > 0) return m_nOpenSkip;
    const QD_TutorialTemplete* step = lastPassedTemplete();
    if (!step || step->getGataOpenSkip() <= 0 || !s_chapterWindowTest) return 0;
    return s_chapterWindowTest(MainSceneNavigator::currentWindow()) ? step->getGataOpenSkip()
                                                                                            : 0;
}

// Turns the file's 1-based row into a 0-based one: 3 becomes 2, while 1 and the unset 0 both give
// 0.
int QD_TutorialManager::getCellIndex() const
{
    const QD_TutorialTemplete* step = lastPassedTemplete();
    return step && step->getCellIndex() != 0 ? step->getCellIndex() - 1 : 0;
}

int QD_TutorialManager::getFunID() const
{
    const QD_TutorialTemplete* step = lastPassedTemplete();
    return step ? step->getFunId() : 0;
}

bool QD_TutorialManager::getCompletePveGoHome() const
{
    const QD_TutorialTemplete* step = lastPassedTemplete();
    return step && step->getGohome() && !m_bSkipTutorial;
}

bool QD_TutorialManager::getNextLayerRoleLevelUp() const
{
    const int level = QD_RoleData::getInstance()->getLevel();
    const std::vector<int>& levels = getTriggerLevels();
    return std::find(levels.begin(), levels.end(), level) == levels.end();
}

void QD_TutorialManager::cs_role_get_guide_state() { sendFrame(kGuideStateRequest, nullptr, kGuideStateReply); }

void QD_TutorialManager::cs_role_set_guide_state(uint16_t part)
{
    sendFrame(kSetGuideStateRequest, &part, kSetGuideStateReply);
}

void QD_TutorialManager::cs_role_log_guide_state(uint16_t id) { sendFrame(kLogGuideState, &id, 0); }

// The part is read into a local first, so a missing or short body leaves m_nPart and the step
// states as they were.
void QD_TutorialManager::sc_role_get_guide_state(SerBuffer* body)
{
    uint16_t part = 0;
    if (!body || !body->ReadUINT16(&part)) {
        engine::CCLog("tutorial: guide state reply without its part; ignored");
        return;
    }
    m_nPart = part;
    initData();
}

// Shared by both registered replies, so the message id from the header decides; if the header
// cannot be read, nothing changes.
void QD_TutorialManager::onServerMsgRecv(engine::CCNode*, void* response)
{
    int messageId = 0;
    SerBuffer* body = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), messageId, body)) return;
    if (messageId == kGuideStateReply) sc_role_get_guide_state(body);
    // 10156 carries one byte that nothing uses.
}
