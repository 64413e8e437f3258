// Feeds arbitrary bytes to the rich-text markup parser and its row layout:
// the first two bytes choose the wrapping width (1 to 2,000 points), the
// rest is the markup. No run may hold a line break, and a row wider than
// the width must hold a single visible character, with the closing marks
// that follow it (a row never begins with one).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "model/base/RbfParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::fillGameSeams();
    static const bool quiet = (fuzz::silenceEngineLog(), true);
    (void)quiet;
    if (size < 2) return 0;
    const float width = static_cast<float>(1 + (data[0] | (data[1] << 8)) % 2000);
    RbfParser parser;
    parser.getRbfContent()->width = width;
    parser.getRbfContent()->text.assign(reinterpret_cast<const char*>(data + 2), size - 2);
    parser.reParse();
    for (const auto& row : parser.getRowElement()) {
        float rowWidth = 0;
        for (const auto& run : row->elements) {
            if (run->text.find_first_of("\r\n") != std::string::npos) std::abort();
            if (run->size.width < 0 || run->size.height < 0 || run->fontSize > RbfParser::kMaxFontSize) std::abort();
            rowWidth += run->size.width;
        }
        // Only a row's first visible character may pass the width, and no
        // other visible character shares that row.
        if (rowWidth > width + 0.01f) {
            int visible = 0;
            for (const auto& run : row->elements) {
                const std::string& text = run->text;
                for (std::size_t i = 0; i < text.size();) {
                    const std::size_t n = RbfParser::characterLength(text.data(), text.size(), i);
                    const int size = static_cast<int>(run->fontSize);
                    if (RbfParser::measureCharacter(text.substr(i, n), run->fontName, size).width > 0 &&
                        !(visible > 0 && RbfParser::isClosingMark(text.data() + i, n)))
                        ++visible;
                    i += n;
                }
            }
            if (visible != 1) std::abort();
        }
    }
    return 0;
}
