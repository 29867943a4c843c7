# Off for a developer's fast loop: no second build of every driver against the single header,
# and no ".single" twin of any end-to-end test.
option(QUORLAX_SINGLE_HEADER_TESTS "Build every test driver and run every end-to-end row against the single header too" ON)

# quorlax_add_driver(<name> SOURCES <file>... [REUSE <target>])
#
# Builds a test driver twice: <name> against the framework tree and <name>_single against
# the committed single header (unless QUORLAX_SINGLE_HEADER_TESTS is off). Relative sources
# are taken from the calling directory. If a target <name> already exists (the checker
# program), only <name>_single is added; REUSE names a program already built from the same
# sources (an example) that serves as <name>, so that it is compiled once.
function(quorlax_add_driver name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "REUSE" "SOURCES")
    if(NOT ARG_SOURCES)
        message(FATAL_ERROR "quorlax_add_driver(${name}): SOURCES is required")
    endif()
    if(ARG_REUSE)
        if(TARGET ${ARG_REUSE} AND NOT TARGET ${name})
            add_executable(${name} ALIAS ${ARG_REUSE})
        endif()
    endif()
    if(NOT TARGET ${name})
        add_executable(${name} ${ARG_SOURCES})
        target_link_libraries(${name} PRIVATE quorlax::quorlax quorlax_dev)
    endif()
    if(QUORLAX_SINGLE_HEADER_TESTS)
        add_executable(${name}_single ${ARG_SOURCES})
        target_link_libraries(${name}_single PRIVATE quorlax_single quorlax_dev)
    endif()
    set_property(GLOBAL APPEND PROPERTY QUORLAX_DRIVERS ${name})
endfunction()
