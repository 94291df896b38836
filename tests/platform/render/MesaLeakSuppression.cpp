// Mesa's software driver (llvmpipe, what the render tests draw with) keeps 112 bytes after the
// first textured draw of a process and never frees them, which would fail every render test in
// the sanitizer build. The driver is kept loaded to the end, so the leak's frames carry its name,
// and that one module's leaks are let go; leaks of our own still count.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <string>

extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\n"; }

namespace {
[[maybe_unused]] const bool gDriverKept = [] {
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu/dri", "/usr/lib/aarch64-linux-gnu/dri", "/usr/lib64/dri", "/usr/lib/dri"})
        if (dlopen((std::string(dir) + "/swrast_dri.so").c_str(), RTLD_LAZY | RTLD_NODELETE)) return true;
    return false;
}();
}  // namespace
#endif
