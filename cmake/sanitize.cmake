# The sanitizer build: AddressSanitizer (with LeakSanitizer) and
# UndefinedBehaviorSanitizer on every target, Dear ImGui included. Any
# undefined behaviour stops the program instead of scrolling past.
#
#   cmake -S . -B build-sanitize -G Ninja -DPELKO_SANITIZE=ON
#
# Included before any target is defined, so the flags reach all of them.
option(PELKO_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(PELKO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)

    # Every target defined after this one links it (see the file).
    add_library(pelko_keep_libraries_loaded OBJECT
        ${PROJECT_SOURCE_DIR}/tests/sanitizers/keep_libraries_loaded.cpp)
    link_libraries(pelko_keep_libraries_loaded)

    # A sanitized test needs more in its environment: leaks and undefined
    # behaviour fail it, and the libraries pelko hosts but does not own (the
    # managed runtime, the GL drivers) keep their process-lifetime
    # allocations to themselves. ctest reads this file before it runs any
    # test, so every test, and every program a test starts, inherits it.
    # Options the caller sets come last and win. Stack frames stay on the
    # real stack: the managed runtime finds the objects native code holds
    # by scanning it, and would not see frames moved to the heap.
    set(suppressions ${PROJECT_SOURCE_DIR}/tests/sanitizers)
    set(environment_file ${CMAKE_BINARY_DIR}/sanitizer_environment.cmake)
    file(WRITE ${environment_file}
        "set(ENV{ASAN_OPTIONS} \"detect_leaks=1:detect_stack_use_after_return=0:strict_string_checks=1:\$ENV{ASAN_OPTIONS}\")\n"
        "set(ENV{LSAN_OPTIONS} \"suppressions=${suppressions}/lsan.supp:print_suppressions=0:\$ENV{LSAN_OPTIONS}\")\n"
        "set(ENV{UBSAN_OPTIONS} \"print_stacktrace=1:halt_on_error=1:\$ENV{UBSAN_OPTIONS}\")\n")
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${environment_file})
endif()
