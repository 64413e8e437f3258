#pragma once

#include <string>

#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
}
class JN_Data3v3File;

// The 3v3 match's pictures, from "xml/3v3Match.xml": the first `Match3v3`
// names three sprite-frame sheets ("Pileumrecourse" medals,
// "Backgroundrecourse" ladder backgrounds, "Ordersrecourse" position marks)
// and holds three row groups ("Pileums|Pileum", "Backgrounds|Background",
// "Orders|Order"), kept in file order; two rows with one Number are both kept.
class JN_3v3MatchConfig : public engine::CCObject {
public:
    JN_3v3MatchConfig();
    ~JN_3v3MatchConfig() override;
    JN_3v3MatchConfig(const JN_3v3MatchConfig&) = delete;
    JN_3v3MatchConfig& operator=(const JN_3v3MatchConfig&) = delete;

    /// Reads the file; false (everything left as it was) when it cannot be
    /// opened or holds no `Match3v3`.
    virtual bool init(const char* path);

    /// Each adds its sheet's frames to the sprite-frame cache (once).
    void readPileumResule() const;
    void readBackgroundResule() const;
    void readOrderResule() const;

    const std::string& getPileumResource() const { return m_sPileumResource; }
    const std::string& getBackgroundResource() const { return m_sBackgroundResource; }
    const std::string& getOrderResource() const { return m_sOrderResource; }
    /// JN_Data3v3File rows in file order.
    engine::CCArray* getPileumList() const { return m_pPileumList; }
    engine::CCArray* getBackgroundList() const { return m_pBackgroundList; }
    engine::CCArray* getOrderList() const { return m_pOrderList; }

    /// The first row of `list` numbered `number`, walking in file order and
    /// stopping at an entry that is not a row; null when there is none.
    static JN_Data3v3File* firstNumbered(engine::CCArray* list, unsigned int number);

private:
    std::string m_sPileumResource;
    std::string m_sBackgroundResource;
    std::string m_sOrderResource;
    engine::CCArray* m_pPileumList = nullptr;      // retained
    engine::CCArray* m_pBackgroundList = nullptr;  // retained
    engine::CCArray* m_pOrderList = nullptr;       // retained
};
