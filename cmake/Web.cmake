# The browser build, configured by tools/web.sh with emscripten's toolchain: the game's folders
# built for WebAssembly, the assets taken from a desktop build of the same tree, and the page
# around them written to BONERALLY_WEB_SITE (build/web), which a static server serves as it is.

set(BONERALLY_WEB_LIBRARIES "" CACHE PATH "Where tools/web.sh installed SDL2 and Box2D built for WebAssembly")
set(BONERALLY_HOST_BUILD "${CMAKE_SOURCE_DIR}/build/release" CACHE PATH
    "A desktop build of this tree (configured), whose pictures and sounds the page takes")
set(BONERALLY_WEB_SITE "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page is written")
set(BONERALLY_HOST_INCLUDE "/usr/include" CACHE PATH "Where Debian's json and stb headers are")

# The desktop build makes the assets; the program finds them in its own file system, as the page
# lays them out.
set(BONERALLY_BUILDS_ASSETS OFF)
set(BONERALLY_RUNTIME_CONTENT_DIR "/content")
set(BONERALLY_RUNTIME_ASSETS_DIR "/assets")

# emcc's JavaScript optimiser, run by the link, finds Debian's acorn only there.
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND}" -E env "NODE_PATH=/usr/share/nodejs")

# C++ exceptions are the engine's way to report bad content and options: caught, not fatal.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# This C++ library still has only the experimental coroutines (platform/core/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)

# SDL2, Box2D and Zstandard from their Debian sources, built by tools/web.sh.
find_package(SDL2 REQUIRED PATHS "${BONERALLY_WEB_LIBRARIES}" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_package(box2d REQUIRED PATHS "${BONERALLY_WEB_LIBRARIES}" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_package(zstd REQUIRED PATHS "${BONERALLY_WEB_LIBRARIES}" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
# The desktop finds the same library through pkg-config, under this name.
add_library(PkgConfig::ZSTD INTERFACE IMPORTED)
target_link_libraries(PkgConfig::ZSTD INTERFACE zstd::libzstd_static)

# Debian's header-only libraries, seen through a folder of their own: the rest of /usr/include is
# the desktop's C library, which must not shadow emscripten's.
set(debian_headers "${CMAKE_BINARY_DIR}/debian-headers")
file(MAKE_DIRECTORY "${debian_headers}")
foreach(name nlohmann stb)
  if(NOT EXISTS "${BONERALLY_HOST_INCLUDE}/${name}")
    message(FATAL_ERROR "${BONERALLY_HOST_INCLUDE}/${name} is missing (tools/deps.sh installs it)")
  endif()
  file(CREATE_LINK "${BONERALLY_HOST_INCLUDE}/${name}" "${debian_headers}/${name}" SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${debian_headers}")
add_library(stb INTERFACE)  # stb's code is compiled by render/StbWeb.cpp and audio/StbVorbisWeb.cpp
target_include_directories(stb INTERFACE "${debian_headers}")

# OpenAL and WebGL are emscripten's own libraries, on Web Audio and WebGL 1.
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)
add_library(bonerally_gl INTERFACE)
target_link_options(bonerally_gl INTERFACE -lGL -sMAX_WEBGL_VERSION=1)

# The pictures, sounds and weather noise come from the desktop build, brought up to date first.
if(NOT EXISTS "${BONERALLY_HOST_BUILD}/CMakeCache.txt")
  message(FATAL_ERROR "BONERALLY_HOST_BUILD (${BONERALLY_HOST_BUILD}) is no configured desktop build")
endif()
# The desktop build runs a make of its own: without this make's job flags, which it could not use
# from inside a command and would warn of.
add_custom_target(host_assets
  COMMAND "${CMAKE_COMMAND}" -E env --unset=MAKEFLAGS --unset=MFLAGS
          "${CMAKE_COMMAND}" --build "${BONERALLY_HOST_BUILD}" --target art sounds weather_noise
  COMMENT "Making the pictures and sounds in the desktop build"
  VERBATIM)
add_custom_target(art DEPENDS host_assets)
add_custom_target(sounds DEPENDS host_assets)

foreach(folder IN LISTS BONERALLY_GAME_FOLDERS)
  add_subdirectory(${folder})
endforeach()

add_subdirectory(src/platform/runtime/web)
