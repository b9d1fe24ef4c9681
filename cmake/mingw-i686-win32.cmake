# The win32 thread model: no winpthreads, so nothing that Windows XP lacks is imported.
# For what a simmer installs (the module and FSSound.dll), which need no C++ threads.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-i686.cmake)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-win32)
