# The Windows module and FSSound.dll, from a sub-build of this tree that builds only them
# (CORVANE_MODULE_ONLY) with the win32 thread model, copied beside the host. Here they are
# imported targets under their usual names, so the host depends on them as on its own.
include(ExternalProject)
set(CORVANE_XP_DIR ${CMAKE_BINARY_DIR}/xp)
set(CORVANE_XP_FILES Corvane.gau FSSound.dll corvane-fssound-check.exe)
set(CORVANE_XP_BUILT)
set(CORVANE_XP_OUTPUTS)
foreach(f ${CORVANE_XP_FILES})
  list(APPEND CORVANE_XP_BUILT ${CORVANE_XP_DIR}/${f})
  list(APPEND CORVANE_XP_OUTPUTS ${CMAKE_BINARY_DIR}/${f})
endforeach()
ExternalProject_Add(corvane_xp
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${CORVANE_XP_DIR}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-i686-win32.cmake
             -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DCORVANE_MODULE_ONLY=ON
             -DCORVANE_SUBBUILD_JOBS=${CORVANE_SUBBUILD_JOBS} -DCORVANE_WERROR=${CORVANE_WERROR}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${CORVANE_XP_DIR} --parallel ${CORVANE_SUBBUILD_JOBS}
  INSTALL_COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CORVANE_XP_BUILT} ${CMAKE_BINARY_DIR}
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${CORVANE_XP_OUTPUTS})

add_library(corvane_gau SHARED IMPORTED GLOBAL)
set_target_properties(corvane_gau PROPERTIES IMPORTED_LOCATION ${CMAKE_BINARY_DIR}/Corvane.gau
                      IMPORTED_IMPLIB ${CORVANE_XP_DIR}/libCorvane.dll.a)
add_dependencies(corvane_gau corvane_xp)
add_library(corvane_soundlib SHARED IMPORTED GLOBAL)
set_target_properties(corvane_soundlib PROPERTIES IMPORTED_LOCATION ${CMAKE_BINARY_DIR}/FSSound.dll
                      IMPORTED_IMPLIB ${CORVANE_XP_DIR}/libFSSound.dll.a)
add_dependencies(corvane_soundlib corvane_xp)

# The host reads WAV files with the library's portable core.
add_subdirectory(host/soundlib/core)
