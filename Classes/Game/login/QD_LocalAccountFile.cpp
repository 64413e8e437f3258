/*
 * Stores one account record as a small XML document, enciphered with a passphrase, in the writable
 * directory. save builds the document in memory, enciphers it into a temporary file and renames
 * that over the real one, so a failed write leaves the previous record in place. load runs the
 * other way: decipher, parse, then copy the attributes out. Both take the passphrase from one
 * process-wide setting, and a file can be read only under the passphrase it was written with.
 */
#include "login/QD_LocalAccountFile.h"

#include "Common/QD_XmlReader.h"
#include "Common/aescrypt/aescrypt.h"

#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

#include <libxml/tree.h>
#include <openssl/crypto.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using engine::CCFileUtils;
using engine::CCLog;

namespace {

const char kFileName[] = "info.xa";
const char kTempSuffix[] = ".tmp";

// The built-in default of the passphrase setting: 256 letters and digits.
const char kBuiltInPassphrase[] =
    "igSLX5VsVv42LkUzCnQDz4WN9y8Kh43ilpFPVSnkTMrysddIJEE4rwrXY3TFtEVE"
    "mIt6sTe8ycsULFSHML2Wv98QyqxwHO7d6vk9FInFjL8Mz5rct1o0k0tEKUlTmr7c"
    "yAqv06zGJckTB0Cxd2uxrbn7Bl9AwVuedrrWAyhvr9Esko0AkemaHpchbZ7NKl3L"
    "qx5ZdsXXbzLJwxG7ffWPVHopVnR3Mil11fDjCgc2ge3GmdVvKQXzbFGfNp2Nt57V";
// sizeof counts the terminating zero, hence the minus one.
static_assert(sizeof(kBuiltInPassphrase) - 1 == 256, "the passphrase has 256 characters");

/// Bytes of the cipher passphrase: 256 UTF-16 units, zero-filled.
constexpr int kPassphraseChars = 256;
constexpr int kPassphraseBytes = kPassphraseChars * 2;

// The environment is read once, on first use; a variable set to nothing counts as unset. Later
// changes come only through setPassphrase, which writes to the same string.
std::string& passphraseSetting()
{
    static std::string value = [] {
        const char* fromEnvironment = std::getenv("CLIENT_ACCOUNT_PASSPHRASE");
        return std::string(fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment
                                                                                  : kBuiltInPassphrase);
    }();
    return value;
}

// The passphrase as the cipher takes it; false when it does not convert.
class PassphraseBytes {
public:
    // A negative conversion result leaves ok() false, and callers check that before they use the
    // bytes.
    PassphraseBytes()
    {
        const std::string& text = QD_LocalAccountFile::passphrase();
        ok_ = passwd_to_utf16(text.data(), static_cast<int>(text.size()), kPassphraseChars,
                              reinterpret_cast<char*>(bytes_))
              >= 0;
    }
    // A plain memset on a dying object may be optimised away; OPENSSL_cleanse is not.
    ~PassphraseBytes() { OPENSSL_cleanse(bytes_, sizeof bytes_); }
    PassphraseBytes(const PassphraseBytes&) = delete;
    PassphraseBytes& operator=(const PassphraseBytes&) = delete;

    bool ok() const { return ok_; }
    const unsigned char* data() const { return bytes_; }
    // The full 512 bytes whatever the text's length, so that writing and reading hand the cipher
    // the same key length.
    int size() const { return kPassphraseBytes; }

private:
    unsigned char bytes_[kPassphraseBytes] = {};
    bool ok_ = false;
};

const xmlChar* xml(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}

bool named(const xmlChar* name, const char* expected)
{
    return name != nullptr && std::strcmp(reinterpret_cast<const char*>(name), expected) == 0;
}

// libxml returns an allocated copy of the value, which is wiped before it is freed. A null value
// reads as empty text.
std::string attributeText(xmlAttr* attr)
{
    xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNode*>(attr));
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    if (value != nullptr) {
        OPENSSL_cleanse(value, std::strlen(reinterpret_cast<const char*>(value)));
        xmlFree(value);
    }
    return text;
}

// The record as an indented UTF-8 document in memory; empty on failure.
std::string buildDocument(const std::string& account, const std::string& password, bool isGuest,
                          bool withServerId)
{
    xmlDoc* doc = xmlNewDoc(xml("1.0"));
    xmlNode* root = xmlNewNode(nullptr, xml("Signature"));
    xmlDocSetRootElement(doc, root);
    xmlNode* info = xmlNewNode(nullptr, xml("AccountInfo"));
    xmlAddChild(root, info);
    // Values go in raw and the dump escapes them, so an account such as a&b comes back unchanged.
    xmlNewProp(info, xml("Account"), xml(account.c_str()));
    xmlNewProp(info, xml("Password"), xml(password.c_str()));
    xmlNewProp(info, xml("IsGuest"), xml(isGuest ? "1" : "0"));
    // load does not read this attribute back.
    if (withServerId)
        xmlNewProp(info, xml("ServerID"), xml("-1"));

    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &text, &size, "UTF-8", 1);
    // Frees the nodes and attributes too, since they all hang from the document.
    xmlFreeDoc(doc);
    std::string out;
    if (text != nullptr && size > 0)
        out.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
    if (text != nullptr) {
        OPENSSL_cleanse(text, static_cast<std::size_t>(size > 0 ? size : 0));
        xmlFree(text);
    }
    return out;
}

