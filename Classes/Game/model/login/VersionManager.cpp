#include "model/login/VersionManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "Common/ClientStateFiles.h"
#include "OCandCppHelper.h"
#include "cocoa/CCArray.h"
#include "model/login/FileInfo.h"
#include "model/login/VerFileInfo.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

namespace engine {

namespace {

using extension::CCHttpClient;
using extension::CCHttpRequest;
using extension::CCHttpResponse;

std::string writablePath() { return CCFileUtils::sharedFileUtils()->getWritablePath(); }

bool exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t wrote = ::write(fd, data, size);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += wrote;
        size -= static_cast<size_t>(wrote);
    }
    return true;
}

/// A temporary file beside path, made for the owner only; -1 on failure.
int makeTemporary(const std::string& path, std::string& temporary) {
    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);
    const int fd = mkstemp(name.data());
    if (fd >= 0) temporary = name.data();
    return fd;
}

/// Writes bytes to a new file beside path and renames it over path; the
/// folder is created once when missing. False (logged) on any failure, with
/// nothing left behind and the old file, if any, untouched.
bool writeFileAtomically(const std::string& path, const std::vector<char>& bytes) {
    std::string temporary;
    int fd = makeTemporary(path, temporary);
    if (fd < 0 && OCandCppHelper::createFileWithPath(path.c_str()) == 1) fd = makeTemporary(path, temporary);
    if (fd < 0) {
        CCLog("VersionManager: cannot create a file beside %s", path.c_str());
        return false;
    }
    const bool written = writeAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        CCLog("VersionManager: cannot write %s", path.c_str());
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool allDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

int compareNumbers(std::string a, std::string b) {
    a.erase(0, std::min(a.find_first_not_of('0'), a.size()));
    b.erase(0, std::min(b.find_first_not_of('0'), b.size()));
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

std::vector<std::string> splitDots(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

}  // namespace

VersionManager* VersionManager::create(const std::string& serverAddress) {
    auto* manager = new VersionManager();
    manager->setURL(serverAddress + "/jn/chn/");
    manager->autorelease();
    return manager;
}

VersionManager::VersionManager() : m_pDownloadList(new CCArray()) { m_pDownloadList->init(); }

VersionManager::~VersionManager() {
    if (m_pVerInfo) m_pVerInfo->release();
    if (m_pNewVerInfo) m_pNewVerInfo->release();
    if (m_pResInfo) m_pResInfo->release();
    m_pDownloadList->release();
}

bool VersionManager::init() {
    removeOldFiles();
    fetchFileFromURL(m_strMiniVerFile.c_str(),
                     static_cast<NodeDataSelector>(&VersionManager::onMiniVerDownloadComplete));
    return true;
}

int VersionManager::download() {
    const int count = static_cast<int>(m_pDownloadList->count());
    for (int i = 0; i < count; ++i) {
        auto* file = static_cast<FileInfo*>(m_pDownloadList->objectAtIndex(static_cast<unsigned int>(i)));
        if (!isSafeName(file->name)) {
            CCLog("VersionManager: refusing to store \"%s\" outside the data folder", file->name.c_str());
            setFailed();
            continue;
        }
        fetchFileFromURL(file->name.c_str(), static_cast<NodeDataSelector>(&VersionManager::onFileDownloadComplete));
    }
    return count;
}

void VersionManager::fetchFileFromURL(const char* name, NodeDataSelector handler) {
    auto* request = new CCHttpRequest();
    request->setRequestType(CCHttpRequest::kHttpGet);
    request->setUrl(getFullURLFileName(name).c_str());
    request->setTag(name);
    request->setResponseCallback(this, handler);
    CCHttpClient::getInstance()->send(request);
    request->release();
}

std::string VersionManager::getFullURLFileName(const char* name) const {
    std::string url = m_strURL;
    if (url.find('/') == std::string::npos) url += "/";
    return url + (name ? name : "");
}

int VersionManager::remove_directory(const char* path) {
    DIR* folder = opendir(path);
    if (!folder) return -1;
    bool keptHidden = false;
    while (dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string child = std::string(path) + "/" + name;
        struct stat info {};
        if (lstat(child.c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            remove_directory(child.c_str());
        } else if (S_ISREG(info.st_mode) && name[0] == '.') {
            keptHidden = true;
        } else {
            // Links are removed themselves, never followed.
            ::unlink(child.c_str());
        }
    }
    closedir(folder);
    if (!keptHidden) ::rmdir(path);
    return 0;
}

bool VersionManager::saveVerFile() {
    const std::string folder = writablePath();
    const std::string ver = folder + m_strVerFile;
    const std::string old = folder + ClientStateFiles::kOldVersionList;
    std::rename(ver.c_str(), old.c_str());
    if (std::rename((folder + m_strNewVerFile).c_str(), ver.c_str()) != 0) {
        CCLog("VersionManager: the new list could not become %s", m_strVerFile.c_str());
        return false;
    }
    ::unlink(old.c_str());
    return true;
}

void VersionManager::removeOldFiles() {
    VerFileInfo* mini = VerFileInfo::formatWithVerFile(m_strMiniVerFile);
    VerFileInfo* res = VerFileInfo::formatWithVerFile(m_strResFile);
    if (!mini || !res) return;
    if (compareVersions(mini->getVersion(), res->getVersion()) > 0) return;
    const std::string folder = writablePath();
    remove_directory((folder + "Res").c_str());
    ::unlink((folder + m_strVerFile).c_str());
    ::unlink((folder + m_strMiniVerFile).c_str());
}

bool VersionManager::compareMiniVerFile() {
    VerFileInfo* mini = VerFileInfo::formatWithVerFile(m_strMiniVerFile);
    if (!mini) return false;
    VerFileInfo* res = VerFileInfo::formatWithVerFile(m_strResFile);
    if (!res) return false;
    VerFileInfo* ver = VerFileInfo::formatWithVerFile(m_strVerFile);
    res->retain();
    if (m_pResInfo) m_pResInfo->release();
    m_pResInfo = res;
    if (ver) ver->retain();
    if (m_pVerInfo) m_pVerInfo->release();
    m_pVerInfo = ver;

    const std::string& local = ver && compareVersions(ver->getVersion(), res->getVersion()) > 0
                                   ? ver->getVersion()
                                   : res->getVersion();
    if (compareVersions(local, mini->getVersion()) >= 0) return false;
    if (m_pVerInfo) m_pVerInfo->release();
    m_pVerInfo = nullptr;
    m_pResInfo->release();
    m_pResInfo = nullptr;
    return true;
}

void VersionManager::compareVerFile() {
    VerFileInfo* newer = VerFileInfo::formatWithVerFile(m_strNewVerFile);
    VerFileInfo* res = VerFileInfo::formatWithVerFile(m_strResFile);
    if (!newer || !res) {
        CCLog("VersionManager: %s or %s cannot be read", m_strNewVerFile.c_str(), m_strResFile.c_str());
        setFailed();
        return;
    }
    m_nStatus = kComparing;
    newer->retain();
    if (m_pNewVerInfo) m_pNewVerInfo->release();
    m_pNewVerInfo = newer;
    res->retain();
    if (m_pResInfo) m_pResInfo->release();
    m_pResInfo = res;
    VerFileInfo* ver = VerFileInfo::formatWithVerFile(m_strVerFile);
    if (ver) ver->retain();
    if (m_pVerInfo) m_pVerInfo->release();
    m_pVerInfo = ver;

    const std::string folder = writablePath();
    VerFileInfo* baseline = res;
    if (ver && compareVersions(ver->getVersion(), res->getVersion()) <= 0) {
        remove_directory((folder + "Res").c_str());
        ::unlink((folder + m_strVerFile).c_str());
    } else if (ver) {
        baseline = ver;
    }

    if (compareVersions(baseline->getVersion(), newer->getVersion()) >= 0) {
        m_bFinished = true;
        ::unlink((folder + m_strNewVerFile).c_str());
        return;
    }
    CCArray* files = newer->getFileInfo();
    if (files->count() == 0) {
        m_bFinished = true;
        finishWithSave();
        return;
    }
    m_nTotalCount = static_cast<int>(files->count());
    // The baseline by name, so each listed file is looked up once.
    CCArray* known = baseline->getFileInfo();
    std::unordered_multimap<std::string, const FileInfo*> byName;
    byName.reserve(known->count());
    for (unsigned int k = 0; k < known->count(); ++k) {
        const auto* file = static_cast<const FileInfo*>(known->objectAtIndex(k));
        byName.emplace(file->name, file);
    }
    for (unsigned int i = 0; i < files->count(); ++i) {
        auto* file = static_cast<FileInfo*>(files->objectAtIndex(i));
        ++m_nCheckedCount;
        if (isClientStateName(file->name)) {
            CCLog("VersionManager: refusing to overwrite the client's own \"%s\"", file->name.c_str());
            continue;
        }
        bool unchanged = false;
        const auto range = byName.equal_range(file->name);
        for (auto it = range.first; it != range.second && !unchanged; ++it) unchanged = it->second->sameAs(*file);
        if (unchanged) continue;
        m_pDownloadList->addObject(file);
        if (file->size > 0) {
            const uint64_t sum = uint64_t{m_uTotalSize} + static_cast<uint32_t>(file->size);
            m_uTotalSize = sum > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(sum);
        }
    }
    m_nStatus = kListReady;
    if (m_pDownloadList->count() == 0) finishWithSave();
}

VersionManager::Body VersionManager::storeList(void* data, const char* name) {
    auto* response = static_cast<CCHttpResponse*>(data);
    const std::string path = writablePath() + name;
    if (response->getResponseCode() == 304) {
        if (exists(path)) return Body::Kept;
        CCLog("VersionManager: 304 for %s without a copy in place", name);
        return Body::Failed;
    }
    if (!response->isSucceed()) return Body::Failed;
    // A list that cannot be written leaves the copy in place, if any.
    writeFileAtomically(path, *response->getResponseData());
    return Body::Written;
}

void VersionManager::onMiniVerDownloadComplete(CCNode*, void* data) {
    if (!data) return;
    if (storeList(data, m_strMiniVerFile.c_str()) == Body::Failed) {
        setFailed();
        return;
    }
    if (compareMiniVerFile())
        fetchFileFromURL(m_strNewVerFile.c_str(), static_cast<NodeDataSelector>(&VersionManager::onVerDownloadComplete));
    else
        m_bFinished = true;
}

void VersionManager::onVerDownloadComplete(CCNode*, void* data) {
    if (!data) return;
    if (storeList(data, m_strNewVerFile.c_str()) == Body::Failed) {
        setFailed();
        return;
    }
    compareVerFile();
}

void VersionManager::onFileDownloadComplete(CCNode*, void* data) {
    if (!data) return;
    auto* response = static_cast<CCHttpResponse*>(data);
    const std::string name = response->getHttpRequest() ? response->getHttpRequest()->getTag() : "";
    FileInfo* entry = nullptr;
    unsigned int index = 0;
    for (; index < m_pDownloadList->count(); ++index) {
        auto* file = static_cast<FileInfo*>(m_pDownloadList->objectAtIndex(index));
        if (file->name == name) {
            entry = file;
            break;
        }
    }
    const std::string path = writablePath() + name;
    bool stored = false;
    if (!entry || !isSafeName(name)) {
        CCLog("VersionManager: unexpected or refused file \"%s\"", name.c_str());
    } else if (response->getResponseCode() == 304) {
        stored = exists(path);
        if (!stored) CCLog("VersionManager: 304 for %s without a copy in place", name.c_str());
    } else if (!response->isSucceed()) {
        CCLog("VersionManager: %s was not downloaded (HTTP %d)", name.c_str(), response->getResponseCode());
    } else if (entry->size < 0 || response->getResponseData()->size() != static_cast<size_t>(entry->size)) {
        CCLog("VersionManager: %s has %zu bytes, the list says %d", name.c_str(),
              response->getResponseData()->size(), entry->size);
    } else {
        stored = writeFileAtomically(path, *response->getResponseData());
    }
    if (!stored) {
        setFailed();
        return;
    }
    const uint64_t sum = uint64_t{m_uCompleteSize} + static_cast<uint32_t>(entry->size);
    m_uCompleteSize = sum > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(sum);
    m_pDownloadList->removeObjectAtIndex(index);
    if (m_pDownloadList->count() == 0) finishWithSave();
}

void VersionManager::setFailed() { m_nStatus = kFailed; }

void VersionManager::finishWithSave() {
    m_bFinished = saveVerFile();
    if (!m_bFinished) setFailed();
}

int VersionManager::compareVersions(const std::string& a, const std::string& b) {
    const std::vector<std::string> left = splitDots(a);
    const std::vector<std::string> right = splitDots(b);
    for (size_t i = 0; i < left.size() && i < right.size(); ++i) {
        int order = 0;
        if (allDigits(left[i]) && allDigits(right[i]))
            order = compareNumbers(left[i], right[i]);
        else
            order = left[i].compare(right[i]) < 0 ? -1 : (left[i] == right[i] ? 0 : 1);
        if (order != 0) return order;
    }
    if (left.size() == right.size()) return 0;
    return left.size() < right.size() ? -1 : 1;
}

bool VersionManager::isSafeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    size_t start = 0;
    for (;;) {
        const size_t slash = name.find('/', start);
        const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") return false;
        // A name ending in "/" names a folder, not a file.
        if (slash == std::string::npos) return !part.empty();
        start = slash + 1;
    }
}

bool VersionManager::isClientStateName(const std::string& name) { return ClientStateFiles::isOwnName(name); }

}  // namespace engine
