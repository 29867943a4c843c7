# Builds of quorlax programs for the judges' conventions. QUORLAX_JUDGE_VARIANTS lists the
# conventions to build (icpc, cms, ejudge); a setter picks some with
# -DQUORLAX_JUDGE_VARIANTS="cms;ejudge", or none with an empty list.

set(QUORLAX_JUDGE_VARIANTS "icpc;cms;ejudge" CACHE STRING
    "Judge conventions to build the checker, the ready-made checkers and the examples for")

# quorlax_add_judge_variants(<target> SOURCES <file>... JUDGES <judge>...)
#
# Builds <target>_<judge> from the sources with QUORLAX_JUDGE=<judge>, for each listed judge
# that QUORLAX_JUDGE_VARIANTS names; the program is named <output-name>_<judge> beside
# <target>'s, with <target>'s compile definitions. With the tests, its single-header twin
# is built too and the variant becomes a test driver.
function(quorlax_add_judge_variants target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;JUDGES")
    get_target_property(output_name ${target} OUTPUT_NAME)
    if(NOT output_name)
        set(output_name ${target})
    endif()
    get_target_property(output_dir ${target} RUNTIME_OUTPUT_DIRECTORY)
    get_target_property(definitions ${target} COMPILE_DEFINITIONS)
    if(NOT definitions)
        set(definitions "")
    endif()
    foreach(judge IN LISTS ARG_JUDGES)
        if(NOT judge IN_LIST QUORLAX_JUDGE_VARIANTS)
            continue()
        endif()
        set(variant ${target}_${judge})
        add_executable(${variant} ${ARG_SOURCES})
        target_link_libraries(${variant} PRIVATE quorlax::quorlax quorlax_dev)
        target_compile_definitions(${variant} PRIVATE ${definitions} QUORLAX_JUDGE=${judge})
        set_target_properties(${variant} PROPERTIES OUTPUT_NAME ${output_name}_${judge})
        if(output_dir)
            set_target_properties(${variant} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${output_dir})
        endif()
        if(QUORLAX_BUILD_TESTS)
            add_executable(${variant}_single ${ARG_SOURCES})
            target_link_libraries(${variant}_single PRIVATE quorlax_single quorlax_dev)
            target_compile_definitions(${variant}_single PRIVATE ${definitions} QUORLAX_JUDGE=${judge})
            set_target_properties(${variant}_single PROPERTIES OUTPUT_NAME ${output_name}_${judge}_single)
            if(output_dir)
                set_target_properties(${variant}_single PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${output_dir})
            endif()
            set_property(GLOBAL APPEND PROPERTY QUORLAX_DRIVERS ${variant})
        endif()
    endforeach()
endfunction()
