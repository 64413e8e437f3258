#pragma once

#include <libxml/tree.h>

#include <cstddef>
#include <cstdio>
#include <string>

// Reader of the game's XML data files. A file's scrambled ".xb" twin, when it
// exists anywhere in the file search path, is read instead of the plain file
// (also instead of a plain copy in the downloaded folder); among files of one
// kind the downloaded folder beats the bundle. Main thread only.
class QD_XmlReader {
public:
    /// The parsed document of `name` (a resource name such as
    /// "xml/general.xml"), or null when neither the twin nor the plain file is
    /// found or libxml2 builds no document. The caller frees it with xmlFreeDoc.
    static xmlDoc* readXml(const char* name);

    /// The twin's name: everything after the last '.' replaced by "xb"
    /// ("a.b.xml" -> "a.b.xb"); a name without '.' comes back unchanged.
    static std::string twinName(const char* name);

    /// Parses `size` bytes of XML text in libxml2's recovering mode (encoding
    /// "utf-8"). A text that is not well-formed is logged once with `label`;
    /// the recovered document, if any, is still returned. Null for no document.
    static xmlDoc* parseBuffer(const char* data, std::size_t size, const char* label);

    /// Decodes a whole scrambled twin from `file` (closed here) and parses the
    /// text before its terminator. Null for an empty or undecodable file.
    static xmlDoc* parseScrambled(FILE* file, const char* label);
};
