#pragma once

#include "cocoa/CCObject.h"

class QD_XmlNode;

// Base of the rows read from a feature's XML data file. An owner fills a list
// by constructing each row, calling init() and keeping the row only when
// init() returned true.
class JN_ClientData : public engine::CCObject {
public:
    /// Reads the row's fields from the node's attributes by name: numbers by
    /// the string's integer conversion, flags by its bool conversion, texts as
    /// they stand; a missing attribute gives 0, false or "". False only for a
    /// null node.
    virtual bool init(QD_XmlNode* node) = 0;
};
