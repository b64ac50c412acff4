#include "coded_text.h"
#include "fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

std::string RenderThenBuild(std::string_view text) {
    return cmq::BuildCodedText(cmq::RenderCodedText(text), cmq::White);
}

bool ShowsACaret(const cmq::ColoredText& shown) {
    return std::any_of(shown.begin(), shown.end(), [](const auto& c) { return c.Char == '^'; });
}

} // namespace

// Rendering then rebuilding settles after one round. A caret that the display shows is
// written back as a caret, which the next rendering reads as a code again, so such texts
// settle later: no round makes them longer, and every round until they settle removes a
// caret from the display.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const cmq::ColoredText shown = cmq::RenderCodedText(text);
    FUZZ_CHECK(shown.size() <= text.size());
    std::string round = cmq::BuildCodedText(shown, cmq::White);
    if (!ShowsACaret(shown)) {
        FUZZ_CHECK(RenderThenBuild(round) == round);
        FUZZ_CHECK(cmq::RenderCodedText(round) == shown);
        return 0;
    }
    size_t rounds = 0;
    for (std::string next = RenderThenBuild(round); next != round; next = RenderThenBuild(round)) {
        FUZZ_CHECK(next.size() <= round.size());
        FUZZ_CHECK(++rounds <= size + 1);
        round = std::move(next);
    }
    return 0;
}
