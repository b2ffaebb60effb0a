# Cross-compiling for Windows with mingw-w64 (Debian's posix-threads compilers).
# Included by the per-architecture files, which set SCRIVLET_WINDOWS_ARCH first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${SCRIVLET_WINDOWS_ARCH})

set(scrivlet_triple ${SCRIVLET_WINDOWS_ARCH}-w64-mingw32)
set(CMAKE_C_COMPILER ${scrivlet_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${scrivlet_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${scrivlet_triple}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

# Libraries built for Windows by scripts/build-windows.sh (libjpeg, GoogleTest) live in
# build/windows/deps/<arch> unless SCRIVLET_WINDOWS_DEPS names another prefix. The
# environment carries it into CMake's try_compile projects too.
if(DEFINED ENV{SCRIVLET_WINDOWS_DEPS})
  set(scrivlet_deps $ENV{SCRIVLET_WINDOWS_DEPS})
else()
  get_filename_component(scrivlet_deps
    "${CMAKE_CURRENT_LIST_DIR}/../../build/windows/deps/${SCRIVLET_WINDOWS_ARCH}" ABSOLUTE)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${scrivlet_triple} ${scrivlet_deps})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained exe: libgcc, libstdc++ and winpthread linked in, so it needs no DLL
# beyond the system's.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs are listed when ctest runs (under wine), not while building, so a build
# needs no wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
