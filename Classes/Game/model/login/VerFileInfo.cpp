/*
 * Turns an XML version list into an object holding the version text and an array of FileInfo
 * entries. Both factories make the object first and set it as the parser's delegator, so parsing
 * calls startElement(), textHandler() and endElement() on it and fills it step by step. A failed
 * parse releases the half-filled object and gives null; otherwise the caller gets an autoreleased
 * one.
 */
#include "model/login/VerFileInfo.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "cocoa/CCArray.h"
#include "model/login/FileInfo.h"
#include "platform/CCFileUtils.h"

namespace {

constexpr int kSignatureElement = 1;
constexpr int kFileElement = 2;

/// The attribute's value, "" when absent.
const char* versionAttribute(const char** atts, const char* name) {
    // Names and values alternate and a null name ends the array, hence the step of 2.
    for (int i = 0; atts && atts[i]; i += 2)
        if (std::strcmp(atts[i], name) == 0) return atts[i + 1] ? atts[i + 1] : "";
    return "";
}

/// A decimal within the 32-bit signed range (held at its ends); 0 when the
/// text does not start with a number, as atoi reads it.
int32_t readVersionInt32(const char* text) {
    errno = 0;
    const long long value = std::strtoll(text, nullptr, 10);
    // "3000000000" becomes 2147483647, while "12abc" passes as 12.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

VerFileInfo* VerFileInfo::formatWithVerFile(const std::string& name) {
    engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
    std::string path = files->getWritablePath() + name;
    // The writable folder's copy when there is one that can be read.
    if (::access(path.c_str(), R_OK) != 0) path = files->fullPathForFilename(name.c_str());
    auto* info = new VerFileInfo();
    info->m_strPath = path;
    engine::CCSAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(info);
    if (path.empty() || !parser.parse(path.c_str())) {
        info->release();
        return nullptr;
    }
    // The creating reference goes to the autorelease pool, so a caller that keeps the list must
    // retain it.
    info->autorelease();
    return info;
}

VerFileInfo* VerFileInfo::formatWithText(const char* data, unsigned int length) {
    auto* info = new VerFileInfo();
    engine::CCSAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(info);
    if (!data || !parser.parse(data, length)) {
        info->release();
        return nullptr;
    }
    info->autorelease();
    return info;
}

VerFileInfo::VerFileInfo() : m_pFileInfo(new engine::CCArray()) { m_pFileInfo->init(); }

VerFileInfo::~VerFileInfo() {
    if (m_pFileInfo) m_pFileInfo->release();
}

void VerFileInfo::setFileInfo(engine::CCArray* files) {
    if (!files) return;
    // Retaining first keeps the array alive when the one already held is passed in again.
    files->retain();
    m_pFileInfo->release();
    m_pFileInfo = files;
}

void VerFileInfo::startElement(void*, const char* name, const char** atts) {
    if (std::strcmp(name, "Signature") == 0) {
        m_nParentElement = kSignatureElement;
        m_strVersion = versionAttribute(atts, "Version");
    } else if (std::strcmp(name, "File") == 0) {
        m_nParentElement = kFileElement;
        auto* file = new FileInfo();
        file->name = versionAttribute(atts, "Name");
        file->size = readVersionInt32(versionAttribute(atts, "Size"));
        file->version = readVersionInt32(versionAttribute(atts, "Version"));
        file->checksum = versionAttribute(atts, "CheckSum");
        m_pFileInfo->addObject(file);
        // The array retains what it is given, so dropping the creating reference leaves it the
        // only owner.
        file->release();
    }
}

void VerFileInfo::endElement(void*, const char* name) {
    // The state goes to 0, not back to the enclosing element: once a File inside a Signature
    // closes, it is 0 and not 1.
    if (std::strcmp(name, "Signature") == 0 || std::strcmp(name, "File") == 0) m_nParentElement = 0;
}

void VerFileInfo::textHandler(void*, const char* text, int len) {
    // Storing is off by default and neither factory turns it on, so text between tags is not added
    // to the version while they parse.
    if (m_bStoringCharacters && text && len > 0) m_strVersion.append(text, static_cast<size_t>(len));
}
