#pragma once

#include "cocoa/CCObject.h"

#include <map>
#include <memory>
#include <string>

class DescriptionCommonUnit;

// One description table: its entries by 16-bit id. A table file is a root
// element whose child elements are the entries; an entry's first attribute,
// whatever its name, is its id (decimal, truncated to 16 bits) and every
// further attribute a named field.
class QD_DescriptionCommon : public engine::CCObject {
public:
    QD_DescriptionCommon();
    ~QD_DescriptionCommon() override;

    /// Reads the table file once (later calls do nothing, whether or not the
    /// first found a file). A missing file leaves the table empty; of two
    /// entries with one id the first stays.
    virtual void load(std::string path);

    /// The entry, owned by the table; null when the id is absent.
    DescriptionCommonUnit* getDesCommon(unsigned short id) const;

    /// Number of entries.
    std::size_t size() const { return m_mapUnits.size(); }

private:
    std::map<unsigned short, std::unique_ptr<DescriptionCommonUnit>> m_mapUnits;
    bool m_bLoaded = false;
};
