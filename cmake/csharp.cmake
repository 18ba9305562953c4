# C# assemblies compiled with Debian's mcs into the run directory, each with
# its debug symbols beside it (<file.dll>.mdb), so that managed stack traces
# name the C# file and line.
find_program(PELKO_MCS mcs REQUIRED)

# pelko_add_assembly(<target> OUTPUT <file.dll> [UNSAFE] [DOC] [EXE] SOURCES <.cs...> [REFERENCES <dll...>])
# UNSAFE allows unsafe code (pointers into native memory). DOC writes the
# XML documentation beside the assembly (<file>.xml), which editors show in
# completion; a public member without its /// comment is an error then. EXE
# makes a program (<file.exe>) that mono runs.
function(pelko_add_assembly target)
    cmake_parse_arguments(ARG "UNSAFE;DOC;EXE" "OUTPUT" "SOURCES;REFERENCES" ${ARGN})
    # OUTPUT is relative to the run directory (variants/x/Pelko.dll), or a
    # full path for another run directory.
    if(IS_ABSOLUTE ${ARG_OUTPUT})
        set(out ${ARG_OUTPUT})
    else()
        set(out ${PELKO_RUN_DIR}/${ARG_OUTPUT})
    endif()
    get_filename_component(out_dir ${out} DIRECTORY)
    set(sources)
    # Stack traces name the sources inside the project by their path from
    # its root (csharp/Pelko/GameObject.cs), as native throw sites do: one
    # mapping per top-level folder the sources come from.
    set(path_maps)
    foreach(source IN LISTS ARG_SOURCES)
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND sources ${source})
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
        if(NOT relative MATCHES "^\\.\\./")
            string(REGEX REPLACE "/.*" "" top ${relative})
            list(APPEND path_maps "${PROJECT_SOURCE_DIR}/${top}=${top}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES path_maps)
    # A program (EXE) or, by default, a library.
    set(kind library)
    if(ARG_EXE)
        set(kind exe)
    endif()
    set(flags -nologo -warnaserror+ -target:${kind} -optimize+ -debug+)
    if(path_maps)
        list(JOIN path_maps "," path_map)
        list(APPEND flags -pathmap:${path_map})
    endif()
    if(ARG_UNSAFE)
        list(APPEND flags -unsafe+)
    endif()
    set(byproducts ${out}.mdb)
    if(ARG_DOC)
        string(REGEX REPLACE "\\.dll$" ".xml" doc ${out})
        list(APPEND flags -doc:${doc})
        list(APPEND byproducts ${doc})
    endif()
    set(references)
    set(depends ${sources})
    foreach(reference IN LISTS ARG_REFERENCES)
        list(APPEND references -r:${reference})
        # Our own assemblies (full paths) are rebuilt first; system ones by name.
        if(IS_ABSOLUTE ${reference})
            list(APPEND depends ${reference})
        endif()
    endforeach()
    add_custom_command(
        OUTPUT ${out}
        BYPRODUCTS ${byproducts}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
        COMMAND ${PELKO_MCS} ${flags} -out:${out} ${references} ${sources}
        DEPENDS ${depends}
        COMMENT "Compiling C# assembly ${ARG_OUTPUT}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${out})
endfunction()
