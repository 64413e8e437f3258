#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}
class JN_WorldKingRecord2Data;
class JN_WorldKingRecordData;
class RichBox;

// One line of a battlefield record page ("ccbfiles/obj_worldking_unit.ccbi"):
// the fight told as a rich-text sentence from the record templates, how long
// ago it was, and a replay button that asks the record page above the line
// for the fight. A line shows an own fight or a global one.
class JN_NodeWorldKingRecord : public QD_LayerWindow,
                               public engine::extension::CCBMemberVariableAssigner,
                               public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_worldking_unit.ccbi";

    /// An autoreleased line over an own fight (may be null), or null when the layout cannot be read.
    static JN_NodeWorldKingRecord* create(JN_WorldKingRecordData* row);
    /// The same over a global line.
    static JN_NodeWorldKingRecord* create2(JN_WorldKingRecord2Data* row);
    ~JN_NodeWorldKingRecord() override;

    /// The layout and the rich box inside "m_pRichBoxPosition"; false
    /// without either.
    bool init() override;
    /// The sentence and the date.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    /// Binds "OnReplayClick".
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// Shows `row` (retained) in place of the row shown.
    void setData(JN_WorldKingRecordData* row);
    void setData(JN_WorldKingRecord2Data* row);
    /// The content size of "size".
    engine::CCSize getSize() const;
    /// Shows `text` (rich-text markup), top-aligned in its holder; nothing without text.
    void setRichBoxString(const std::string& text);
    /// The row's sentence (none when its template is missing or does not fit) and its date.
    void setReportInfo();
    /// "今日" under a day, else "%d天前", into `label`.
    void setTime(unsigned int timestamp, engine::CCLabelTTF* label);
    /// Asks the record page above for the row's replay.
    void OnReplayClick(engine::CCObject* sender);

    RichBox* getRichBox() const { return m_pRichBox; }
    engine::CCLabelTTF* getTimeLabel() const { return m_pTimettf; }
    /// The markup last shown.
    const std::string& getText() const { return m_sText; }

private:
    JN_WorldKingRecordData* m_pOwnRow = nullptr;       // retained
    JN_WorldKingRecord2Data* m_pGlobalRow = nullptr;   // retained
    RichBox* m_pRichBox = nullptr;                     // a child of m_pRichBoxPosition
    std::string m_sText;
    engine::CCNode* m_pSize = nullptr;                 // retained ("size")
    engine::CCNode* m_pRichBoxPosition = nullptr;      // retained
    engine::CCLabelTTF* m_pTitlettf = nullptr;         // retained, left as laid out
    engine::CCLabelTTF* m_pTimettf = nullptr;          // retained
};
