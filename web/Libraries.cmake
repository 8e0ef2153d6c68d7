# The web build's libraries, all from ICESTAND_WEB_PREFIX (made by web/deps.sh), under the
# target names the desktop build gets from Debian's packages.
set(ICESTAND_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Prefix of the web libraries")
if(NOT EXISTS "${ICESTAND_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${ICESTAND_WEB_PREFIX}: run web/deps.sh (./run web does)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${ICESTAND_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${ICESTAND_WEB_PREFIX}")
find_package(nlohmann_json 3.10 REQUIRED)

set(ENV{PKG_CONFIG_LIBDIR} "${ICESTAND_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
find_package(PkgConfig REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(WEB_SDL2 REQUIRED IMPORTED_TARGET sdl2)
add_library(SDL2::SDL2 INTERFACE IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES PkgConfig::WEB_SDL2)
# SDL2_mixer's static build installs no pkg-config file.
set(SDL2_MIXER_FOUND TRUE)
add_library(PkgConfig::SDL2_MIXER INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2_MIXER PROPERTIES
  INTERFACE_LINK_LIBRARIES "${ICESTAND_WEB_PREFIX}/lib/libSDL2_mixer.a;PkgConfig::WEB_SDL2")

# Release at -O2: this Emscripten's -Os and -Oz leave the code as unoptimized as -O0 (nothing
# inlined), which cost the page a third of its start; -O3 only grows the download.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

# Whatever throws (JSON parsing) must also be caught in the browser.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
