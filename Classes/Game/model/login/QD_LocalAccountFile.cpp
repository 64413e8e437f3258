/*
 * Keeps one account record on disk as an enciphered XML document. save checks the two texts,
 * builds the document in memory, enciphers it into a memory stream and hands the finished bytes to
 * the file writer. load goes the other way and fills the caller's record only when an AccountInfo
 * element was found. Both take the passphrase from one process-wide setting, so a file reads back
 * only while that setting equals the one it was written with. The plain document is never written
 * to disk.
 */
#include "model/login/QD_LocalAccountFile.h"

#include "Common/ClientStateFiles.h"
#include "Common/aescrypt/aescrypt.h"

#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/OwnFile.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <openssl/crypto.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using engine::CCFileUtils;
using engine::CCLog;

namespace {

constexpr const char* kFileName = ClientStateFiles::kAccountFile;

// The built-in default of the passphrase setting: 256 letters and digits.
const char kBuiltInPassphrase[] =
    "igSLX5VsVv42LkUzCnQDz4WN9y8Kh43ilpFPVSnkTMrysddIJEE4rwrXY3TFtEVE"
    "mIt6sTe8ycsULFSHML2Wv98QyqxwHO7d6vk9FInFjL8Mz5rct1o0k0tEKUlTmr7c"
    "yAqv06zGJckTB0Cxd2uxrbn7Bl9AwVuedrrWAyhvr9Esko0AkemaHpchbZ7NKl3L"
    "qx5ZdsXXbzLJwxG7ffWPVHopVnR3Mil11fDjCgc2ge3GmdVvKQXzbFGfNp2Nt57V";
// sizeof counts the terminating zero too, hence the 1 taken off.
static_assert(sizeof(kBuiltInPassphrase) - 1 == 256, "the passphrase has 256 characters");

/// Bytes of the cipher passphrase: 256 UTF-16 units, zero-filled.
constexpr int kPassphraseChars = 256;
constexpr int kPassphraseBytes = kPassphraseChars * 2;

// The environment is read once, at the first call; later changes to the variable have no effect,
// while setPassphrase replaces the value at any time. An empty variable counts as unset.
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
    // Converts the setting as it stands at this moment; callers must ask ok() before they use
    // data().
    PassphraseBytes()
    {
        const std::string& text = QD_LocalAccountFile::passphrase();
        ok_ = passwd_to_utf16(text.data(), static_cast<int>(text.size()), kPassphraseChars,
                              reinterpret_cast<char*>(bytes_))
              >= 0;
    }
    // A plain memset just before the object dies could be optimised away; OPENSSL_cleanse is not.
    ~PassphraseBytes() { OPENSSL_cleanse(bytes_, sizeof bytes_); }
    // Without copies there is a single buffer to wipe.
    PassphraseBytes(const PassphraseBytes&) = delete;
    PassphraseBytes& operator=(const PassphraseBytes&) = delete;

    bool ok() const { return ok_; }
    const unsigned char* data() const { return bytes_; }
    // The full 512 bytes count, zeros included, however short the passphrase is. save and load
    // must pass the same length, or the file will not decipher.
    int size() const { return kPassphraseBytes; }

private:
    unsigned char bytes_[kPassphraseBytes] = {};
    bool ok_ = false;
};

const xmlChar* xml(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}

bool accountXmlNamed(const xmlChar* name, const char* expected)
{
    return name != nullptr && std::strcmp(reinterpret_cast<const char*>(name), expected) == 0;
}

std::string accountAttributeText(xmlAttr* attr)
{
    // libxml2 returns a newly allocated copy that the caller must release with xmlFree; it is
    // wiped first because it may be the password.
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
    // From here the document owns the root and what is added below it, so the one xmlFreeDoc
    // releases the whole tree.
    xmlDocSetRootElement(doc, root);
    xmlNode* info = xmlNewNode(nullptr, xml("AccountInfo"));
    xmlAddChild(root, info);
    // The values go in unescaped: the dump escapes characters such as an ampersand, and parsing
    // restores them.
    xmlNewProp(info, xml("Account"), xml(account.c_str()));
    xmlNewProp(info, xml("Password"), xml(password.c_str()));
    xmlNewProp(info, xml("IsGuest"), xml(isGuest ? "1" : "0"));
    if (withServerId)
        xmlNewProp(info, xml("ServerID"), xml("-1"));

    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &text, &size, "UTF-8", 1);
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

