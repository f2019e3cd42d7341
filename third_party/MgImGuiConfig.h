#pragma once
// This project's settings for Dear ImGui (included by imgui.h through
// IMGUI_USER_CONFIG; the vendored imconfig.h stays untouched).
//
// With MG_GUI_ASSERTS the library's asserts hold whatever NDEBUG says: a
// failed one names the check and where it is, then aborts.
#if defined(MG_GUI_ASSERTS) && MG_GUI_ASSERTS
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void MgImGuiAssertFailed(const char* expression, const char* file, int line)
{
    std::fprintf(stderr, "Dear ImGui assertion failed: %s (%s:%d)\n", expression, file, line);
    std::fflush(stderr);
    std::abort();
}
#define IM_ASSERT(_EXPR) ((_EXPR) ? (void)0 : MgImGuiAssertFailed(#_EXPR, __FILE__, __LINE__))
#endif
