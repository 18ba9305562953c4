# Build-time half of pelko_add_embedded_table (cmake/embedded_resources.cmake):
#   cmake -DMANIFEST=<manifest.cmake> -DOUTPUT=<embedded_resources.c> -P <this file>
# The manifest sets ENTRY_NAMES, ENTRY_SOURCES, ENTRY_PATHS (sorted by name)
# and TREE. Writes the C source of the table; when TREE is set the files are
# copied there first and the table embeds those copies.

cmake_minimum_required(VERSION 3.25)

include(${MANIFEST})

if(TREE)
    foreach(source path IN ZIP_LISTS ENTRY_SOURCES ENTRY_PATHS)
        get_filename_component(parent ${path} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(COPY_FILE ${source} ${path} ONLY_IF_DIFFERENT)
    endforeach()
    # A file that left the asset tree leaves the build's tree too.
    file(GLOB_RECURSE present LIST_DIRECTORIES false ${TREE}/*)
    foreach(path IN LISTS present)
        if(NOT path IN_LIST ENTRY_PATHS)
            file(REMOVE ${path})
        endif()
    endforeach()
endif()

list(LENGTH ENTRY_NAMES count)

set(asm "")
set(decls "")
set(rows "")
set(index 0)
foreach(name path IN ZIP_LISTS ENTRY_NAMES ENTRY_PATHS)
    file(SIZE ${path} size)
    set(label ".Lpelko_embedded_${index}")
    # The labels are assembler-local: the bytes stay unnamed data of this
    # object. The size check catches a file that changed while we ran.
    string(APPEND asm
        "    \".balign 16\\n\"\n"
        "    \"${label}:\\n\"\n"
        "    \".incbin \\\"${path}\\\"\\n\"\n"
        "    \"${label}_end:\\n\"\n"
        "    \".if ${label}_end - ${label} - ${size}\\n\"\n"
        "    \".error \\\"embedded resource '${name}' changed size while the build ran\\\"\\n\"\n"
        "    \".endif\\n\"\n")
    string(APPEND decls "extern const char pelko_embedded_${index}[] __asm__(\"${label}\");\n")
    string(APPEND rows "    {\"${name}\", pelko_embedded_${index}, UINT64_C(${size})},\n")
    math(EXPR index "${index} + 1")
endforeach()

if(count EQUAL 0)
    # C has no empty arrays: one slot that a count of 0 keeps anyone from reading.
    set(array_size 1)
    set(rows "    {\"\", \"\", UINT64_C(0)},\n")
else()
    set(array_size ${count})
endif()

set(text "/* Embedded resource table, generated at build time from the asset tree by
   cmake/embed_resources_generate.cmake. Do not edit; change the assets. */
#include <stdint.h>

struct EmbeddedResource {
    const char* name;
    const char* data;
    uint64_t size;
};
")
if(count GREATER 0)
    string(APPEND text "
__asm__(
    \".pushsection .rodata\\n\"
${asm}    \".popsection\\n\");

${decls}")
endif()
string(APPEND text "
const int32_t EmbeddedResource_table_count = ${count};

const struct EmbeddedResource EmbeddedResource_table[${array_size}] = {
${rows}};
")

# Always rewritten: this script runs only when an asset changed, and the
# object must then be rebuilt even if the text came out the same.
file(WRITE ${OUTPUT}.new "${text}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