// True when `text` is well-formed UTF-8 (no stray continuation bytes, no
// overlong forms, no UTF-16 surrogates, nothing above U+10FFFF) of characters
// an XML 1.0 document can hold: no control characters but tab, line feed and
// carriage return, no U+FFFE or U+FFFF. libxml2 writes other characters as
// references that do not read back, so the stored record would differ.
bool isXmlText(const std::string& text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        // extra is the number of continuation bytes, code gathers the payload bits, and smallest
        // is the lowest code point that needs this length. For E5 B8 90, extra is 2 and code grows
        // from 0x5 to 0x178 to 0x5E10.
        std::size_t extra = 0;
        unsigned long code = 0;
        unsigned long smallest = 0;
        if (lead < 0x80) {
            if (lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r')
                return false;
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1Fu;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0Fu;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07u;
            smallest = 0x10000;
        } else {
            return false;
        }
        // The remaining count includes the lead byte, so a three-byte lead with only two bytes
        // left gives 2 <= 2 and is refused before anything past the end is read.
        if (size - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (bytes[i + k] & 0x3Fu);
        }
        // Comparing with smallest catches overlong forms: C0 80 decodes to 0, below 0x80, and is
        // refused.
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE
            || code == 0xFFFF)
            return false;
        i += extra + 1;
    }
    return true;
}

struct ParserContextDeleter {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

// Parses the deciphered record in libxml2's recovering mode. A fault is logged
// by its error code and line only: libxml2's own message may quote bytes of
// the record (the password among them).
xmlDoc* parseRecord(const char* text, std::size_t size)
{
    // libxml2 takes the size as an int, so a larger one is refused before the cast.
    if (size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
        CCLog("[account file: %s holds no document]", kFileName);
        return nullptr;
    }
    // Freeing the context does not free the document it built; the caller owns that and must
    // release it with xmlFreeDoc.
    std::unique_ptr<xmlParserCtxt, ParserContextDeleter> ctxt(xmlNewParserCtxt());
    if (!ctxt)
        return nullptr;
    const int options = XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDoc* doc = xmlCtxtReadMemory(ctxt.get(), text, static_cast<int>(size), nullptr, "utf-8", options);
    // Recovering mode can return a tree although the text is faulty, so a fault is logged and
    // whatever was recovered is still handed back.
    if (!ctxt->wellFormed) {
        const xmlError* error = xmlCtxtGetLastError(ctxt.get());
        CCLog("[account file: %s is not well-formed (XML error %d at line %d)%s]", kFileName,
              error != nullptr ? error->code : 0, error != nullptr ? error->line : 0,
              doc != nullptr ? ", partly recovered" : "");
    }
    return doc;
}

// Enciphers `plain` and writes it as the file at `path`, readable by the
// owner only, as every file of the data folder is written.
bool writeEnciphered(const std::string& path, const std::string& plain)
{
    PassphraseBytes pass;
    if (!pass.ok())
        return false;
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = ::open_memstream(&buffer, &size);
    if (out == nullptr)
        return false;
    bool ok = encrypt_buffer(reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), out, pass.data(),
                             pass.size())
              == 0;
    // fclose comes first in the expression so that it runs even after a failed encryption. It also
    // matters for the result: buffer and size are only dependable once the memory stream has been
    // flushed or closed.
    ok = std::fclose(out) == 0 && ok;
    std::string error;
    // The file is touched only when the whole cipher text is ready, so a failure up to this point
    // leaves an earlier record in place.
    ok = ok && buffer != nullptr
         && engine::platform::writeOwnFile(path, buffer, size, S_IRUSR | S_IWUSR,
                                           engine::platform::OwnFilePlacement::Replace, error)
                == engine::platform::OwnFileWrite::Written;
    // The stream's buffer belongs to the caller after fclose and is released on success and
    // failure alike.
    std::free(buffer);
    return ok;
}

}  // namespace

