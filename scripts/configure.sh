# Sourced by the scripts, after flavour.sh: configures $build_dir with CMake.
# A build folder made already keeps the generator it was made with (a user's
# own `cmake -B build` gives Unix Makefiles); a new one gets Ninja.
configure_pelko() {
    local generator=()
    local cached
    cached=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$build_dir/CMakeCache.txt" 2>/dev/null || true)
    if [ -z "$cached" ]; then
        generator=(-G Ninja)
    elif [ "$cached" != Ninja ]; then
        echo "build: $build_dir was made with the generator '$cached'; building with it" >&2
    fi
    cmake -S "$root" -B "$build_dir" "${generator[@]}" "${flavour_cmake_args[@]}" ${PELKO_CMAKE_ARGS:-}
}
