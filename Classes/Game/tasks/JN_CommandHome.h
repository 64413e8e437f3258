#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 301: its main window is the home
// page (JN_LayerHome); its entrance is the shared one.
class JN_CommandHome : public JN_PlaceholderFunction<301, JN_CommandHome> {
public:
    QD_LayerWindow* createFunctionDialog() override;
};
