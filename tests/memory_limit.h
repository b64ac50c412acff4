#pragma once

#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace cmq::testing {

// The address sanitizer maps memory of its own, so a limit on the address space means
// nothing under it.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool UnderAddressSanitizer = true;
#elif defined(__has_feature)
inline constexpr bool UnderAddressSanitizer = __has_feature(address_sanitizer);
#else
inline constexpr bool UnderAddressSanitizer = false;
#endif

// Lets the process map only headroom bytes more while it lives, as a nearly full memory would.
class MemoryLimit {
  public:
    explicit MemoryLimit(rlim_t headroom) {
        getrlimit(RLIMIT_AS, &old_);
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        rlimit tight = old_;
        tight.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(getpagesize()) + headroom;
        setrlimit(RLIMIT_AS, &tight);
    }
    ~MemoryLimit() { setrlimit(RLIMIT_AS, &old_); }
    MemoryLimit(const MemoryLimit&) = delete;
    MemoryLimit& operator=(const MemoryLimit&) = delete;

  private:
    rlimit old_{};
};

} // namespace cmq::testing
