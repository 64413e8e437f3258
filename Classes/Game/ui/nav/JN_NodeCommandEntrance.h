#pragma once

#include "ui/nav/JN_FunctionEntranceWnd.h"

namespace engine {
class CCLabelTTF;
}

// An entrance in a command list (the PVE menu's and the PVP page's slots),
// from "ccbfiles/obj_function_entrance1.ccbi": greyed out below its
// function's unlock level; status, flag nodes hidden. The campaign and
// exploration entrances derive from it; the count they show in the second
// flag carries a caption ("flag_2_caption") saying what it counts.
class JN_NodeCommandEntrance : public JN_FunctionEntranceWnd {
public:
    static constexpr const char* kCommandLayout = "ccbfiles/obj_function_entrance1.ccbi";

    /// The entrance of `function` (held while the entrance lives);
    /// null when the function is null or the layout cannot be read.
    static JN_NodeCommandEntrance* create(NSGameFunction::CCFunctionInterface* function);

    bool init() override;
    /// Any feature interface is accepted.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    ~JN_NodeCommandEntrance() override;
    /// The base's members, and the second flag's caption.
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// The caption beside the second flag's count; null without one.
    engine::CCLabelTTF* getFlagCaption2() const { return m_pFlagCaption2; }

protected:
    /// Writes what the second flag counts into its caption (when the layout has one).
    void setFlagCaption2(const char* caption);

private:
    engine::CCLabelTTF* m_pFlagCaption2 = nullptr;  // retained
};
