#include "DataModel/PelkJsonFileStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <json/writer.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "Common/aescrypt/aescrypt.h"
#include "Utility/PelkAtomicFile.h"
#include "Utility/PelkFormData.h"
#include "platform/CCCommon.h"

#include <cstdlib>
#include <cstring>

namespace {

// A private store is kept enciphered (AES Crypt format), so no password it
// holds lies on disk as text. The passphrase is built into every copy and
// hides nothing from someone who has the program: the file's protection is
// its mode; the cipher keeps its secrets out of plain sight (backups, a
// search through the user's files).
const char kStorePassphrase[] = "sQ7vNc2LxW9dKe4RbTz6HmJ1pYg8FuA3";
constexpr int kPassphraseChars = static_cast<int>(sizeof kStorePassphrase - 1);

/// The passphrase as the cipher takes it (UTF-16), wiped when done.
class StorePassphrase {
public:
    StorePassphrase()
    {
        m_ok = passwd_to_utf16(kStorePassphrase, kPassphraseChars, kPassphraseChars,
                               reinterpret_cast<char*>(m_bytes)) >= 0;
    }
    ~StorePassphrase() { explicit_bzero(m_bytes, sizeof m_bytes); }
    StorePassphrase(const StorePassphrase&) = delete;
    StorePassphrase& operator=(const StorePassphrase&) = delete;

    bool ok() const { return m_ok; }
    const unsigned char* data() const { return m_bytes; }
    int size() const { return static_cast<int>(sizeof m_bytes); }

private:
    unsigned char m_bytes[kPassphraseChars * 2] = {};
    bool m_ok = false;
};

/// Whether `bytes` start as an AES Crypt file does.
bool isEnciphered(const std::string& bytes)
{
    return bytes.size() >= 3 && bytes.compare(0, 3, "AES") == 0;
}

/// `text` enciphered into `out`; false when the cipher fails.
bool encipher(const std::string& text, std::string& out)
{
    const StorePassphrase passphrase;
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

/// The text of an enciphered store; false when it does not decipher.
bool decipher(const std::string& bytes, std::string& text)
{
    const StorePassphrase passphrase;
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

void PelkJsonFileStore::load()
{
    if (m_loaded) return;
    m_loaded = true;
    m_values = Json::Value(Json::objectValue);
    std::ifstream in(m_path, std::ios::binary);
    if (!in) return;  // nothing stored yet
    std::ostringstream content;
    content << in.rdbuf();
    const std::string bytes = content.str();
    const bool enciphered = m_private && isEnciphered(bytes);
    std::string text;
    if (!enciphered) text = bytes;
    else if (!decipher(bytes, text)) text.clear();
    Json::Value root;
    const bool read = pelk::parseJsonObject(text, root);
    explicit_bzero(text.data(), text.size());
    if (read) {
        m_values = root;
        // A private store written before it was enciphered is enciphered now.
        if (m_private && !enciphered) synchronize();
        return;
    }
    // Kept for a person to look at; the next write starts a fresh file.
    std::string aside = m_path + ".corrupt";
    for (int n = 1; ::access(aside.c_str(), F_OK) == 0; ++n) aside = m_path + ".corrupt" + std::to_string(n);
    if (std::rename(m_path.c_str(), aside.c_str()) != 0) aside = "(could not be moved)";
    engine::CCLog("sdk store: %s is not readable; starting empty, the old file kept as %s", m_path.c_str(),
                  aside.c_str());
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
}

void PelkJsonFileStore::removeObjectForKey(const std::string& key)
{
    load();
    m_values.removeMember(key);
}

bool PelkJsonFileStore::synchronize()
{
    load();
    const mode_t folderMode = m_private ? 0700 : 0755;
    if (::mkdir(m_folder.c_str(), folderMode) != 0 && errno != EEXIST) {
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
    Json::StreamWriterBuilder writer;
    writer["indentation"] = " ";
    std::string text = Json::writeString(writer, m_values);
    std::string bytes = m_private ? std::string() : text;
    const bool ready = !m_private || encipher(text, bytes);
    explicit_bzero(text.data(), text.size());
    const bool ok = ready && PelkAtomicFile::write(m_path, bytes, m_private ? 0600 : 0644);
    if (!ok) engine::CCLog("sdk store: %s could not be written", m_path.c_str());
    return ok;
}
