# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread model, which
# std::thread needs). The libraries the demo links are looked for under DROMB_WINDOWS_PREFIX
# only, never among the build machine's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DROMB_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DROMB_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DROMB_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${DROMB_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${DROMB_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${DROMB_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# The prefix the libraries were installed into (scripts/windows.sh passes it, and so do the
# try_compile projects CMake makes with this file).
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DROMB_WINDOWS_PREFIX)
if(DROMB_WINDOWS_PREFIX)
  # A list: the libraries' prefix, and GoogleTest's for the tests.
  set(CMAKE_FIND_ROOT_PATH ${DROMB_WINDOWS_PREFIX} /usr/${DROMB_MINGW_TRIPLE})
  list(TRANSFORM DROMB_WINDOWS_PREFIX APPEND /lib/pkgconfig OUTPUT_VARIABLE DROMB_PKG_CONFIG_PATH)
  string(REPLACE ";" ":" DROMB_PKG_CONFIG_PATH "${DROMB_PKG_CONFIG_PATH}")
  set(ENV{PKG_CONFIG_LIBDIR} "${DROMB_PKG_CONFIG_PATH}")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
else()
  set(CMAKE_FIND_ROOT_PATH /usr/${DROMB_MINGW_TRIPLE})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs built here run under Wine: ctest and gtest_discover_tests start them through it.
find_program(DROMB_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(DROMB_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DROMB_WINE})
endif()
