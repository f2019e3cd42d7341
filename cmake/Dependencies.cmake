# Every dependency but Dear ImGui comes from Debian's packages (cmake/install-deps.sh
# lists them); Dear ImGui's docking branch is vendored in third_party/imgui.
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED)
find_package(GLEW REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(RapidJSON CONFIG REQUIRED)
find_package(Freetype REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit)

add_library(mg_rapidjson INTERFACE)
target_include_directories(mg_rapidjson SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIRS})
target_compile_definitions(mg_rapidjson INTERFACE RAPIDJSON_HAS_STDSTRING=1)

include(${CMAKE_CURRENT_LIST_DIR}/ImGui.cmake)
