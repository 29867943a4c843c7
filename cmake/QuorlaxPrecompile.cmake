# quorlax_precompile(<target>... [UNSEEN_DEFINITIONS <name>...])
#
# Compiles quorlax.h once for all the listed programs that are built alike, and starts each
# of their units from it. Programs are grouped by what changes what the header means:
# their link libraries (include directories and their usage requirements), compile options,
# compile definitions and language level; each group gets one precompiled header. A
# definition named in UNSEEN_DEFINITIONS (a checker's tolerance read only by its own
# source) does not split a group: the header must never test it.
#
# A program takes part only if every one of its C++ sources includes quorlax.h before
# anything but comments and system headers (directly or through a header of its own that
# does the same), so that the precompiled header stands exactly
# where the source's own include would. Other programs, and compilers other than g++ and
# clang++, build as before.
#
# CMake's own target_precompile_headers() marks the header as a system header, which
# silences every warning in it; this keeps them, so -Wall -Wextra -Werror still judge the
# header. g++ is told to warn when it cannot use the precompiled header (-Winvalid-pch).
# With g++ 12 and older they are built without three warnings of the library's (see below).

# Whether the target is of a kind whose sources are compiled.
function(_quorlax_compiles_sources target out)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
        set(${out} ON PARENT_SCOPE)
    else()
        set(${out} OFF PARENT_SCOPE)
    endif()
endfunction()

function(_quorlax_precompile_fits source out)
    set(${out} OFF PARENT_SCOPE)
    if(NOT EXISTS ${source})
        return()
    endif()
    file(READ ${source} text LIMIT 16384)
    foreach(step RANGE 1000)
        string(REGEX REPLACE "^[ \t\r\n]+" "" text "${text}")
        if(text MATCHES "^//")
            string(REGEX REPLACE "^//[^\n]*" "" text "${text}")
        elseif(text MATCHES "^/\\*")
            string(FIND "${text}" "*/" end)
            if(end LESS 0)
                return()
            endif()
            math(EXPR end "${end} + 2")
            string(SUBSTRING "${text}" ${end} -1 text)
        elseif(text MATCHES "^#[ \t]*include[ \t]*[<\"]quorlax\\.h[>\"]")
            set(${out} ON PARENT_SCOPE)
            return()
        elseif(text MATCHES "^#[ \t]*pragma[ \t]+once")
            string(REGEX REPLACE "^#[ \t]*pragma[ \t]+once" "" text "${text}")
        elseif(text MATCHES "^#[ \t]*include[ \t]*<[^>\n]*>")
            string(REGEX REPLACE "^#[ \t]*include[ \t]*<[^>\n]*>" "" text "${text}")
        elseif(text MATCHES "^#[ \t]*include[ \t]*\"([^\"\n]*)\"")
            # A header of the program's own that itself starts with quorlax.h.
            get_filename_component(dir ${source} DIRECTORY)
            _quorlax_precompile_fits(${dir}/${CMAKE_MATCH_1} fits)
            set(${out} ${fits} PARENT_SCOPE)
            return()
        else()
            return()
        endif()
    endforeach()
endfunction()

