# Dear ImGui, docking branch, vendored unmodified in third_party/imgui: the
# core, the SDL2 and OpenGL 3 back ends and the std::string helpers, as one
# static library. Our settings reach it through IMGUI_USER_CONFIG, so every
# file that includes imgui.h sees the same ones.
set(MG_IMGUI_DIR ${PROJECT_SOURCE_DIR}/third_party/imgui)

# The library's asserts catch misuse that a release build would hide; they stay
# on in every build but Release and MinSizeRel.
if(CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$")
    set(_mg_gui_asserts_default OFF)
else()
    set(_mg_gui_asserts_default ON)
endif()
option(MG_GUI_ASSERTS "Keep Dear ImGui's asserts on (also where NDEBUG is set)" ${_mg_gui_asserts_default})

add_library(mg_imgui STATIC
    ${MG_IMGUI_DIR}/imgui.cpp
    ${MG_IMGUI_DIR}/imgui_demo.cpp
    ${MG_IMGUI_DIR}/imgui_draw.cpp
    ${MG_IMGUI_DIR}/imgui_tables.cpp
    ${MG_IMGUI_DIR}/imgui_widgets.cpp
    ${MG_IMGUI_DIR}/backends/imgui_impl_sdl2.cpp
    ${MG_IMGUI_DIR}/backends/imgui_impl_opengl3.cpp
    ${MG_IMGUI_DIR}/misc/cpp/imgui_stdlib.cpp)
# Users see the headers as system headers; the library's own warnings are its
# maintainers' business, not this build's.
target_include_directories(mg_imgui SYSTEM PUBLIC ${MG_IMGUI_DIR} ${MG_IMGUI_DIR}/backends ${MG_IMGUI_DIR}/misc/cpp
    ${PROJECT_SOURCE_DIR}/third_party)
target_compile_definitions(mg_imgui PUBLIC IMGUI_USER_CONFIG="MgImGuiConfig.h"
    MG_GUI_ASSERTS=$<BOOL:${MG_GUI_ASSERTS}>)
target_compile_options(mg_imgui PRIVATE -w)
# The OpenGL 3 back end loads GL itself (its bundled loader opens libGL or libEGL).
target_link_libraries(mg_imgui PUBLIC SDL2::SDL2 ${CMAKE_DL_LIBS})
