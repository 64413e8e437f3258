/*
 * Answers share texts, records posts and tracks the binding of two microblog services. A login or
 * logout call only notes a pending kind; completeBinding or completeUnbinding later consumes it,
 * updates the service state and the stored type, and refreshes the delegate. Share texts come
 * first from those set by hand, then from a table read from XML once.
 */
#include "publisher/WeiboManager.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <cstdlib>

#include "Common/QD_XmlReader.h"
#include "frame/QD_LayerWindow.h"
#include "frame/QD_Message.h"
#include "publisher/ShareLog.h"
#include "support/CCUserDefault.h"

WeiboManager* WeiboManager::getInstance() {
    static WeiboManager manager;
    return &manager;
}

void WeiboManager::lastUserCheck(const char* account) {
    engine::CCUserDefault::sharedUserDefault()->setStringForKey("LastLogin", account ? account : "");
}

int WeiboManager::getWeiboType() const {
    return engine::CCUserDefault::sharedUserDefault()->getIntegerForKey("LastWeiboType");
}

namespace {

bool named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

/// The attribute's text; false when it is absent.
bool attribute(const xmlNode* node, const char* name, std::string& out) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr) return false;
    out = reinterpret_cast<const char*>(value);
    // xmlGetProp returns an allocated copy, so it is freed once out has its own.
    xmlFree(value);
    return true;
}

/// The first attribute's value as a whole number; false when there is none
/// or it is not one.
bool firstAttributeNumber(const xmlNode* node, int& out) {
    const xmlAttr* first = node->properties;
    if (first == nullptr || first->children == nullptr || first->children->content == nullptr) return false;
    const char* text = reinterpret_cast<const char*>(first->children->content);
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The whole text must be a number: "12" passes, while "12a" stops at the letter and an empty
    // text leaves end at the start.
    if (end == text || *end != '\0' || value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

std::string WeiboManager::getRandmessage(int index, int service) const {
    // Given texts are looked up before the service check, so they answer for any index and
    // service, even ones the table cannot hold.
    auto found = m_texts.find({index, service});
    if (found != m_texts.end()) return found->second;
    if (service != 0 && service != 1) return " ";
    if (!m_bTableRead) {
        // Set before reading, so a missing or unreadable file is not tried again on each call.
        m_bTableRead = true;
        if (xmlDoc* doc = QD_XmlReader::readXml(kShareTexts)) {
            const xmlNode* root = xmlDocGetRootElement(doc);
            for (const xmlNode* set = root ? root->children : nullptr; set != nullptr; set = set->next) {
                int platform = 0;
                // The parse result has to be checked as well as the number: platform starts at 0,
                // which equals kPlatform, so a set without a number would otherwise match.
                if (!named(set, "weibos") || !firstAttributeNumber(set, platform) || platform != kPlatform) continue;
                for (const xmlNode* row = set->children; row != nullptr; row = row->next) {
                    if (!named(row, "weibo")) continue;
                    std::pair<std::string, std::string> texts;
                    // A row with a missing attribute still takes its place, which keeps later
                    // indexes in line with the document.
                    if (!attribute(row, "sina", texts.first)) texts.first = " ";
                    if (!attribute(row, "tc", texts.second)) texts.second = " ";
                    m_table.push_back(std::move(texts));
                }
                // Only the first matching set is used.
                break;
            }
            xmlFreeDoc(doc);
        }
    }
    // With two rows, index 1 and service 1 give the second row's "tc" text, and index 2 gives a
    // blank.
    if (index < 0 || static_cast<std::size_t>(index) >= m_table.size()) return " ";
    return service == 0 ? m_table[index].first : m_table[index].second;
}

void WeiboManager::setRandmessage(int index, int service, const std::string& text) {
    m_texts[{index, service}] = text;
}

void WeiboManager::postSMS(const char* text) {
    if (!m_bCanSendSMS) {
        QD_Message::sharedQD_Message()->showMessage("设备不支持短信");
        return;
    }
    sharelog::record({"sms", text ? text : "", "", 0});
}

void WeiboManager::postWithStringAndImage(const char* text, const char* imagePath) {
    sharelog::record({"sina", text ? text : "", imagePath ? imagePath : "", 0});
}

void WeiboManager::postWithStringAndImageTC(const char* text, const char* imagePath) {
    sharelog::record({"tencent", text ? text : "", imagePath ? imagePath : "", 0});
}

void WeiboManager::setSinaState(bool loggedIn, bool expired) {
    m_bSinaLogin = loggedIn;
    m_bSinaExpired = expired;
}

void WeiboManager::setTCState(bool loggedIn, bool expired) {
    m_bTCLogin = loggedIn;
    m_bTCExpired = expired;
}

void WeiboManager::completeBinding(bool succeeded) {
    const int kind = m_nPending;
    // Cleared on success and failure alike, so one request ends once. A second completion finds
    // kind 0 and reports failure.
    m_nPending = 0;
    if (!succeeded || kind == 0) {
        QD_Message::sharedQD_Message()->showMessage("登录失败");
        return;
    }
    // Kind 1 is the service started by sinaLogin and 2 the one by tcLogin; when both were called,
    // the later call's kind is bound.
    if (kind == 1) setSinaState(true, false);
    else setTCState(true, false);
    QD_Message::sharedQD_Message()->showMessage("登录成功");
    engine::CCUserDefault::sharedUserDefault()->setIntegerForKey("LastWeiboType", kind);
    // Comes last, so the window refreshes with the new login state and type already stored.
    if (m_pDelegate) m_pDelegate->onResetWnd();
}

void WeiboManager::completeUnbinding(bool succeeded) {
    const int kind = m_nPendingLogout;
    m_nPendingLogout = 0;
    // A failed or unrequested unbinding leaves the login state and "LastWeiboType" as they were.
    if (!succeeded || kind == 0) {
        QD_Message::sharedQD_Message()->showMessage("解除绑定失败");
        return;
    }
    if (kind == 1) setSinaState(false, false);
    else setTCState(false, false);
    QD_Message::sharedQD_Message()->showMessage("解除绑定成功");
    engine::CCUserDefault::sharedUserDefault()->setIntegerForKey("LastWeiboType", 0);
    if (m_pDelegate) m_pDelegate->onResetWnd();
}

// Assigning a default object keeps the singleton's address and also clears m_bTableRead, so the
// next table lookup reads the file again. The user defaults are untouched.
void WeiboManager::resetForTests() {
    *this = WeiboManager();
}
