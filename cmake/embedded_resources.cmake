# Embedded resource tables: every asset is compiled into the executable as one
# entry of a constant table (see src/resources/EmbeddedResource.h).
#
# pelko_add_embedded_table(<target>
#     [DIRECTORY <dir> [EXCLUDE <regex>...]]
#     [FILES <name> <path> [<name> <path>...]]
#     [TREE <dir>])
#
# Makes the OBJECT library <target> holding one generated C source that
# defines EmbeddedResource_table_count and EmbeddedResource_table. Entries are
# every file below DIRECTORY (named by its path relative to DIRECTORY, minus
# those whose name matches an EXCLUDE regex and hidden files) plus the FILES
# pairs, sorted by name so that builds are reproducible. With TREE the files
# are first copied there under their names, so the build tree shows exactly
# what was embedded.
#
# Linking the target into an executable selects its table; a program links
# exactly one table. Being an OBJECT library, its object is always linked,
# whatever the order of the static libraries that refer to it.
#
# The bytes go in through the assembler's .incbin, so assets cost no compile
# time. Adding or removing a file under DIRECTORY re-runs CMake (the glob is
# checked on every build); changing one re-runs the generator.

function(_pelko_embed_check_text what text)
    # The generator writes names into C strings and paths into assembler
    # strings; quotes, backslashes, tabs and line breaks have no place there.
    if(text MATCHES "[\"\\\\\t\r\n]")
        message(FATAL_ERROR "embedded resources: unsupported character in ${what} '${text}'")
    endif()
endfunction()

function(pelko_add_embedded_table target)
    cmake_parse_arguments(ARG "" "DIRECTORY;TREE" "EXCLUDE;FILES" ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "pelko_add_embedded_table: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()

    set(names)
    set(paths)
    if(ARG_DIRECTORY)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS LIST_DIRECTORIES false RELATIVE ${ARG_DIRECTORY}
             ${ARG_DIRECTORY}/*)
        foreach(name IN LISTS found)
            # Editor and VCS leftovers (.foo.swp, .gitkeep) are never assets.
            if(name MATCHES "(^|/)\\.")
                continue()
            endif()
            set(skip FALSE)
            foreach(regex IN LISTS ARG_EXCLUDE)
                if(name MATCHES "${regex}")
                    set(skip TRUE)
                endif()
            endforeach()
            if(NOT skip)
                list(APPEND names ${name})
                list(APPEND paths ${ARG_DIRECTORY}/${name})
            endif()
        endforeach()
    endif()

    list(LENGTH ARG_FILES file_args)
    math(EXPR odd "${file_args} % 2")
    if(odd)
        message(FATAL_ERROR "pelko_add_embedded_table(${target}): FILES takes <name> <path> pairs")
    endif()
    while(ARG_FILES)
        list(POP_FRONT ARG_FILES name path)
        if(NOT EXISTS ${path} OR IS_DIRECTORY ${path})
            message(FATAL_ERROR "pelko_add_embedded_table(${target}): no file '${path}' for '${name}'")
        endif()
        list(APPEND names ${name})
        list(APPEND paths ${path})
    endwhile()

    foreach(name path IN ZIP_LISTS names paths)
        _pelko_embed_check_text("name" "${name}")
        _pelko_embed_check_text("path" "${path}")
        if(name STREQUAL "" OR name MATCHES "^/" OR name MATCHES "/$")
            message(FATAL_ERROR "pelko_add_embedded_table(${target}): bad resource name '${name}'")
        endif()
    endforeach()

    # Sorted by name; a name given twice is a mistake in the tree, not a choice.
    set(sorted_names ${names})
    list(SORT sorted_names)
    set(sorted_paths)
    set(previous "")
    set(first TRUE)
    foreach(name IN LISTS sorted_names)
        if(NOT first AND name STREQUAL previous)
            message(FATAL_ERROR "pelko_add_embedded_table(${target}): resource '${name}' given twice")
        endif()
        list(FIND names ${name} index)
        list(GET paths ${index} path)
        list(APPEND sorted_paths ${path})
        set(previous ${name})
        set(first FALSE)
    endforeach()

    set(embedded_paths ${sorted_paths})
    set(byproducts)
    if(ARG_TREE)
        set(embedded_paths)
        foreach(name IN LISTS sorted_names)
            list(APPEND embedded_paths ${ARG_TREE}/${name})
        endforeach()
        set(byproducts ${embedded_paths})
    endif()

    set(generator ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed_resources_generate.cmake)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target})
    set(manifest ${dir}/manifest.cmake)
    set(source ${dir}/embedded_resources.c)
    set(content "set(ENTRY_NAMES)\nset(ENTRY_SOURCES)\nset(ENTRY_PATHS)\n")
    foreach(name source_path embedded_path IN ZIP_LISTS sorted_names sorted_paths embedded_paths)
        string(APPEND content "list(APPEND ENTRY_NAMES \"${name}\")\n"
                              "list(APPEND ENTRY_SOURCES \"${source_path}\")\n"
                              "list(APPEND ENTRY_PATHS \"${embedded_path}\")\n")
    endforeach()
    string(APPEND content "set(TREE \"${ARG_TREE}\")\n")
    # Written only when it changes, so an unchanged configure rebuilds nothing.
    file(WRITE ${manifest}.new "${content}")
    file(COPY_FILE ${manifest}.new ${manifest} ONLY_IF_DIFFERENT)
    file(REMOVE ${manifest}.new)

    add_custom_command(
        OUTPUT ${source}
        BYPRODUCTS ${byproducts}
        COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -DOUTPUT=${source} -P ${generator}
        DEPENDS ${sorted_paths} ${manifest} ${generator}
        COMMENT "Generating embedded resource table ${target}"
        VERBATIM)
    add_library(${target} OBJECT ${source})
    # The compiler's dependency scan cannot see .incbin; say it here.
    set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS "${sorted_paths}")
endfunction()