// Enciphers `plain` into a new file at `path` readable by the owner only.
bool writeEnciphered(const std::string& path, const std::string& plain)
{
    PassphraseBytes pass;
    if (!pass.ok())
        return false;
    // A temporary file left by an interrupted save is truncated and reused.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    FILE* out = ::fdopen(fd, "wb");
    // Until fdopen succeeds the descriptor is still ours to close; afterwards fclose closes it.
    if (out == nullptr) {
        ::close(fd);
        return false;
    }
    bool ok = encrypt_buffer(reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), out, pass.data(),
                             pass.size())
              == 0;
    // The call stands before "&& ok" in these three steps so that each runs even after a failure;
    // otherwise the stream could stay open. The fsync puts the data on disk before save renames
    // the file.
    ok = std::fflush(out) == 0 && ok;
    ok = ::fsync(::fileno(out)) == 0 && ok;
    ok = std::fclose(out) == 0 && ok;
    return ok;
}

}  // namespace

std::string QD_LocalAccountFile::filePath()
{
    return CCFileUtils::sharedFileUtils()->getWritablePath() + kFileName;
}

bool QD_LocalAccountFile::exists()
{
    // A directory of that name does not count, and a true result does not mean that the file
    // deciphers.
    struct stat info {};
    return ::stat(filePath().c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

const std::string& QD_LocalAccountFile::passphrase()
{
    return passphraseSetting();
}

// Affects later saves and loads only; a file already on disk stays enciphered under the earlier
// passphrase.
void QD_LocalAccountFile::setPassphrase(const std::string& passphrase)
{
    passphraseSetting() = passphrase;
}

bool QD_LocalAccountFile::save(const std::string& account, const std::string& password, bool isGuest,
                               bool withServerId)
{
    std::string plain = buildDocument(account, password, isGuest, withServerId);
    if (plain.empty()) {
        CCLog("[account file: the record could not be built]");
        return false;
    }
    CCLog("Info.xml被创建，写入%d个字节", static_cast<int>(plain.size()));

    const std::string target = filePath();
    // Same directory as the target, because rename replaces a file in one step only within one
    // file system.
    const std::string temporary = target + kTempSuffix;
    bool ok = writeEnciphered(temporary, plain);
    // Wiped whether or not the write succeeded.
    OPENSSL_cleanse(plain.data(), plain.size());
    if (ok && std::rename(temporary.c_str(), target.c_str()) != 0)
        ok = false;
    if (!ok) {
        std::remove(temporary.c_str());
        CCLog("[account file: %s could not be written]", kFileName);
    }
    return ok;
}

// Writes to the caller's record only on success; on every false return it is untouched.
bool QD_LocalAccountFile::load(LocalAccountRecord& out)
{
    FILE* file = std::fopen(filePath().c_str(), "rb");
    if (file == nullptr)
        return false;
    std::size_t length = 0;
    char* plain = nullptr;
    {
        // The inner block ends this object's life, and so wipes the passphrase bytes, as soon as
        // deciphering is over.
        PassphraseBytes pass;
        if (pass.ok())
            plain = decrypt_streamTobuffer(file, pass.data(), pass.size(), &length);
    }
    std::fclose(file);
    if (plain == nullptr) {
        CCLog("[account file: %s does not decipher]", kFileName);
        return false;
    }
    xmlDoc* doc = QD_XmlReader::parseBuffer(plain, length, kFileName);
    // The deciphered text is needed only for the parse, so it is wiped and freed before the tree
    // is walked.
    OPENSSL_cleanse(plain, length);
    std::free(plain);

    LocalAccountRecord record;
    bool found = false;
    xmlNode* root = doc != nullptr ? xmlDocGetRootElement(doc) : nullptr;
    // Looks at the root's direct children without checking the root's own name. The indented
    // output puts whitespace text nodes between elements, hence the type test. Should AccountInfo
    // occur twice, the later one's attributes win.
    for (xmlNode* node = root != nullptr ? root->children : nullptr; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE || !named(node->name, "AccountInfo"))
            continue;
        found = true;
        // Attributes may come in any order, and a missing one keeps the record's default. IsGuest
        // becomes 1 only for the number 1: "0", "2" and "yes" all give 0.
        for (xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next) {
            if (named(attr->name, "Account"))
                record.account = attributeText(attr);
            else if (named(attr->name, "Password"))
                record.password = attributeText(attr);
            else if (named(attr->name, "IsGuest"))
                record.isGuest = std::atoi(attributeText(attr).c_str()) == 1 ? 1 : 0;
        }
    }
    if (doc != nullptr)
        xmlFreeDoc(doc);
    // Also the way out when parsing gave no document or the root was missing.
    if (!found)
        return false;
    out = record;
    return true;
}
