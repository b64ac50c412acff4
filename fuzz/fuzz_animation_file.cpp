#include "animation_file.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>

// Whatever a file holds, the script read from it writes and reads back the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    auto script = cmq::ParseAnimationFile(content);
    if (!script.ok()) {
        return 0;
    }
    const std::string written = cmq::FormatAnimationFile(script.value());
    auto again = cmq::ParseAnimationFile(written);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.value() == script.value());
    FUZZ_CHECK(cmq::FormatAnimationFile(again.value()) == written);
    return 0;
}