function(quorlax_precompile)
    cmake_parse_arguments(PARSE_ARGV 0 ARG "" "" "UNSEEN_DEFINITIONS")
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
        return()
    endif()
    foreach(target IN LISTS ARG_UNPARSED_ARGUMENTS)
        _quorlax_compiles_sources(${target} compiles)
        if(NOT compiles)
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        get_target_property(source_dir ${target} SOURCE_DIR)
        set(fits OFF)
        set(absolute_sources "")
        foreach(source IN LISTS sources)
            if(NOT source MATCHES "\\.(cpp|cc|cxx|C)$")
                continue()
            endif()
            get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
            _quorlax_precompile_fits(${path} fits)
            if(NOT fits)
                break()
            endif()
            list(APPEND absolute_sources ${path})
        endforeach()
        if(NOT fits)
            continue()
        endif()

        get_target_property(definitions ${target} COMPILE_DEFINITIONS)
        if(definitions MATCHES "-NOTFOUND$")
            set(definitions "")
        endif()
        set(kept "")
        foreach(definition IN LISTS definitions)
            string(REGEX REPLACE "=.*" "" name "${definition}")
            if(NOT name IN_LIST ARG_UNSEEN_DEFINITIONS)
                list(APPEND kept "${definition}")
            endif()
        endforeach()
        get_target_property(type ${target} TYPE)
        set(pic OFF)
        if(type MATCHES "^(SHARED|MODULE)_LIBRARY$")
            set(pic ON)
        endif()
        set(key "${kept}")
        foreach(property IN ITEMS LINK_LIBRARIES COMPILE_OPTIONS INCLUDE_DIRECTORIES COMPILE_FEATURES
                                  CXX_STANDARD CXX_STANDARD_REQUIRED CXX_EXTENSIONS POSITION_INDEPENDENT_CODE)
            get_target_property(value ${target} ${property})
            if(value MATCHES "-NOTFOUND$")
                set(value "")
            endif()
            set(${property} "${value}")
            string(APPEND key "|${value}")
        endforeach()
        if(pic)
            set(POSITION_INDEPENDENT_CODE ON)
        endif()
        string(APPEND key "|${pic}")
        string(MD5 hash "${key}")
        string(SUBSTRING ${hash} 0 12 hash)
        set(owner quorlax_pch_${hash})

        # The owner compiles a one-line source as a header; its object is copied to
        # <name>.gch beside a copy of the source named <name>, which is where g++ looks for a
        # precompiled header of "-include <name>" (the object's own folder also holds
        # make's dependency file, which g++ would try as one).
        set(folder ${CMAKE_CURRENT_BINARY_DIR}/${owner})
        set(pch ${folder}/quorlax_pch.h.gch)
        if(NOT TARGET ${owner})
            set(wrapper ${CMAKE_CURRENT_BINARY_DIR}/quorlax_pch.hxx)
            file(CONFIGURE OUTPUT ${wrapper} CONTENT "#include <quorlax.h>\n")
            file(CONFIGURE OUTPUT ${folder}/quorlax_pch.h CONTENT "#include <quorlax.h>\n")
            set(header_options -xc++-header)
            if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
                list(APPEND header_options -fpch-instantiate-templates)
            endif()
            set_source_files_properties(${wrapper} PROPERTIES LANGUAGE CXX COMPILE_OPTIONS "${header_options}")
            add_library(${owner} OBJECT ${wrapper})
            target_link_libraries(${owner} PRIVATE ${LINK_LIBRARIES})
            if(kept)
                target_compile_definitions(${owner} PRIVATE ${kept})
            endif()
            foreach(property IN ITEMS COMPILE_OPTIONS INCLUDE_DIRECTORIES COMPILE_FEATURES CXX_STANDARD
                                      CXX_STANDARD_REQUIRED CXX_EXTENSIONS POSITION_INDEPENDENT_CODE)
                if(NOT "${${property}}" STREQUAL "")
                    set_property(TARGET ${owner} PROPERTY ${property} "${${property}}")
                endif()
            endforeach()
            add_custom_command(OUTPUT ${pch}
                               COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_OBJECTS:${owner}> ${pch}
                               DEPENDS ${owner} $<TARGET_OBJECTS:${owner}> VERBATIM)
            add_custom_target(${owner}_ready DEPENDS ${pch})
        endif()
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${target} PRIVATE -Winvalid-pch "SHELL:-include ${folder}/quorlax_pch.h")
            # g++ 12 forgets the standard library's own "#pragma GCC diagnostic" in a
            # precompiled header, and then reports these inside std::string's copy, where
            # the library silences them.
            if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
                target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow
                                                         -Wno-stringop-overread)
            endif()
        else()
            target_compile_options(${target} PRIVATE "SHELL:-include-pch ${pch}")
        endif()
        # Ninja starts a target's objects once the targets it depends on are ready to compile,
        # not built: each unit names the precompiled header as an input of its own too.
        add_dependencies(${target} ${owner}_ready)
        set_property(SOURCE ${absolute_sources} TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS ${pch})
        set_property(GLOBAL APPEND PROPERTY _QUORLAX_PRECOMPILED_TARGETS ${target})
    endforeach()
    # A source's dependencies are its folder's, not its target's: every program of these
    # folders built from a source that names a precompiled header (another group's, or a
    # plain program sharing the source) waits for that header, since Make knows no rule for
    # a file another target makes. Programs defined after this call are not seen.
    get_property(precompiled GLOBAL PROPERTY _QUORLAX_PRECOMPILED_TARGETS)
    set(folders "")
    foreach(target IN LISTS precompiled)
        get_target_property(folder ${target} SOURCE_DIR)
        list(APPEND folders ${folder})
    endforeach()
    list(REMOVE_DUPLICATES folders)
    foreach(folder IN LISTS folders)
        get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            _quorlax_compiles_sources(${target} compiles)
            if(NOT compiles)
                continue()
            endif()
            get_target_property(sources ${target} SOURCES)
            foreach(source IN LISTS sources)
                if(source MATCHES "^\\$<")
                    continue()
                endif()
                get_filename_component(path ${source} ABSOLUTE BASE_DIR ${folder})
                get_property(depends SOURCE ${path} TARGET_DIRECTORY ${target} PROPERTY OBJECT_DEPENDS)
                foreach(depend IN LISTS depends)
                    if(depend MATCHES "/(quorlax_pch_[0-9a-f]+)/quorlax_pch\\.h\\.gch$")
                        add_dependencies(${target} ${CMAKE_MATCH_1}_ready)
                    endif()
                endforeach()
            endforeach()
        endforeach()
    endforeach()
endfunction()
