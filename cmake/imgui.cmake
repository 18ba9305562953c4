# Dear ImGui with its SDL2 platform and SDL renderer back ends, as one static
# library. scripts/setup unpacks Debian's imgui source into .cache, and the
# docking branch beside it when asked to (scripts/build then points
# PELKO_IMGUI_DIR at that); PELKO_IMGUI_DIR may name any other tree too.
set(PELKO_IMGUI_DIR "${PROJECT_SOURCE_DIR}/.cache/imgui/imgui-1.90.1"
    CACHE PATH "Dear ImGui source tree (imgui.h, backends/)")

if(NOT EXISTS "${PELKO_IMGUI_DIR}/imgui.h")
    message(FATAL_ERROR "no Dear ImGui at PELKO_IMGUI_DIR='${PELKO_IMGUI_DIR}': run scripts/setup "
                        "or pass -DPELKO_IMGUI_DIR=<tree>")
endif()

# The docking branch declares itself in imgui.h. Its own tests run only there.
file(STRINGS "${PELKO_IMGUI_DIR}/imgui.h" imgui_has_dock REGEX "^#define IMGUI_HAS_DOCK")
if(imgui_has_dock)
    set(PELKO_IMGUI_HAS_DOCK ON)
else()
    set(PELKO_IMGUI_HAS_DOCK OFF)
endif()
message(STATUS "Dear ImGui: ${PELKO_IMGUI_DIR} (docking: ${PELKO_IMGUI_HAS_DOCK})")

add_library(imgui STATIC
    ${PELKO_IMGUI_DIR}/imgui.cpp
    ${PELKO_IMGUI_DIR}/imgui_demo.cpp
    ${PELKO_IMGUI_DIR}/imgui_draw.cpp
    ${PELKO_IMGUI_DIR}/imgui_tables.cpp
    ${PELKO_IMGUI_DIR}/imgui_widgets.cpp
    ${PELKO_IMGUI_DIR}/backends/imgui_impl_sdl2.cpp
    ${PELKO_IMGUI_DIR}/backends/imgui_impl_sdlrenderer2.cpp)
# SYSTEM keeps the library's warnings out of ours.
target_include_directories(imgui SYSTEM PUBLIC ${PELKO_IMGUI_DIR} ${PELKO_IMGUI_DIR}/backends)
# Library assertions stay on in every build type: a broken UI nesting must
# never pass silently.
target_compile_definitions(imgui PUBLIC IMGUI_USER_CONFIG="${PROJECT_SOURCE_DIR}/cmake/imconfig_pelko.h")
target_link_libraries(imgui PUBLIC PkgConfig::SDL2)
