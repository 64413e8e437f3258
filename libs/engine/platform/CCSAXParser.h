#pragma once

// Event-style XML reading: start tags with their attributes, text and end tags
// are reported in document order to a delegator. Used for XML files that are
// not property lists (the updater's version lists) and under the property-list
// reader.

namespace engine {

/// Receiver of the events of one parse. ctx is always the reporting CCSAXParser.
class CCSAXDelegator {
public:
    virtual ~CCSAXDelegator() = default;

    /// atts: name, value, name, value, ... closed by a null entry; valid only
    /// during the call.
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    /// text: one text node with entities decoded and whitespace kept; len bytes,
    /// also zero-terminated. CDATA sections arrive here too.
    virtual void textHandler(void* ctx, const char* text, int len) = 0;
};

class CCSAXParser {
public:
    CCSAXParser() = default;
    ~CCSAXParser() = default;

    /// Always true; the text is taken as UTF-8 whatever the encoding says.
    bool init(const char* encoding);

    /// Reads the whole file through the file utilities and parses it. False when
    /// the file cannot be read, is empty, or is not well-formed XML (logged).
    bool parse(const char* fileName);

    /// Parses exactly length bytes (no terminator needed). False for malformed
    /// XML (logged), in which case the delegator receives no events.
    bool parse(const char* xmlData, unsigned int length);

    /// The delegator is not owned; null reports nothing.
    void setDelegator(CCSAXDelegator* delegator) { m_pDelegator = delegator; }
    CCSAXDelegator* getDelegator() const { return m_pDelegator; }

    // Entry points of the document walk; they forward to the delegator.
    void startElement(const char* name, const char** atts);
    void endElement(const char* name);
    void textHandler(const char* text, int len);

private:
    CCSAXDelegator* m_pDelegator = nullptr;  ///< not owned
};

}  // namespace engine
