#pragma once

#include <libxml/tree.h>

#include <map>

class QD_DestinyAttribute;
class QD_DestinyData;

// The destiny table "xml/destiny.xml" and the attribute names of
// "xml/description/general_atrribute.xml". Read on the first getInstance and
// kept for the rest of the process. Main thread only.
class QD_DestinyManager {
public:
    static QD_DestinyManager* getInstance();
    /// Frees the table (process exit and tests); the next getInstance reads
    /// the files again.
    static void destroyInstance();

    /// The destiny, owned by the table; null when there is none.
    QD_DestinyData* getDestinyDataByID(int id) const;

    /// Names `attribute` from the attribute-name document: the root's
    /// "Attribute" elements are walked in file order and each one's
    /// attributes in their order; a "Type" that differs from the attribute's
    /// type moves on to the next element, a "Name" gives the name and ends
    /// the look-up. Unchanged when nothing names it or either is null.
    void getDestinyAttribute(QD_DestinyAttribute* attribute, xmlDoc* names) const;

    /// The attribute-name document, or null when the file is missing; the
    /// caller frees it with xmlFreeDoc.
    static xmlDoc* openAttributeNames();

    ~QD_DestinyManager();
    QD_DestinyManager(const QD_DestinyManager&) = delete;
    QD_DestinyManager& operator=(const QD_DestinyManager&) = delete;

private:
    QD_DestinyManager() = default;
    void load();

    /// One reference per destiny; the first destiny of an id stays.
    std::map<unsigned int, QD_DestinyData*> m_destinies;
};
