# Installs the build tree into a prefix inside the build tree, then configures, builds and
# runs tests/install_consumer against it. Arguments: QUORLAX_BUILD WORK CONSUMER GENERATOR CXX VERSION.
set(prefix ${WORK}/prefix)
set(consumer_build ${WORK}/consumer)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        string(REPLACE ";" " " shown "${ARGN}")
        message(FATAL_ERROR "failed (${result}): ${shown}")
    endif()
endfunction()

run(${CMAKE_COMMAND} --install ${QUORLAX_BUILD} --prefix ${prefix})
foreach(file include/quorlax/quorlax.h include/quorlax/startup/version.h
             share/cmake/quorlax/quorlaxConfig.cmake share/cmake/quorlax/quorlaxConfigVersion.cmake
             share/pkgconfig/quorlax.pc)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

file(READ ${prefix}/share/pkgconfig/quorlax.pc pc)
if(NOT pc MATCHES "\nVersion: ${VERSION}\n" OR NOT pc MATCHES "\nCflags: [^\n]*-I\\\${includedir}")
    message(FATAL_ERROR "quorlax.pc lacks the version ${VERSION} or the include flag:\n${pc}")
endif()
if(pc MATCHES "\nLibs:")
    message(FATAL_ERROR "quorlax.pc of a header-only library must not have Libs:\n${pc}")
endif()

run(${CMAKE_COMMAND} -S ${CONSUMER} -B ${consumer_build} -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${consumer_build}
                RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
# A warning here is the header's, or a precompiled header the compiler could not use.
if(NOT result EQUAL 0 OR log MATCHES "warning")
    message(FATAL_ERROR "the consumer's build failed or warned (${result}):\n${log}")
endif()

# The checker and the validator share one precompiled header; the CMS build has its own.
file(GLOB headers ${consumer_build}/quorlax_pch_*/quorlax_pch.h.gch)
list(LENGTH headers count)
file(READ ${consumer_build}/compile_commands.json commands)
string(REGEX MATCHALL "\"command\": \"[^\n]*quorlax_pch[^\n]*(consumer|consumer_validator)[.]cpp\"" used "${commands}")
list(LENGTH used units)
if(NOT count EQUAL 2 OR NOT units EQUAL 3)
    message(FATAL_ERROR "expected 2 precompiled headers used by 3 units, found ${count} and ${units}:\n${commands}")
endif()

file(WRITE ${WORK}/in "1\n")
file(WRITE ${WORK}/out "word\n")
file(WRITE ${WORK}/ans "")
execute_process(COMMAND ${consumer_build}/consumer in out ans
                WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE result ERROR_VARIABLE err OUTPUT_VARIABLE out)
set(expected "ok installed quorlax ${VERSION}\n")
if(NOT result EQUAL 0 OR NOT err STREQUAL expected OR NOT out STREQUAL "")
    message(FATAL_ERROR "consumer: exit ${result}, stderr [${err}], stdout [${out}]; expected exit 0, stderr [${expected}]")
endif()
file(WRITE ${WORK}/valid "5\n")
execute_process(COMMAND ${consumer_build}/consumer_validator INPUT_FILE ${WORK}/valid RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "consumer_validator: exit ${result} on a valid input")
endif()
message(STATUS "installed package ${VERSION} builds and runs a checker and a validator from a precompiled header")
