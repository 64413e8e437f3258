/*
 * Keeps a raid's last report on disk between sessions as a scrambled XML file. Saving builds a
 * tree from the report, writes it plain, scrambles that into a temporary file and renames it over
 * the kept one; loading decodes the kept file in memory, checks the server id and refills the
 * report. Both directions must use the same element and attribute names, since unknown ones are
 * passed over without notice. The path depends on the selected server and the event id, so both
 * have to be set before either call.
 */
#include "model/raid/QD_EventData.h"

#include <libxml/parser.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Common/ClientStateFiles.h"
#include "Common/QD_Aescypt.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "model/raid/QD_EventHarm.h"
#include "model/raid/QD_EventLastReport.h"
#include "model/login/QD_ServerList.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

namespace {

const char* attrName(const xmlAttr* attr) { return reinterpret_cast<const char*>(attr->name); }

std::string attrText(const xmlAttr* attr)
{
    // An attribute's value is a list of child nodes, which libxml2 joins into a newly allocated
    // string that must be freed here. An attribute without children gives null, read as empty
    // text.
    xmlChar* value = xmlNodeListGetString(attr->doc, attr->children, 1);
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

/// Decimal text to a signed value: leading digits only, 0 when none; out of
/// range saturates.
long long toSigned(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

/// Decimal text to a 64-bit unsigned value; a negative or non-numeric text
/// reads 0, a value past 2^64 - 1 saturates.
unsigned long long toUnsigned(const std::string& text)
{
    const char* start = text.c_str();
    while (*start == ' ' || *start == '\t') ++start;
    // strtoull accepts a minus sign and wraps the result, so "-1" would come back as
    // 18446744073709551615; the sign is therefore caught first.
    if (*start == '-') return 0;
    return std::strtoull(start, nullptr, 10);
}

std::string decimal(unsigned long long value) { return std::to_string(value); }

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

/// The scrambled twin at `path`, decoded and parsed strictly: null when the
/// file is missing, has no terminator or is not well-formed XML.
DocPtr readScrambled(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    unsigned long length = 0;
    std::size_t decoded = 0;
    std::unique_ptr<unsigned char[]> text(QD_Aescypt::decrypt_stream(file, &length, &decoded));
    if (!text || decoded >= length) return nullptr;  // empty, or no terminator: cut short
    // The parser gets the decoded count, not the buffer length. NONET bars network fetches, and
    // the other two flags mute libxml2's own messages.
    xmlDoc* doc = xmlReadMemory(reinterpret_cast<const char*>(text.get()), static_cast<int>(decoded), nullptr,
                                "utf-8", XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    return DocPtr(doc);
}

}  // namespace

QD_EventData::QD_EventData() : m_pHarmList(new engine::CCArray()), m_pLastReport(new QD_EventLastReport())
{
    m_pHarmList->init();
}

QD_EventData::~QD_EventData()
{
    m_pHarmList->removeAllObjects();
    m_pHarmList->release();
    delete m_pLastReport;
}

std::string QD_EventData::cachePath() const
{
    const std::string folder = engine::CCFileUtils::sharedFileUtils()->getWritablePath();
    return folder + ClientStateFiles::eventRankCacheName(static_cast<int>(QD_ServerList::m_nSelectServerid),
                                                         static_cast<int>(getEventID()));
}

void QD_EventData::loadRank()
{
    const std::string plain = cachePath();
    // "3servereventrank1.xml" loses its last three characters and becomes "3servereventrank1.xb".
    const std::string twin = plain.substr(0, plain.size() - 3) + "xb";
    DocPtr doc = readScrambled(twin);
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    // Nothing has been assigned yet, so on this path the record keeps what it held.
    if (!root) return;
    // Held back until all the attributes are walked: a serverid that does not match may follow
    // cursavedinfoid, and it must leave the id at 0 and the report unread.
    int savedId = 0;
    for (const xmlAttr* attr = root->properties; attr; attr = attr->next) {
        const std::string name = attrName(attr);
        if (name == "serverid") {
            if (toSigned(attrText(attr)) != static_cast<long long>(QD_ServerList::m_nSelectServerid)) {
                setCurSaveInfoID(0);
                return;
            }
        } else if (name == "cursavedinfoid") {
            savedId = static_cast<int>(toSigned(attrText(attr)));
        }
    }
    setCurSaveInfoID(savedId);
    for (xmlNode* child = root->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, BAD_CAST "report")) loadLastReport(child);
}

void QD_EventData::loadLastReport(xmlNode* report)
{
    if (!report) return;
    for (const xmlAttr* attr = report->properties; attr; attr = attr->next) {
        const std::string name = attrName(attr);
        if (name == "bosslevel") m_pLastReport->setBossLevel(static_cast<short>(toSigned(attrText(attr))));
        else if (name == "intervalsec") m_pLastReport->setInterValSec(static_cast<int>(toSigned(attrText(attr))));
        else if (name == "bossmaxhp") m_pLastReport->setBossMaxHp(toUnsigned(attrText(attr)));
    }
    engine::CCArray* ranks = m_pLastReport->getHuaInfoList();
    engine::CCArray* lucky = m_pLastReport->getLuckyRoleList();
    // Emptied first, so the rows replace those of an earlier load. The three values above are
    // overwritten only when their attribute is present.
    ranks->removeAllObjects();
    lucky->removeAllObjects();
    for (const xmlNode* child = report->children; child; child = child->next) {
        // The saved file is indented, so whitespace text nodes sit between the elements.
        if (child->type != XML_ELEMENT_NODE) continue;
        std::string user;
        std::string harm;
        for (const xmlAttr* attr = child->properties; attr; attr = attr->next) {
            if (std::string(attrName(attr)) == "username") user = attrText(attr);
            else if (std::string(attrName(attr)) == "harm") harm = attrText(attr);
        }
        // Rows keep the file's order. A rank without a harm attribute gets 0, and a missing
        // username gives an empty name.
        if (xmlStrEqual(child->name, BAD_CAST "rank")) ranks->addObject(QD_EventHarm::create(user, toUnsigned(harm)));
        else if (xmlStrEqual(child->name, BAD_CAST "lucky")) lucky->addObject(engine::CCString::create(user));
    }
}

bool QD_EventData::saveRank()
{
    const std::string plain = cachePath();
    const std::string twin = plain.substr(0, plain.size() - 3) + "xb";
    const std::string partTwin = twin + ".part";

    DocPtr doc(xmlNewDoc(BAD_CAST "1.0"));
    xmlNode* root = xmlNewNode(nullptr, BAD_CAST "EventData");
    // From here the document owns the root and, through it, each node added below, so freeing the
    // document frees them all.
    xmlDocSetRootElement(doc.get(), root);
    xmlNewProp(root, BAD_CAST "serverid", BAD_CAST decimal(QD_ServerList::m_nSelectServerid).c_str());
    xmlNewProp(root, BAD_CAST "cursavedinfoid", BAD_CAST std::to_string(getCurSaveInfoID()).c_str());
    xmlNode* report = xmlNewChild(root, nullptr, BAD_CAST "report", nullptr);
    xmlNewProp(report, BAD_CAST "bosslevel", BAD_CAST std::to_string(m_pLastReport->getBossLevel()).c_str());
    xmlNewProp(report, BAD_CAST "intervalsec", BAD_CAST std::to_string(m_pLastReport->getInterValSec()).c_str());
    xmlNewProp(report, BAD_CAST "bossmaxhp", BAD_CAST decimal(m_pLastReport->getBossMaxHp()).c_str());
    engine::CCArray* ranks = m_pLastReport->getHuaInfoList();
    for (unsigned int i = 0; i < ranks->count(); ++i) {
        auto* row = dynamic_cast<QD_EventHarm*>(ranks->objectAtIndex(i));
        // An entry of another type ends the ranking here, whereas in the lucky list below it is
        // written with an empty username.
        if (!row) break;
        xmlNode* rank = xmlNewChild(report, nullptr, BAD_CAST "rank", nullptr);
        xmlNewProp(rank, BAD_CAST "username", BAD_CAST row->getName().c_str());
        xmlNewProp(rank, BAD_CAST "harm", BAD_CAST decimal(row->getHarm()).c_str());
    }
    engine::CCArray* lucky = m_pLastReport->getLuckyRoleList();
    for (unsigned int i = 0; i < lucky->count(); ++i) {
        auto* name = dynamic_cast<engine::CCString*>(lucky->objectAtIndex(i));
        xmlNode* row = xmlNewChild(report, nullptr, BAD_CAST "lucky", nullptr);
        xmlNewProp(row, BAD_CAST "username", BAD_CAST(name ? name->getCString() : ""));
    }

    // The scrambler works from a file, so the plain text has to reach the disk first. The result
    // is the byte count, or -1 on failure.
    const int written = xmlSaveFormatFileEnc(plain.c_str(), doc.get(), "UTF-8", 1);
    doc.reset();
    if (written < 0) {
        // A partial plain file must never become the cache: the earlier twin stays.
        std::remove(plain.c_str());
        engine::CCLog("raid report cache: %s could not be written; the earlier cache is kept", plain.c_str());
        return false;
    }
    // The console line ends where the log line does.
    engine::CCLog("%s被创建，写入%d个字节", plain.c_str(), written);
    const bool scrambled = QD_Aescypt::encrypt_stream(plain.c_str(), partTwin.c_str()) == 1;
    // The plain copy goes whether or not scrambling worked. The rename is tried only after a
    // successful scramble, and if either fails the part file is removed too.
    std::remove(plain.c_str());
    if (!scrambled || std::rename(partTwin.c_str(), twin.c_str()) != 0) {
        std::remove(partTwin.c_str());
        engine::CCLog("raid report cache: %s could not be written; the earlier cache is kept", twin.c_str());
        return false;
    }
    return true;
}
