# C# assemblies compiled with Debian's mcs into the run directory.
find_program(PELKO_MCS mcs REQUIRED)

# pelko_add_assembly(<target> OUTPUT <file.dll> SOURCES <.cs...> [REFERENCES <dll...>])
function(pelko_add_assembly target)
    cmake_parse_arguments(ARG "" "OUTPUT" "SOURCES;REFERENCES" ${ARGN})
    # OUTPUT may name a folder below the run directory (variants/x/Pelko.dll).
    set(out ${PELKO_RUN_DIR}/${ARG_OUTPUT})
    get_filename_component(out_dir ${out} DIRECTORY)
    set(sources)
    foreach(source IN LISTS ARG_SOURCES)
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND sources ${source})
    endforeach()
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
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
        COMMAND ${PELKO_MCS} -nologo -warnaserror+ -target:library -optimize+ -out:${out} ${references} ${sources}
        DEPENDS ${depends}
        COMMENT "Compiling C# assembly ${ARG_OUTPUT}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${out})
endfunction()
