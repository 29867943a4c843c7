# Flags for what quorlax builds for itself (tests, drivers, examples). Never exported:
# users of the installed package choose their own warnings.

add_library(quorlax_dev INTERFACE)
target_compile_features(quorlax_dev INTERFACE cxx_std_17)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(quorlax_dev INTERFACE -Wall -Wextra)
    if(QUORLAX_WERROR)
        target_compile_options(quorlax_dev INTERFACE -Werror)
    endif()
    if(QUORLAX_SANITIZE)
        set(_quorlax_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
        target_compile_options(quorlax_dev INTERFACE ${_quorlax_sanitize_flags})
        target_link_options(quorlax_dev INTERFACE ${_quorlax_sanitize_flags})
    endif()
elseif(QUORLAX_SANITIZE)
    message(FATAL_ERROR "QUORLAX_SANITIZE needs g++ or clang++")
endif()

# The committed single header, for the second build of every driver.
add_library(quorlax_single INTERFACE)
target_include_directories(quorlax_single INTERFACE ${PROJECT_SOURCE_DIR}/single_include)
target_compile_features(quorlax_single INTERFACE cxx_std_17)
