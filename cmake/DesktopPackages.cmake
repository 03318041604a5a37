# The desktop's SDL libraries, GoogleTest and, on the build machine, Google Benchmark.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
# The picture and font libraries the engine's own decoder and rasterizer are held to in the tests.
pkg_check_modules(SDL2_REFERENCE REQUIRED IMPORTED_TARGET GLOBAL SDL2_image SDL2_ttf)
pkg_check_modules(SDL2_MIXER IMPORTED_TARGET GLOBAL SDL2_mixer)
if(SDL2_MIXER_FOUND)
  add_library(platform_sdl_mixer ALIAS PkgConfig::SDL2_MIXER)
else()
  # Debian's arm64 mixer development package cannot sit beside the amd64 one (its synthesiser
  # pulls a sound server that conflicts), so a cross build takes the runtime library and the
  # build machine's header, which is the same for every architecture.
  find_library(SDL2_MIXER_RUNTIME NAMES libSDL2_mixer-2.0.so.0 REQUIRED)
  find_path(SDL2_MIXER_HEADER_DIR SDL_mixer.h PATHS /usr/include/SDL2 NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  add_library(platform_sdl_mixer INTERFACE)
  target_link_libraries(platform_sdl_mixer INTERFACE ${SDL2_MIXER_RUNTIME})
  target_include_directories(platform_sdl_mixer INTERFACE ${SDL2_MIXER_HEADER_DIR})
endif()
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET GLOBAL egl)
find_package(GTest REQUIRED)
if(TARROWIND_TOOLS)
  find_package(benchmark REQUIRED)
endif()
