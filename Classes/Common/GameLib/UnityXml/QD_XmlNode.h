#pragma once

#include "Common/GameLib/UnityXml/QD_XmlItem.h"

#include <libxml/tree.h>

// One node of a parsed XML data file: an element with its attributes and its
// children in document order. Children are every node libxml2 reports, so
// whitespace between elements appears as children named "text" and comments
// as "comment" (a count of children is not a count of elements); those carry
// no attributes and no children.
class QD_XmlNode : public QD_XmlItem {
public:
    QD_XmlNode();
    ~QD_XmlNode() override;

    /// Takes the name, the attributes and (recursively) the children of
    /// `node`, replacing what the object held. False only for a null node.
    bool init(xmlNode* node);

    /// The value of the first attribute called `attrName` (byte-wise). It
    /// belongs to the attribute: retain it to keep it beyond the file's life.
    /// When there is none, a new autoreleased empty string; never null.
    engine::CCString* queryAttributeByName(const char* attrName) const;

    /// The first child named `childName`. When there is none (or the name is
    /// null) logs and returns this node itself, so a following attribute query
    /// reads this node's attributes.
    QD_XmlNode* operator[](const char* childName) const;

    /// QD_XmlAttribute objects in document order; owned by the node.
    engine::CCArray* getAttributes() const { return attributes; }

    void print() override;
    engine::CCArray* getChilden() override { return childen; }
    bool queryNodesByName(const char* path, engine::CCArray* out) override;

private:
    /// Retained; QD_XmlAttribute entries.
    engine::CCArray* attributes = nullptr;
    /// Retained; QD_XmlNode entries.
    engine::CCArray* childen = nullptr;
};
