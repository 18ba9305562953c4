# Sourced by the scripts, with $root set: which Dear ImGui pelko is built
# against, and where. Without PELKO_IMGUI_DOCKING it is Debian's 1.90.1,
# built into build/; with it, the docking branch that scripts/setup checked
# and unpacked from there, built into build-docking/.
imgui_docking_tree="$root/.cache/imgui-docking/imgui-1.91.1-docking"
# A relative archive or folder is the caller's: made absolute here, so that
# the scripts the tests start from other folders find it too.
if [ -n "${PELKO_IMGUI_DOCKING:-}" ] && [[ "$PELKO_IMGUI_DOCKING" != /* ]] && [ -e "$PELKO_IMGUI_DOCKING" ]; then
    PELKO_IMGUI_DOCKING="$(cd "$(dirname -- "$PELKO_IMGUI_DOCKING")" && pwd -P)/$(basename -- "$PELKO_IMGUI_DOCKING")"
    export PELKO_IMGUI_DOCKING
fi
if [ -n "${PELKO_IMGUI_DOCKING:-}" ]; then
    build_dir="$root/build-docking"
    flavour_cmake_args=(-DPELKO_IMGUI_DIR="$imgui_docking_tree")
else
    build_dir="$root/build"
    flavour_cmake_args=()
fi
