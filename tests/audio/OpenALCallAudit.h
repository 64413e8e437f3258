#pragma once

// Counts OpenAL calls made without the module's audio lock. The audio test
// program links with --wrap for the calls listed in OpenALCallAudit.cpp, so
// every such call of the module (and of the tests) passes through the audit.

namespace audiotest {

/// Forgets the calls counted so far.
void resetOpenALAudit();
/// Audited calls made since the reset by a thread not holding the audio lock.
int unguardedOpenALCalls();
/// Name of the first such call since the reset; "" when none.
const char* firstUnguardedOpenALCall();

}  // namespace audiotest
