#include "DataModel/PelkJsonFileStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <json/writer.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Common/aescrypt/aescrypt.h"
#include "Utility/PelkFormData.h"
#include "platform/CCCommon.h"
#include "platform/linux/OwnFile.h"

namespace {

// A private store is kept enciphered (AES Crypt format), so no password it
// holds lies on disk as text. Its passphrase is a random key made for the
// store on its first write and kept beside it ("<file>.key", 0600, in the
// same 0700 folder): the program holds no key, and a store copied away from
// its folder does not decipher.
constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kKeyChars = kKeyBytes * 2;
/// A store is a few accounts' names and passwords: far below this. A larger
/// file is not the store's own and is never read whole.
constexpr std::size_t kStoreLimit = 1024 * 1024;
constexpr std::size_t kKeyFileLimit = 4096;

/// The lock every client of a store's folder takes on "<file>.lock": shared
/// to read the store, exclusive to write it (and make its key). A lock file
/// that cannot be opened leaves the reader unlocked (its folder may not
/// exist yet) and fails the writer.
class StoreLock {
public:
    StoreLock() = default;
    ~StoreLock()
    {
        if (m_fd >= 0) ::close(m_fd);  // the lock goes with the descriptor
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    bool take(const std::string& storePath, bool exclusive, bool wait = true)
    {
        if (m_fd < 0) {
            const std::string path = storePath + ".lock";
            m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        }
        if (m_fd < 0) return false;
        int locked = -1;
        do locked = ::flock(m_fd, (exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB));
        while (locked != 0 && errno == EINTR);
        return locked == 0;
    }

private:
    int m_fd = -1;
};

bool isKeyText(const std::string& text)
{
    if (text.size() != kKeyChars) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

/// A new key as hexadecimal text; empty when the system gives no random bytes.
std::string newKeyText()
{
    unsigned char random[kKeyBytes];
    std::size_t got = 0;
    while (got < sizeof random) {
        const ssize_t n = ::getrandom(random + got, sizeof random - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::string();
        got += static_cast<std::size_t>(n);
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string text(kKeyChars, '0');
    for (std::size_t i = 0; i < kKeyBytes; ++i) {
        text[2 * i] = kDigits[random[i] >> 4];
        text[2 * i + 1] = kDigits[random[i] & 0xf];
    }
    explicit_bzero(random, sizeof random);
    return text;
}

/// The passphrase as the cipher takes it (UTF-16), wiped when done.
class StorePassphrase {
public:
    explicit StorePassphrase(const std::string& key)
    {
        m_ok = key.size() == kKeyChars &&
               passwd_to_utf16(key.data(), static_cast<int>(kKeyChars),
                               static_cast<int>(kKeyChars), reinterpret_cast<char*>(m_bytes)) >= 0;
    }
    ~StorePassphrase() { explicit_bzero(m_bytes, sizeof m_bytes); }
    StorePassphrase(const StorePassphrase&) = delete;
    StorePassphrase& operator=(const StorePassphrase&) = delete;

    bool ok() const { return m_ok; }
    const unsigned char* data() const { return m_bytes; }
    int size() const { return static_cast<int>(sizeof m_bytes); }

private:
    unsigned char m_bytes[kKeyChars * 2] = {};
    bool m_ok = false;
};

/// Whether `bytes` start as an AES Crypt file does.
bool isEnciphered(const std::string& bytes)
{
    return bytes.size() >= 3 && bytes.compare(0, 3, "AES") == 0;
}

/// `text` enciphered with `key` into `out`; false when the cipher fails.
bool encipher(const std::string& text, const std::string& key, std::string& out)
{
    const StorePassphrase passphrase(key);
    if (!passphrase.ok()) return false;
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    if (stream == nullptr) return false;
    const bool ok = encrypt_buffer(reinterpret_cast<const unsigned char*>(text.data()), text.size(), stream,
                                   passphrase.data(), passphrase.size()) == 0;
    const bool closed = std::fclose(stream) == 0;
    if (ok && closed && buffer != nullptr) out.assign(buffer, size);
    std::free(buffer);
    return ok && closed;
}

/// The text of a store enciphered with `key`; false when it does not decipher.
bool decipher(const std::string& bytes, const std::string& key, std::string& text)
{
    const StorePassphrase passphrase(key);
    if (!passphrase.ok() || bytes.empty()) return false;
    FILE* stream = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    if (stream == nullptr) return false;
    size_t length = 0;
    char* plain = decrypt_streamTobuffer(stream, passphrase.data(), passphrase.size(), &length);
    std::fclose(stream);
    if (plain == nullptr) return false;
    text.assign(plain, length);
    explicit_bzero(plain, length);
    std::free(plain);
    return true;
}

}  // namespace

PelkJsonFileStore::PelkJsonFileStore(std::string folder, std::string fileName, bool privateToUser)
    : m_folder(std::move(folder)), m_path(m_folder + fileName), m_private(privateToUser)
{
}

PelkJsonFileStore::~PelkJsonFileStore() { explicit_bzero(m_key.data(), m_key.size()); }

bool PelkJsonFileStore::readKey()
{
    std::string text;
    std::string error;
    const auto read = engine::platform::readOwnFile(m_path + ".key", kKeyFileLimit, text, error);
    const bool ok = read == engine::platform::OwnFileRead::Read && isKeyText(text);
    if (ok) m_key.swap(text);
    explicit_bzero(text.data(), text.size());
    return ok;
}

bool PelkJsonFileStore::makeKey()
{
    // Called with the store locked for writing, so the key on disk is the one
    // every client of this folder enciphers with: read it again, as another
    // process may have made it since this one looked.
    explicit_bzero(m_key.data(), m_key.size());
    m_key.clear();
    if (readKey()) return true;
    const std::string keyPath = m_path + ".key";
    std::string key = newKeyText();
    bool ok = !key.empty();
    if (ok) {
        // Made once: a key already there is kept and read (a writer that does
        // not take the lock may have made it). One that is damaged or a link
        // is replaced: what it enciphered is lost already.
        struct stat info {};
        const bool present = ::lstat(keyPath.c_str(), &info) == 0;
        std::string error;
        const auto written = engine::platform::writeOwnFile(
            keyPath, key.data(), key.size(), 0600,
            present ? engine::platform::OwnFilePlacement::Replace : engine::platform::OwnFilePlacement::KeepExisting,
            error);
        if (written == engine::platform::OwnFileWrite::Written) m_key.swap(key);
        else ok = written == engine::platform::OwnFileWrite::KeptExisting && readKey();
    }
    explicit_bzero(key.data(), key.size());
    if (!ok) engine::CCLog("sdk store: the key of %s could not be made", m_path.c_str());
    return ok;
}

void PelkJsonFileStore::setAside(const std::string& why)
{
    // Kept for a person to look at; the next write starts a fresh file.
    std::string aside = m_path + ".corrupt";
    struct stat info {};
    for (int n = 1; ::lstat(aside.c_str(), &info) == 0; ++n) aside = m_path + ".corrupt" + std::to_string(n);
    if (std::rename(m_path.c_str(), aside.c_str()) != 0) aside = "(could not be moved)";
    engine::CCLog("sdk store: %s is not readable (%s); starting empty, the old file kept as %s", m_path.c_str(),
                  why.c_str(), aside.c_str());
}

void PelkJsonFileStore::load()
{
    if (m_loaded) return;
    m_loaded = true;
    readFile(false);
}

void PelkJsonFileStore::reload()
{
    m_loaded = true;
    readFile(false);
    applyChanges();
}

void PelkJsonFileStore::applyChanges()
{
    for (const auto& change : m_changes) {
        if (change.second.first) m_values[change.first] = change.second.second;
        else m_values.removeMember(change.first);
    }
}

void PelkJsonFileStore::readFile(bool locked)
{
    m_values = Json::Value(Json::objectValue);
    StoreLock lock;
    // Alone on the store: what writers killed mid-write left beside it goes
    // (the store's and its key's new files). Else read beside the others.
    // A caller that holds the folder's lock already reads under it.
    if (!locked) {
        if (lock.take(m_path, true, false)) {
            engine::platform::removeLeftWrites(m_path);
            engine::platform::removeLeftWrites(m_path + ".key");
        } else {
            lock.take(m_path, false);
        }
    }
    std::string bytes;
    std::string error;
    switch (engine::platform::readOwnFile(m_path, kStoreLimit, bytes, error)) {
        case engine::platform::OwnFileRead::Read: break;
        case engine::platform::OwnFileRead::Missing: return;  // nothing stored yet
        case engine::platform::OwnFileRead::Refused: setAside(error); return;
        case engine::platform::OwnFileRead::Failed:
            engine::CCLog("sdk store: %s %s; starting empty", m_path.c_str(), error.c_str());
            return;
    }
    // A private store is the enciphered format or nothing of this store's:
    // a plain file put in its place is never taken for it.
    if (m_private && !isEnciphered(bytes)) {
        setAside("not enciphered");
        return;
    }
    std::string text;
    if (!m_private) text = bytes;
    else if (!readKey() || !decipher(bytes, m_key, text)) text.clear();
    Json::Value root;
    const bool read = pelk::parseJsonObject(text, root);
    explicit_bzero(text.data(), text.size());
    if (read) {
        m_values = root;
        return;
    }
    setAside(m_private ? "it does not decipher" : "not a JSON object");
}

Json::Value PelkJsonFileStore::objectForKey(const std::string& key)
{
    load();
    return m_values.isMember(key) ? m_values[key] : Json::Value();
}

void PelkJsonFileStore::setObject(const std::string& key, const Json::Value& value)
{
    load();
    m_values[key] = value;
    m_changes[key] = {true, value};
}

void PelkJsonFileStore::removeObjectForKey(const std::string& key)
{
    load();
    m_values.removeMember(key);
    m_changes[key] = {false, Json::Value()};
}

bool PelkJsonFileStore::synchronize()
{
    load();
    if (::mkdir(m_folder.c_str(), 0700) != 0 && errno != EEXIST) {
        engine::CCLog("sdk store: cannot make the folder of %s", m_path.c_str());
        return false;
    }
    if (m_private) {
        struct stat info {};
        if (::lstat(m_folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
            ::chmod(m_folder.c_str(), 0700) != 0) {
            engine::CCLog("sdk store: the folder of %s is not this user's own folder", m_path.c_str());
            return false;
        }
    }
    // One writer at a time across every client of this folder, so the key and
    // the store enciphered with it always come from the same writer.
    StoreLock lock;
    if (!lock.take(m_path, true)) {
        engine::CCLog("sdk store: %s cannot be locked for writing", m_path.c_str());
        return false;
    }
    // What others wrote since this object read the file stays; this
    // object's own changes go on top.
    readFile(true);
    applyChanges();
    Json::StreamWriterBuilder writer;
    writer["indentation"] = " ";
    std::string text = Json::writeString(writer, m_values);
    std::string bytes = m_private ? std::string() : text;
    const bool ready = !m_private || (makeKey() && encipher(text, m_key, bytes));
    explicit_bzero(text.data(), text.size());
    const bool ok = ready && engine::platform::writeOwnFile(m_path, bytes, 0600);
    if (!ok) engine::CCLog("sdk store: %s could not be written", m_path.c_str());
    else m_changes.clear();
    return ok;
}
