# 64-bit Windows. Programs built with it run here under wine64 (tests, ctest).
set(SCRIVLET_WINDOWS_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

find_program(SCRIVLET_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(SCRIVLET_WINE64 NAMES wine64 wine)
if(SCRIVLET_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SCRIVLET_WINE64})
endif()
