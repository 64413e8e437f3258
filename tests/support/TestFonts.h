#pragma once

namespace testsupport {

/// The sans-serif face the text tests draw with (Debian's fonts-dejavu-core).
inline constexpr char kSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace testsupport
