/*
 * Finds an XML resource, decodes it when it is scrambled, and parses it with libxml2. readXml()
 * tries the twin first and sends it through parseScrambled(); otherwise it loads the plain file.
 * Both ways end in parseBuffer(), which does the parsing and the logging. File buffers are freed
 * here, while the resulting document passes to the caller.
 */
#include "Common/QD_XmlReader.h"

#include "Common/QD_Aescypt.h"

#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <memory>

using engine::CCFileUtils;
using engine::CCLog;

namespace {

// RECOVER keeps what can be parsed of a damaged text and NONET forbids network access. The last
// two silence libxml2's own messages, since parseBuffer() logs the error itself.
constexpr int kParseOptions = XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Frees the parser context only; the document it built lives on and belongs to the caller.
struct ParserContextDeleter {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

// The full path of a resource, or "" when the lookup found nothing: an
// unresolved name is never opened relative to the current folder.
std::string resolve(const std::string& name)
{
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    std::string full = files->fullPathForFilename(name.c_str());
    if (!files->isAbsolutePath(full) || !files->isFileExist(full))
        return std::string();
    return full;
}

}  // namespace

std::string QD_XmlReader::twinName(const char* name)
{
    std::string twin = name != nullptr ? name : "";
    const std::string::size_type dot = twin.rfind('.');
    // Replacing from dot + 1 keeps the dot itself; a null name has become "" and has no dot to
    // find.
    if (dot != std::string::npos)
        twin.replace(dot + 1, std::string::npos, "xb");
    return twin;
}

xmlDoc* QD_XmlReader::parseBuffer(const char* data, std::size_t size, const char* label)
{
    if (data == nullptr || size == 0)
        return nullptr;
    // xmlCtxtReadMemory takes the size as an int, so a larger value would not survive the cast
    // below.
    if (size > static_cast<std::size_t>(INT_MAX)) {
        CCLog("[xml too large:%s]", label);
        return nullptr;
    }
    std::unique_ptr<xmlParserCtxt, ParserContextDeleter> ctxt(xmlNewParserCtxt());
    if (!ctxt)
        return nullptr;
    xmlDoc* doc = xmlCtxtReadMemory(ctxt.get(), data, static_cast<int>(size), nullptr, "utf-8", kParseOptions);
    // Checked separately from `doc`, because recovery can build a document from text that is not
    // well-formed.
    if (!ctxt->wellFormed) {
        const xmlError* error = xmlCtxtGetLastError(ctxt.get());
        std::string message = error != nullptr && error->message != nullptr ? error->message : "unknown error";
        // libxml2 ends its messages with a newline, which would break the log entry in two.
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
            message.pop_back();
        CCLog("[xml not well-formed:%s line %d: %s%s]", label, error != nullptr ? error->line : 0,
              message.c_str(), doc != nullptr ? " (partly recovered)" : "");
    }
    return doc;
}

xmlDoc* QD_XmlReader::parseScrambled(FILE* file, const char* label)
{
    unsigned long length = 0;
    std::size_t decoded = 0;
    // decrypt_stream closes `file` on every path and returns memory from new[], hence the array
    // form of unique_ptr. If the terminator comes first, decoded is 0 and parseBuffer() returns
    // null.
    std::unique_ptr<unsigned char[]> text(QD_Aescypt::decrypt_stream(file, &length, &decoded));
    if (!text)
        return nullptr;
    // The parser gets the text before the terminator; what follows is zeros.
    return parseBuffer(reinterpret_cast<const char*>(text.get()), decoded, label);
}

xmlDoc* QD_XmlReader::readXml(const char* name)
{
    if (name == nullptr || *name == '\0')
        return nullptr;

    const std::string twin = resolve(twinName(name));
    if (!twin.empty()) {
        // Once the twin opens, its result is final: if it yields no document, null is returned and
        // the plain file is not tried. The plain file is used only when no twin is found or it
        // cannot be opened.
        if (FILE* file = std::fopen(twin.c_str(), "rb"))
            return parseScrambled(file, twin.c_str());
    }

    const std::string plain = resolve(name);
    if (plain.empty())
        return nullptr;
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(CCFileUtils::sharedFileUtils()->getFileData(plain.c_str(), "rb", &size));
    if (!data)
        return nullptr;
    return parseBuffer(reinterpret_cast<const char*>(data.get()), size, plain.c_str());
}
