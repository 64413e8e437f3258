#pragma once

#include <cstdint>
#include <string>

#include "Common/ClientStateFiles.h"
#include "cocoa/CCObject.h"

class FileInfo;
class VerFileInfo;

namespace engine {

class CCArray;

/// Brings the downloadable resources up to the version the resource server
/// announces: fetches "MiniVer.xml", compares it with the local version (the
/// bundle's "Res.xml" and the writable folder's "Ver.xml"), fetches
/// "NewVer.xml", downloads every changed file into the writable folder under
/// its listed name, and records the new list as "Ver.xml". The update window
/// polls the counters and status every frame. Main thread only; each request
/// in flight keeps the manager alive.
///
/// Every list and file is written as every file of the data folder is (a new
/// file of the writer's own, renamed into place). A listed name that cannot
/// be stored is skipped with one log line (the name escaped) and the rest of
/// the update goes on: one that is absolute, empty, or holds a ".." part or
/// a backslash, one of the client's own files, one too long to open again,
/// and one whose folders are a link or a file (nothing is written through a
/// link; folders made for a skipped name are removed). A file whose received
/// size differs from its listed size is not kept and fails the update
/// (status 3), as a failed download or write does.
class VersionManager : public CCObject {
public:
    enum Status { kStarted = 0, kComparing = 1, kListReady = 2, kFailed = 3 };

    /// A manager for the resource server at `serverAddress` (the base
    /// address is it followed by "/jn/chn/"). Autoreleased.
    static VersionManager* create(const std::string& serverAddress);

    VersionManager();
    ~VersionManager() override;

    /// removeOldFiles(), then requests "MiniVer.xml"; true.
    bool init();
    /// Requests every file of the download list in order; the list's count.
    int download();

    virtual const std::string& getURL() const { return m_strURL; }
    virtual void setURL(const std::string& url) { m_strURL = url; }
    virtual int getStatus() const { return m_nStatus; }
    virtual void setStatus(int status) { m_nStatus = status; }
    virtual int getTotalCount() const { return m_nTotalCount; }
    virtual void setTotalCount(int count) { m_nTotalCount = count; }
    virtual int getCheckedCount() const { return m_nCheckedCount; }
    virtual void setCheckedCount(int count) { m_nCheckedCount = count; }
    virtual uint32_t getTotalSize() const { return m_uTotalSize; }
    virtual void setTotalSize(uint32_t size) { m_uTotalSize = size; }
    virtual uint32_t getCompleteSize() const { return m_uCompleteSize; }
    virtual void setCompleteSize(uint32_t size) { m_uCompleteSize = size; }
    bool isFinished() const { return m_bFinished; }
    /// FileInfo entries still to download; never null.
    CCArray* getDownloadList() const { return m_pDownloadList; }

    void fetchFileFromURL(const char* name, NodeDataSelector handler);
    /// The base address followed by name; a "/" goes between only when the
    /// base address holds none at all.
    std::string getFullURLFileName(const char* name) const;
    /// Deletes a folder tree without following symbolic links: a link or any
    /// other non-folder is unlinked, a folder emptied and removed; regular
    /// files whose names start with "." are kept, and so is their folder.
    /// -1 when the folder cannot be opened, else 0.
    static int remove_directory(const char* path);
    /// "Ver.xml" becomes "OldVer.xml", "NewVer.xml" becomes "Ver.xml", then
    /// "OldVer.xml" goes; false when the new list could not take its place.
    bool saveVerFile();

    /// Deletes the downloaded set when the bundle is at least as new as the
    /// kept "MiniVer.xml".
    void removeOldFiles();
    /// True when the announced version is above the local one.
    bool compareMiniVerFile();
    void compareVerFile();

    void onMiniVerDownloadComplete(CCNode* node, void* response);
    void onVerDownloadComplete(CCNode* node, void* response);
    void onFileDownloadComplete(CCNode* node, void* response);

    /// Orders version texts by their dot-separated parts, numerically where
    /// both parts are decimal numbers and as text otherwise ("10" > "9",
    /// "1.10" > "1.9"); <0, 0 or >0.
    static int compareVersions(const std::string& a, const std::string& b);
    /// Whether a listed name may be stored below the writable folder.
    static bool isSafeName(const std::string& name);
    /// An update fetches at most this many files and bytes: a list that
    /// names more files, or more bytes to fetch, is refused whole (the
    /// update fails with one log line) and nothing of it is fetched.
    static constexpr unsigned int kMaxListedFiles = 4096;
    static constexpr uint64_t kMaxUpdateBytes = uint64_t{512} << 20;
    /// Whether a listed name is one of the files or folders the client or the
    /// SDK keeps for itself in the writable folder (ClientStateFiles); such
    /// names are left out of the download list with a log line each, and the
    /// rest of the list is fetched as usual.
    static bool isClientStateName(const std::string& name);

private:
    enum class Body { Written, Kept, Failed };
    /// Stores a list's response at the writable folder's `name`; Kept for a
    /// 304 with a copy in place.
    Body storeList(void* response, const char* name);
    void setFailed();
    void finishWithSave();

    std::string m_strURL;
    VerFileInfo* m_pVerInfo = nullptr;     // retained; "Ver.xml"
    VerFileInfo* m_pNewVerInfo = nullptr;  // retained; "NewVer.xml"
    VerFileInfo* m_pResInfo = nullptr;     // retained; "Res.xml"
    CCArray* m_pDownloadList = nullptr;    // retained; FileInfo entries
    const std::string m_strNewVerFile = ClientStateFiles::kNewVersionList;
    const std::string m_strVerFile = ClientStateFiles::kVersionList;
    const std::string m_strResFile = ClientStateFiles::kBundleVersionList;
    const std::string m_strMiniVerFile = ClientStateFiles::kMiniVersionList;
    bool m_bFinished = false;
    int m_nStatus = kStarted;
    int m_nTotalCount = 0;
    int m_nCheckedCount = 0;
    uint32_t m_uTotalSize = 0;
    uint32_t m_uCompleteSize = 0;
};

}  // namespace engine
