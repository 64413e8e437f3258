#pragma once

#include "ui/nav/JN_NodeCommandEntrance.h"

// The entrance of the line-up feature: a command entrance that accepts only
// the line-up's feature interface as its data source.
class JN_NodeFormationEntry : public JN_NodeCommandEntrance {
public:
    /// True and kept only for a JN_CommandFormation.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
};
