#pragma once

#include "cocoa/CCArray.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCString.h"

// Base of the object model over a parsed XML data file: a file, its nodes and
// their attributes. Every item is reference counted; arrays retain what they
// hold, so an item handed out by a query lives as long as its file (or another
// holder that retained it).
class QD_XmlItem : public engine::CCObject {
public:
    QD_XmlItem();
    ~QD_XmlItem() override;

    /// Owned by the item; never null (empty for attributes).
    engine::CCString* getName() const { return name; }

    /// Diagnostic dump to standard output.
    virtual void print() = 0;
    /// The child items, owned by this item; null for an attribute.
    virtual engine::CCArray* getChilden() = 0;
    /// Appends to `out` (not emptied first) every child matching the
    /// "|"-separated `path`, in document order; true when `out` is non-empty
    /// afterwards.
    virtual bool queryNodesByName(const char* path, engine::CCArray* out) = 0;

protected:
    /// The path query over a list of children: split `path` at its first '|';
    /// each child node named like the head is appended to `out` (no rest) or
    /// asked for the rest. Entries that are not nodes are skipped.
    static bool queryChildren(engine::CCArray* children, const char* path, engine::CCArray* out);

    /// Replaces the name with a copy of `text` (null as empty).
    void setName(const char* text);

    /// Retained; released in the destructor.
    engine::CCString* name = nullptr;
};
