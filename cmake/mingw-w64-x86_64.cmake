# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads variant).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${HOST}-windres)

# Static ogg/vorbis built by scripts/build-mingw-deps.sh.
get_filename_component(_hk_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
if(NOT HINAREKOTA_MINGW_DEPS)
  set(HINAREKOTA_MINGW_DEPS "${_hk_root}/build/deps/mingw")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${HOST} ${HINAREKOTA_MINGW_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest runs the Windows test programs under Wine, in the build tree's own prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR "${_hk_root}/scripts/wine-run.sh")
