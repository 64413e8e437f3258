/*
 * Loads a word list from XML and tests or masks texts against it. The constructor fills the list
 * through initWords(); checkDatabuf() and replaceDirtys() then scan it word by word without
 * changing it. Calling initWords() again appends the words a second time, as the list is not
 * cleared first.
 */
#include "Common/QD_DirtyWordsCheck.h"

#include "Common/QD_XmlReader.h"

#include <libxml/tree.h>

#include <cstring>

namespace {

const char kWordsPath[] = "xml/dirtywords.xml";

bool named(const xmlChar* name, const char* expected)
{
    return name != nullptr && std::strcmp(reinterpret_cast<const char*>(name), expected) == 0;
}

}  // namespace

QD_DirtyWordsCheck* QD_DirtyWordsCheck::getInstance()
{
    // Never deleted, so the pointer stays valid even while other static objects are destroyed at
    // exit.
    static QD_DirtyWordsCheck* instance = new QD_DirtyWordsCheck();
    return instance;
}

QD_DirtyWordsCheck::QD_DirtyWordsCheck()
{
    initWords();
}

void QD_DirtyWordsCheck::initWords()
{
    xmlDoc* doc = QD_XmlReader::readXml(kWordsPath);
    if (doc == nullptr)
        return;
    xmlNode* root = xmlDocGetRootElement(doc);
    for (xmlNode* node = root != nullptr ? root->children : nullptr; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE || !named(node->name, "dirtyword"))
            continue;
        xmlAttr* first = node->properties;
        if (first == nullptr || !named(first->name, "word"))
            continue;
        xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNode*>(first));
        // An empty word would match every text and could never be masked.
        if (value != nullptr && *value != '\0')
            m_vecWords.emplace_back(reinterpret_cast<const char*>(value));
        // Outside the test above, because an empty value is an allocated string too.
        if (value != nullptr)
            xmlFree(value);
    }
    xmlFreeDoc(doc);
}

bool QD_DirtyWordsCheck::checkDatabuf(const char* text) const
{
    if (text == nullptr)
        return false;
    for (const std::string& word : m_vecWords) {
        // strstr compares up to the first zero byte and is case-sensitive.
        if (std::strstr(text, word.c_str()) != nullptr)
            return true;
    }
    return false;
}

void QD_DirtyWordsCheck::replaceDirtys(std::string* text) const
{
    if (text == nullptr)
        return;
    for (const std::string& word : m_vecWords) {
        std::string::size_type at = text->find(word);
        while (at != std::string::npos) {
            text->replace(at, word.size(), word.size(), '*');
            // The mask has the word's length, so later offsets stay valid: "aa" in "aaaab" is
            // masked at 0, then at 2, giving "****b". Resuming after the mask also ends the loop
            // for a word made of asterisks, which would otherwise match its own mask forever.
            at = text->find(word, at + word.size());
        }
    }
}
