# Writes the runtime configuration for the run directory: the system Mono's
# own file, with its native helper libraries named by their real folder.
# The runtime would look for them in "$mono_libdir", which it derives from
# the assembly folder (mono-libs/../lib) and which holds none of them.
#   cmake -D INPUT=<system config> -D OUTPUT=<config.xml> -D NATIVE_DIR=<dir> -P write-mono-config.cmake
file(READ ${INPUT} config)
string(REPLACE "$mono_libdir" "${NATIVE_DIR}" config "${config}")
file(WRITE ${OUTPUT}.tmp "${config}")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
