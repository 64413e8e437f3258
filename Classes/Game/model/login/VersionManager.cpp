/*
 * Updates the downloaded resources through a chain of HTTP callbacks, each starting the next step.
 * init() drops a set the bundle has caught up with and requests the small version list; its reply
 * may lead to the full list, which compareVerFile() turns into the download list. download() then
 * requests those entries, and each reply stores one file and takes its entry out. The new list is
 * recorded only once the download list is empty, so an update that stops halfway leaves the new
 * version unrecorded. The outcome is read from m_nStatus and m_bFinished together.
 */
#include "model/login/VersionManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <cerrno>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "Common/ClientStateFiles.h"
#include "cocoa/CCArray.h"
#include "model/login/FileInfo.h"
#include "model/login/VerFileInfo.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/OwnFile.h"

namespace engine {

namespace {

using extension::CCHttpClient;
using extension::CCHttpRequest;
using extension::CCHttpResponse;

std::string writablePath() { return CCFileUtils::sharedFileUtils()->getWritablePath(); }

// lstat looks at the entry itself, so a link counts as existing even when its target is gone.
bool exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

/// A listed name as a log line shows it: quotes, backslashes and control
/// characters escaped, so a name cannot split or forge a line.
std::string printable(const std::string& name) {
    std::string out;
    for (const char c : name) {
        // The unsigned value matters where char is signed: a UTF-8 byte such as 0xE5 would be
        // negative there and fall under the control-character test below. As it is, bytes from
        // 0x80 up are copied unchanged, while 0x1b becomes the four characters \x1b.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

/// The parts of a safe listed name, "." and empty parts left out.
std::vector<std::string> nameParts(const std::string& name) {
    // "a/./b//c" gives {"a", "b", "c"}. A ".." part would be kept, so names must have passed
    // isSafeName() first, as compareVerFile() ensures through unstorableBecause().
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = name.find('/', start);
        std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty() && part != ".") parts.push_back(std::move(part));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

/// Why a listed name cannot be stored below the writable folder `folder`;
/// empty when it may be (its folders and file may still be refused when it
/// is written).
std::string unstorableBecause(const std::string& folder, const std::string& name) {
    if (!VersionManager::isSafeName(name)) return "it leaves the data folder";
    // The file is asked for by its name as it stands in the address: a name
    // an address cannot hold that way is never fetched.
    for (const char c : name)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F || std::strchr("\"#%<>?^`{|}", c) != nullptr)
            return "its name cannot stand in an address as it is";
    if (VersionManager::isClientStateName(name)) return "it is one of the client's own files";
    // A path the file utilities could not open again is not stored at all.
    if (folder.size() + name.size() >= PATH_MAX) return "its path is too long";
    // The total length can be fine while one component is over the file system's limit, so each
    // part is measured separately.
    for (const std::string& part : nameParts(name))
        if (part.size() > NAME_MAX) return "a part of it is too long";
    return std::string();
}

// Unstorable only skips the name and lets the update go on; Failed ends the update with kFailed.
enum class Stored { Written, Unstorable, Failed };

/// Whether a failure to store a name is the name's own (it crosses a link or
/// a file, names a folder, is too long) rather than the disk's.
bool isNameFault(int error) {
    // Errors outside this set, such as ENOSPC or EACCES, would hit other names too, so they fail
    // the update instead of skipping one file.
    return error == ELOOP || error == ENOTDIR || error == ENAMETOOLONG || error == EISDIR || error == EINVAL ||
           error == EEXIST;
}

/// Stores `bytes` as `name` below the writable folder `root`. Each folder of
/// the name is opened without following a link (a link or a file where a
/// folder belongs refuses the name: nothing is written through it) and made
/// (0700) when missing; the file is written as every file of the data
/// folder is. When the name is refused or the write fails, the folders made
/// for it are removed again.
Stored storeBelow(const std::string& root, const std::string& name, const std::vector<char>& bytes,
                  std::string& why) {
    const std::vector<std::string> parts = nameParts(name);
    // A name such as "." passes isSafeName() but has no parts left here; without this check
    // parts.back() below would be read from an empty vector.
    if (parts.empty()) {
        why = "it names no file";
        return Stored::Unstorable;
    }
    std::vector<int> folders;  // folders[i] holds parts[i]; folders[0] is the root
    std::vector<size_t> made;  // indexes of the parts whose folder this call made
    // Unlike the folders below it, the root is opened without O_NOFOLLOW, so the writable folder
    // may itself be reached through a link.
    folders.push_back(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folders.back() < 0) {
        why = std::string("the data folder cannot be opened: ") + std::strerror(errno);
        return Stored::Failed;
    }
    Stored result = Stored::Written;
    // Walks every part but the last, which is the file name. Each step is relative to the
    // descriptor of the folder just opened, so swapping an earlier folder for a link during the
    // walk cannot redirect it.
    for (size_t i = 0; i + 1 < parts.size() && result == Stored::Written; ++i) {
        const int parent = folders.back();
        const char* part = parts[i].c_str();
        int next = ::openat(parent, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // When mkdirat() fails, errno holds its error instead of ENOENT, and that is what gets
        // reported below. EEXIST can arise here if the entry appears between the two calls.
        if (next < 0 && errno == ENOENT && ::mkdirat(parent, part, 0700) == 0) {
            made.push_back(i);
            next = ::openat(parent, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (next < 0) {
            // Saved at once, because building the message allocates and calls other functions that
            // may change errno.
            const int error = errno;
            why = "\"" + printable(parts[i]) + "\" is not a folder of its own: " + std::strerror(error);
            result = isNameFault(error) ? Stored::Unstorable : Stored::Failed;
        } else {
            folders.push_back(next);
        }
    }
    if (result == Stored::Written) {
        std::string error;
        if (platform::writeOwnFileAt(folders.back(), parts.back(), bytes.data(), bytes.size(), 0600,
                                     platform::OwnFilePlacement::Replace,
                                     error) != platform::OwnFileWrite::Written) {
            // errno is read before `why` is assigned, for the same reason as above.
            result = isNameFault(errno) ? Stored::Unstorable : Stored::Failed;
            why = error;
        }
    }
    if (result != Stored::Written) {
        // Goes from the deepest folder up, because AT_REMOVEDIR removes only empty folders. For
        // "a/b/c.png" with "a" already there and "b" made, folders is {root, a, b} and made is
        // {1}, so "b" is removed through folders[1]. The descriptors must therefore still be open;
        // they are closed afterwards.
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            ::unlinkat(folders[*it], parts[*it].c_str(), AT_REMOVEDIR);
    }
    for (const int fd : folders) ::close(fd);
    return result;
}

bool allDigits(const std::string& text) {
    // An empty part is not a number, so compareVersions() compares it as text.
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Compares digit strings of any length without converting them, so long numbers cannot overflow.
// With leading zeros gone, the longer one is larger and equal lengths order as text: "007" against
// "10" becomes "7" against "10" and gives -1. "000" and "0" both become empty and are equal.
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
        // For the last part dot is npos; the huge count that results is cut by substr() at the end
        // of the text. The result has at least one part: "" gives {""} and "1." gives {"1", ""}.
        parts.push_back(text.substr(start, dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

}  // namespace

// No request goes out until init() is called. The caller must retain the manager to keep it beyond
// the current autorelease pool.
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
    // Has to come before the request: it judges the version list kept from an earlier run, which
    // the reply will overwrite.
    removeOldFiles();
    fetchFileFromURL(m_strMiniVerFile.c_str(),
                     static_cast<NodeDataSelector>(&VersionManager::onMiniVerDownloadComplete));
    return true;
}

// Meant for the time after compareVerFile() has set kListReady, as the list is empty before that.
// Entries are not removed here but one by one in onFileDownloadComplete(), so calling this again
// requests whatever is still left.
int VersionManager::download() {
    const int count = static_cast<int>(m_pDownloadList->count());
    for (int i = 0; i < count; ++i) {
        auto* file = static_cast<FileInfo*>(m_pDownloadList->objectAtIndex(static_cast<unsigned int>(i)));
        fetchFileFromURL(file->name.c_str(), static_cast<NodeDataSelector>(&VersionManager::onFileDownloadComplete));
    }
    return count;
}

void VersionManager::fetchFileFromURL(const char* name, NodeDataSelector handler) {
    auto* request = new CCHttpRequest();
    request->setRequestType(CCHttpRequest::kHttpGet);
    request->setUrl(getFullURLFileName(name).c_str());
    // The tag carries the listed name back with the reply; onFileDownloadComplete() finds the
    // entry by it.
    request->setTag(name);
    request->setResponseCallback(this, handler);
    CCHttpClient::getInstance()->send(request);
    // Gives up the reference from new once send() has taken the request.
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
        // lstat, not stat, so a link to a folder is seen as a link and the recursion below never
        // leaves the tree.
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
    // keptHidden covers this level only. When a subfolder kept a hidden file, that subfolder still
    // exists, so rmdir() here fails on a folder that is not empty and the whole chain above the
    // kept file stays.
    if (!keptHidden) ::rmdir(path);
    return 0;
}

bool VersionManager::saveVerFile() {
    const std::string folder = writablePath();
    const std::string ver = folder + m_strVerFile;
    const std::string old = folder + ClientStateFiles::kOldVersionList;
    // The result is ignored because a first update has no earlier list to move aside.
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
    // Without both versions there is nothing to compare, so nothing is deleted.
    if (!mini || !res) return;
    // Equal versions fall through to the deletion as well: with "1.3" announced and "1.3" in the
    // bundle, the downloaded set adds nothing.
    if (compareVersions(mini->getVersion(), res->getVersion()) > 0) return;
    const std::string folder = writablePath();
    remove_directory((folder + "Res").c_str());
    ::unlink((folder + m_strVerFile).c_str());
    ::unlink((folder + m_strMiniVerFile).c_str());
}

// A required list that cannot be read also gives false, and onMiniVerDownloadComplete() then
// finishes without an update.
bool VersionManager::compareMiniVerFile() {
    VerFileInfo* mini = VerFileInfo::formatWithVerFile(m_strMiniVerFile);
    if (!mini) return false;
    VerFileInfo* res = VerFileInfo::formatWithVerFile(m_strResFile);
    if (!res) return false;
    VerFileInfo* ver = VerFileInfo::formatWithVerFile(m_strVerFile);
    // The new object is retained before the old one is released, so the member stays valid even if
    // both are the same object.
    res->retain();
    if (m_pResInfo) m_pResInfo->release();
    m_pResInfo = res;
    if (ver) ver->retain();
    if (m_pVerInfo) m_pVerInfo->release();
    m_pVerInfo = ver;

    // The local version is the higher of the downloaded and the bundled one. With "1.4"
    // downloaded, "1.2" bundled and "1.5" announced, "1.4" is compared with "1.5" and an update
    // follows. The reference may point into ver or res, so it must not be used after the releases
    // below.
    const std::string& local = ver && compareVersions(ver->getVersion(), res->getVersion()) > 0
                                   ? ver->getVersion()
                                   : res->getVersion();
    if (compareVersions(local, mini->getVersion()) >= 0) return false;
    // Both lists are dropped here because compareVerFile() reads them again once the full list has
    // arrived.
    if (m_pVerInfo) m_pVerInfo->release();
    m_pVerInfo = nullptr;
    m_pResInfo->release();
    m_pResInfo = nullptr;
    return true;
}

// Picks the newer of the bundle's list and the downloaded one as baseline, then queues each listed
// file that has no identical entry there. It ends in one of three ways: finished with nothing to
// do, failed, or kListReady with files waiting for download().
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
    // A downloaded set no newer than the bundle is deleted, and the bundle's list stays the
    // baseline; otherwise files would be judged unchanged against copies that are out of date.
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
    // A higher version without files still has to be recorded, or the same comparison would repeat
    // at the next start.
    if (files->count() == 0) {
        m_bFinished = true;
        finishWithSave();
        return;
    }
    if (files->count() > kMaxListedFiles) {
        CCLog("VersionManager: the list names %u files, more than an update fetches (%u); refused",
              files->count(), kMaxListedFiles);
        setFailed();
        return;
    }
    m_nTotalCount = static_cast<int>(files->count());
    // The baseline by name, so each listed file is looked up once.
    CCArray* known = baseline->getFileInfo();
    // A multimap, because the baseline may hold a name more than once; a listed file counts as
    // unchanged if any of those entries matches it. The pointers stay valid since the members set
    // above retain the lists.
    std::unordered_multimap<std::string, const FileInfo*> byName;
    byName.reserve(known->count());
    for (unsigned int k = 0; k < known->count(); ++k) {
        const auto* file = static_cast<const FileInfo*>(known->objectAtIndex(k));
        byName.emplace(file->name, file);
    }
    uint64_t toFetch = 0;
    for (unsigned int i = 0; i < files->count(); ++i) {
        auto* file = static_cast<FileInfo*>(files->objectAtIndex(i));
        // Counted before any skip, so the checked count reaches the total count even when names
        // are refused or unchanged.
        ++m_nCheckedCount;
        const std::string refused = unstorableBecause(folder, file->name);
        if (!refused.empty()) {
            CCLog("VersionManager: skipping \"%s\": %s", printable(file->name).c_str(), refused.c_str());
            continue;
        }
        bool unchanged = false;
        const auto range = byName.equal_range(file->name);
        for (auto it = range.first; it != range.second && !unchanged; ++it) unchanged = it->second->sameAs(*file);
        if (unchanged) continue;
        m_pDownloadList->addObject(file);
        // A negative size adds nothing here; such an entry fails later in
        // onFileDownloadComplete(), whatever body arrives.
        if (file->size > 0) toFetch += static_cast<uint32_t>(file->size);
        // Tested after every entry: two files of 300 MiB make 600 MiB and are refused at the
        // second, while exactly 512 MiB passes.
        if (toFetch > kMaxUpdateBytes) {
            CCLog("VersionManager: the list asks for more than %llu bytes; refused",
                  static_cast<unsigned long long>(kMaxUpdateBytes));
            // Emptied so that download() has nothing to request after the refusal.
            m_pDownloadList->removeAllObjects();
            setFailed();
            return;
        }
    }
    // The cast loses nothing, as the limit of 2^29 bytes has been enforced above.
    m_uTotalSize = static_cast<uint32_t>(toFetch);
    // Set before the save below, because finishWithSave() may replace it with kFailed.
    m_nStatus = kListReady;
    // With nothing queued no file reply will ever arrive to complete the update, so it is
    // completed here.
    if (m_pDownloadList->count() == 0) finishWithSave();
}

VersionManager::Body VersionManager::storeList(void* data, const char* name) {
    auto* response = static_cast<CCHttpResponse*>(data);
    const std::string path = writablePath() + name;
    // Handled before isSucceed(), so that "not modified" is judged by whether a copy exists and
    // not as an ordinary transfer.
    if (response->getResponseCode() == 304) {
        if (exists(path)) return Body::Kept;
        CCLog("VersionManager: 304 for %s without a copy in place", name);
        return Body::Failed;
    }
    if (!response->isSucceed()) return Body::Failed;
    // A list that cannot be written leaves the copy in place, if any.
    const std::vector<char>& bytes = *response->getResponseData();
    (void)platform::writeOwnFile(path, std::string(bytes.begin(), bytes.end()));
    return Body::Written;
}

void VersionManager::onMiniVerDownloadComplete(CCNode*, void* data) {
    if (!data) return;
    if (storeList(data, m_strMiniVerFile.c_str()) == Body::Failed) {
        setFailed();
        return;
    }
    // The full list is stored under its own name and does not touch the current one until every
    // file is in place.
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
    // Without a request the name is "", which matches no entry because compareVerFile() refuses
    // empty names, so the reply ends as unexpected.
    const std::string name = response->getHttpRequest() ? response->getHttpRequest()->getTag() : "";
    FileInfo* entry = nullptr;
    unsigned int index = 0;
    for (; index < m_pDownloadList->count(); ++index) {
        auto* file = static_cast<FileInfo*>(m_pDownloadList->objectAtIndex(index));
        // A name listed twice is requested twice, and each reply takes the first entry still left.
        if (file->name == name) {
            entry = file;
            break;
        }
    }
    const std::string shown = printable(name);
    if (!entry) {
        CCLog("VersionManager: unexpected file \"%s\"", shown.c_str());
        setFailed();
        return;
    }
    // Starts as Failed, so a branch that only logs (bad transfer, wrong size, 304 without a copy)
    // fails the update without setting anything.
    Stored stored = Stored::Failed;
    std::string why;
    if (response->getResponseCode() == 304) {
        if (exists(writablePath() + name)) stored = Stored::Written;
        else CCLog("VersionManager: 304 for \"%s\" without a copy in place", shown.c_str());
    } else if (!response->isSucceed()) {
        CCLog("VersionManager: \"%s\" was not downloaded (HTTP %d)", shown.c_str(), response->getResponseCode());
    } else if (entry->size < 0 || response->getResponseData()->size() != static_cast<size_t>(entry->size)) {
        CCLog("VersionManager: \"%s\" has %zu bytes, the list says %d", shown.c_str(),
              response->getResponseData()->size(), entry->size);
    } else {
        stored = storeBelow(writablePath(), name, *response->getResponseData(), why);
        if (stored == Stored::Unstorable)
            CCLog("VersionManager: skipping \"%s\": %s", shown.c_str(), why.c_str());
        else if (stored == Stored::Failed)
            CCLog("VersionManager: cannot write \"%s\": %s", shown.c_str(), why.c_str());
    }
    // The entry stays in the list. The list therefore cannot run empty, and the new version cannot
    // be recorded, until a reply for that name succeeds.
    if (stored == Stored::Failed) {
        setFailed();
        return;
    }
    // A skipped name counts as done: the rest of the update goes on.
    const uint64_t sum = uint64_t{m_uCompleteSize} + static_cast<uint32_t>(entry->size);
    // Summed in 64 bits and capped, so the counter stops at its maximum instead of wrapping:
    // 4294967000 + 1000 is stored as 4294967295.
    m_uCompleteSize = sum > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(sum);
    m_pDownloadList->removeObjectAtIndex(index);
    if (m_pDownloadList->count() == 0) finishWithSave();
}

// Only marks the status. Requests under way are not cancelled, and their replies are still
// handled.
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
    // All shared parts are equal here, so the text with more parts is the higher version: "1.2"
    // comes before "1.2.0". Leading zeros do not count, so "1.02" equals "1.2".
    if (left.size() == right.size()) return 0;
    return left.size() < right.size() ? -1 : 1;
}

bool VersionManager::isSafeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    size_t start = 0;
    for (;;) {
        const size_t slash = name.find('/', start);
        const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Only a whole part equal to ".." is refused; "..a" or "a..b" is an ordinary name.
        if (part == "..") return false;
        // A name ending in "/" names a folder, not a file.
        if (slash == std::string::npos) return !part.empty();
        start = slash + 1;
    }
}

bool VersionManager::isClientStateName(const std::string& name) { return ClientStateFiles::isOwnName(name); }

}  // namespace engine
