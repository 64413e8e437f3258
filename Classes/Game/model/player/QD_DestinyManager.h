#pragma once

#include <cstddef>
#include <map>
#include <string>

class QD_DestinyAttribute;
class QD_DestinyData;

// The destiny table "xml/destiny.xml" and the attribute names of
// "xml/description/general_atrribute.xml". Both files are read once, on the
// first getInstance, and kept for the rest of the process (the general
// templates name their talents from the same names). Main thread only.
class QD_DestinyManager {
public:
    static QD_DestinyManager* getInstance();
    /// Frees the table (process exit and tests); the next getInstance reads
    /// the files again.
    static void destroyInstance();

    /// The destiny, owned by the table; null when there is none.
    QD_DestinyData* getDestinyDataByID(int id) const;

    /// Names `attribute` from the attribute names: the root's "Attribute"
    /// elements count in file order and each one's attributes in their
    /// order; a "Type" that differs from the attribute's type moves on to the
    /// next element, a "Name" gives the name and ends the look-up. Unchanged
    /// when nothing names it (or the file is missing) or it is null.
    void getDestinyAttribute(QD_DestinyAttribute* attribute) const;

    ~QD_DestinyManager();
    QD_DestinyManager(const QD_DestinyManager&) = delete;
    QD_DestinyManager& operator=(const QD_DestinyManager&) = delete;

private:
    QD_DestinyManager() = default;
    void load();
    void loadAttributeNames();

    /// A name and its element's place in the file.
    struct PlacedName {
        std::size_t place = 0;
        std::string name;
    };

    /// One reference per destiny; the first destiny of an id stays.
    std::map<unsigned int, QD_DestinyData*> m_destinies;
    /// Type -> the first element whose every "Type" before its "Name" is
    /// that type.
    std::map<int, PlacedName> m_namesByType;
    /// The first element with a "Name" and no "Type" before it: it names
    /// every type it is reached for.
    PlacedName m_untypedName;
    bool m_hasUntypedName = false;
};