std::string QD_LocalAccountFile::filePath()
{
    return CCFileUtils::sharedFileUtils()->getWritablePath() + kFileName;
}

bool QD_LocalAccountFile::exists()
{
    struct stat info {};
    // A folder of that name does not count, and a true result does not say that the content
    // deciphers.
    return ::stat(filePath().c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

const std::string& QD_LocalAccountFile::passphrase()
{
    return passphraseSetting();
}

void QD_LocalAccountFile::setPassphrase(const std::string& passphrase)
{
    // Acts on later saves and loads only; a file already on disk is not enciphered anew.
    passphraseSetting() = passphrase;
}

bool QD_LocalAccountFile::save(const std::string& account, const std::string& password, bool isGuest,
                               bool withServerId)
{
    // Checked before anything is built or written, so a refused text leaves the existing file
    // untouched.
    if (!isXmlText(account) || !isXmlText(password)) {
        CCLog("[account file: the account or password is not UTF-8 text an XML document can hold; nothing saved]");
        return false;
    }
    std::string plain = buildDocument(account, password, isGuest, withServerId);
    if (plain.empty()) {
        CCLog("[account file: the record could not be built]");
        return false;
    }
    CCLog("Info.xml被创建，写入%d个字节", static_cast<int>(plain.size()));

    bool ok = writeEnciphered(filePath(), plain);
    // Wiped whether or not the write succeeded.
    OPENSSL_cleanse(plain.data(), plain.size());
    if (!ok)
        CCLog("[account file: %s could not be written]", kFileName);
    return ok;
}

bool QD_LocalAccountFile::load(LocalAccountRecord& out)
{
    FILE* file = std::fopen(filePath().c_str(), "rb");
    if (file == nullptr)
        return false;
    std::size_t length = 0;
    char* plain = nullptr;
    {
        // The inner block ends the life of the passphrase bytes, so they are wiped before parsing
        // begins.
        PassphraseBytes pass;
        if (pass.ok())
            plain = decrypt_streamTobuffer(file, pass.data(), pass.size(), &length);
    }
    std::fclose(file);
    if (plain == nullptr) {
        CCLog("[account file: %s does not decipher]", kFileName);
        return false;
    }
    xmlDoc* doc = parseRecord(plain, length);
    // The tree holds its own copies of the texts, so the deciphered buffer can be wiped and freed
    // before the tree is walked.
    OPENSSL_cleanse(plain, length);
    std::free(plain);

    LocalAccountRecord record;
    bool found = false;
    // Without a document the root is null, the loop does not run, found stays false and the load
    // fails.
    xmlNode* root = doc != nullptr ? xmlDocGetRootElement(doc) : nullptr;
    for (xmlNode* node = root != nullptr ? root->children : nullptr; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE || !accountXmlNamed(node->name, "AccountInfo"))
            continue;
        found = true;
        // Missing attributes keep the record's defaults, and ServerID is passed over. IsGuest
        // becomes 1 only for the number 1; "2" or other text gives 0. If AccountInfo occurs more
        // than once, later values replace earlier ones.
        for (xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next) {
            if (accountXmlNamed(attr->name, "Account"))
                record.account = accountAttributeText(attr);
            else if (accountXmlNamed(attr->name, "Password"))
                record.password = accountAttributeText(attr);
            else if (accountXmlNamed(attr->name, "IsGuest"))
                record.isGuest = std::atoi(accountAttributeText(attr).c_str()) == 1 ? 1 : 0;
        }
    }
    if (doc != nullptr)
        xmlFreeDoc(doc);
    if (!found)
        return false;
    out = record;
    return true;
}
