# `cmake --install`: the library with its soname links, the headers, a pkg-config file and a CMake package.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS voka EXPORT voka INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(DIRECTORY include/voka TYPE INCLUDE)

set(package_folder "${CMAKE_INSTALL_LIBDIR}/cmake/voka")
write_basic_package_version_file(voka-config-version.cmake COMPATIBILITY SameMajorVersion)
install(EXPORT voka NAMESPACE voka:: FILE voka-config.cmake DESTINATION "${package_folder}")
install(FILES "${PROJECT_BINARY_DIR}/voka-config-version.cmake" DESTINATION "${package_folder}")

# The file finds the headers from where it lies, so `cmake --install --prefix` may choose any place.
file(RELATIVE_PATH includedir_from_libdir "${CMAKE_INSTALL_FULL_LIBDIR}" "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
configure_file(cmake/voka.pc.in voka.pc @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/voka.pc" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
