include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The tree is installed as it stands, so "quorlax.h" and its relative includes work unchanged.
install(DIRECTORY framework/ DESTINATION include/quorlax FILES_MATCHING PATTERN "*.h")

install(TARGETS quorlax EXPORT quorlaxTargets)
set(_quorlax_cmake_dir ${CMAKE_INSTALL_DATADIR}/cmake/quorlax)
install(EXPORT quorlaxTargets NAMESPACE quorlax:: DESTINATION ${_quorlax_cmake_dir})

configure_package_config_file(cmake/quorlaxConfig.cmake.in
    ${PROJECT_BINARY_DIR}/quorlaxConfig.cmake
    INSTALL_DESTINATION ${_quorlax_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/quorlaxConfigVersion.cmake
    VERSION ${PROJECT_VERSION}
    COMPATIBILITY SameMajorVersion
    ARCH_INDEPENDENT)
install(FILES ${PROJECT_BINARY_DIR}/quorlaxConfig.cmake ${PROJECT_BINARY_DIR}/quorlaxConfigVersion.cmake
              cmake/QuorlaxPrecompile.cmake
        DESTINATION ${_quorlax_cmake_dir})

configure_file(cmake/quorlax.pc.in ${PROJECT_BINARY_DIR}/quorlax.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quorlax.pc DESTINATION ${CMAKE_INSTALL_DATADIR}/pkgconfig)
