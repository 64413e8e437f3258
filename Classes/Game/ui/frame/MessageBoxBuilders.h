#pragma once

// The window frame's boxes behind the pop-up service (QD_Message): the
// one- and two-button box, the waiting indicator and touch blocker, the toast
// and the input box.
namespace messageboxbuilders {

/// Hands the frame's box builders to the pop-up service.
void install();

}  // namespace messageboxbuilders
