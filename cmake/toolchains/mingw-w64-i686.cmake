# 32-bit Windows: built and linked only, since these machines run no 32-bit Windows programs.
set(SCRIVLET_WINDOWS_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
