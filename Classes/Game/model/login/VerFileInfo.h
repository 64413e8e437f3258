#pragma once

#include <string>

#include "cocoa/CCObject.h"
#include "platform/CCSAXParser.h"

namespace engine {
class CCArray;
}

/// One parsed version list: the `Signature` element's "Version" and the
/// `File` elements in document order (both found at any depth; a later
/// `Signature` wins). Read through the engine's SAX parser.
class VerFileInfo : public engine::CCObject, public engine::CCSAXDelegator {
public:
    /// The list `name` from the writable folder when it is there, else through
    /// the file lookup (so "Res.xml" comes from the bundle). Autoreleased;
    /// null when the file is missing or not well-formed.
    static VerFileInfo* formatWithVerFile(const std::string& name);
    /// The same for text in memory (no file involved); null when malformed.
    static VerFileInfo* formatWithText(const char* data, unsigned int length);

    VerFileInfo();
    ~VerFileInfo() override;

    virtual const std::string& getVersion() const { return m_strVersion; }
    virtual void setVersion(const std::string& version) { m_strVersion = version; }
    /// FileInfo entries; never null.
    virtual engine::CCArray* getFileInfo() const { return m_pFileInfo; }
    virtual void setFileInfo(engine::CCArray* files);
    virtual bool getStoringCharacters() const { return m_bStoringCharacters; }
    virtual void setStoringCharacters(bool storing) { m_bStoringCharacters = storing; }
    virtual int getParentElement() const { return m_nParentElement; }
    virtual void setParentElement(int element) { m_nParentElement = element; }

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* text, int len) override;

    const std::string& getPath() const { return m_strPath; }

private:
    std::string m_strVersion;
    engine::CCArray* m_pFileInfo = nullptr;  // retained
    std::string m_strPath;
    bool m_bStoringCharacters = false;
    int m_nParentElement = 0;
};
