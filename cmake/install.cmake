# cmake --install: the library with its public headers, a CMake package
# (find_package(fluidsuite) gives fluidsuite::fluidsuite), a pkg-config file
# and the programs.
include(CMakePackageConfigHelpers)

set_target_properties(common PROPERTIES OUTPUT_NAME fluidsuite_common)
target_include_directories(common PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

install(TARGETS fluidsuite common EXPORT fluidsuiteTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
file(GLOB fluidsuite_public_headers ${PROJECT_SOURCE_DIR}/fluidsuite/*.hpp)
list(FILTER fluidsuite_public_headers EXCLUDE REGEX "_test\\.hpp$")
install(FILES ${fluidsuite_public_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/fluidsuite)

set(fluidsuite_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/fluidsuite)
install(EXPORT fluidsuiteTargets NAMESPACE fluidsuite:: DESTINATION ${fluidsuite_cmake_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/fluidsuiteConfig.cmake.in
  ${PROJECT_BINARY_DIR}/fluidsuiteConfig.cmake INSTALL_DESTINATION ${fluidsuite_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/fluidsuiteConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/fluidsuiteConfig.cmake
  ${PROJECT_BINARY_DIR}/fluidsuiteConfigVersion.cmake DESTINATION ${fluidsuite_cmake_dir})

# Relocatable: the prefix is found from where the file lies.
file(RELATIVE_PATH FLUIDSUITE_PC_TO_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" FLUIDSUITE_PC_TO_PREFIX "${FLUIDSUITE_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/fluidsuite.pc.in ${PROJECT_BINARY_DIR}/fluidsuite.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/fluidsuite.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

foreach(program fluidcalc ubcconv transconv fluidplot)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
