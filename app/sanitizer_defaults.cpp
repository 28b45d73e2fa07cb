// Built into the sanitized program only: the suppressions that the sanitized tests run with,
// so that it starts by hand too under the options scripts/test gives (strict_string_checks
// among them). Options and suppressions from the environment still come on top of these.

#include <cstdlib>

extern "C" {

// Reports from the X libraries that are not faults (the file says why).
__attribute__((visibility("default"), used)) const char *__asan_default_options()
{
    return "suppressions=" MIRELTA_ASAN_SUPPRESSIONS;
}

// Leaks of Qt's plugins and libdbus that outlive the program (the file names each).
__attribute__((visibility("default"), used)) const char *__lsan_default_options()
{
    return "print_suppressions=0:suppressions=" MIRELTA_LSAN_SUPPRESSIONS;
}

} // extern "C"

namespace {

// As in the display tests: the widgets paint in software, and with Qt's GL integration xcb
// loads Mesa's driver, whose table the leak checker reports at exit from a module it can no
// longer name, so no suppression reaches it. A user's own setting still wins.
__attribute__((constructor)) void paintWithoutGlIntegration()
{
    setenv("QT_XCB_GL_INTEGRATION", "none", 0);
}

} // namespace
