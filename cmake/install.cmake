# cmake --install: the library with its public headers (C++ and C), the
# Fortran module's source, a CMake package (find_package(fluidsuite) gives
# fluidsuite::fluidsuite, and fluidsuite::fortran to a project with Fortran),
# a pkg-config file and the programs.
#
# BUILD_SHARED_LIBS=ON installs libfluidsuite.so (SONAME libfluidsuite.so.MAJOR),
# otherwise libfluidsuite.a; the package and the pkg-config file describe the
# one installed.
include(CMakePackageConfigHelpers)

if(BUILD_SHARED_LIBS)
  set(fluidsuite_installed fluidsuite_shared)
  set(FLUIDSUITE_PC_PRIVATE "")
  set(FLUIDSUITE_PC_C_LIBS "")
else()
  set(fluidsuite_installed fluidsuite_archive)
  # What a program linking the archive needs besides: a C++ compiler adds
  # the standard library itself, a C or Fortran compiler does not.
  set(FLUIDSUITE_PC_PRIVATE "Libs.private: -lstdc++ -lm -pthread")
  set(FLUIDSUITE_PC_C_LIBS "-lstdc++ -lm -pthread")
endif()
install(TARGETS ${fluidsuite_installed} EXPORT fluidsuiteTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
file(GLOB fluidsuite_public_headers ${PROJECT_SOURCE_DIR}/fluidsuite/*.hpp ${PROJECT_SOURCE_DIR}/fluidsuite/*.h)
list(FILTER fluidsuite_public_headers EXCLUDE REGEX "_test\\.hpp$")
install(FILES ${fluidsuite_public_headers} ${PROJECT_BINARY_DIR}/include/fluidsuite/version.h
              ${PROJECT_SOURCE_DIR}/fluidsuite/fluidsuite.f90
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/fluidsuite)

set(fluidsuite_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/fluidsuite)
install(EXPORT fluidsuiteTargets NAMESPACE fluidsuite:: DESTINATION ${fluidsuite_cmake_dir})
set(FLUIDSUITE_SHARED ${BUILD_SHARED_LIBS})
if(NOT FLUIDSUITE_SHARED)
  set(FLUIDSUITE_SHARED OFF)
endif()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/fluidsuiteConfig.cmake.in
  ${PROJECT_BINARY_DIR}/fluidsuiteConfig.cmake INSTALL_DESTINATION ${fluidsuite_cmake_dir}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/fluidsuiteConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/fluidsuiteConfig.cmake
  ${PROJECT_BINARY_DIR}/fluidsuiteConfigVersion.cmake DESTINATION ${fluidsuite_cmake_dir})

# Relocatable: the prefix is found from where the file lies.
file(RELATIVE_PATH FLUIDSUITE_PC_TO_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" FLUIDSUITE_PC_TO_PREFIX "${FLUIDSUITE_PC_TO_PREFIX}")
# fluidsuite.pc for C++ programs; fluidsuite-c.pc for C and Fortran ones,
# whose compilers take no -std=c++20.
configure_file(${CMAKE_CURRENT_LIST_DIR}/fluidsuite.pc.in ${PROJECT_BINARY_DIR}/fluidsuite.pc @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/fluidsuite-c.pc.in ${PROJECT_BINARY_DIR}/fluidsuite-c.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/fluidsuite.pc ${PROJECT_BINARY_DIR}/fluidsuite-c.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

foreach(program fluidcalc ubcconv transconv fluidplot)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
