# One library per engine module, so each says what it needs. The platform's libraries (SDL, EGL,
# the Android ones) are PRIVATE to the backend and GL to the renderer: nothing above them sees
# their headers. `engine` gathers the modules for the game and the tests.
set(ENGINE_MODULES base actions scene runtime services render backend)
foreach(module IN LISTS ENGINE_MODULES)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/${module}/*.cpp)
  add_library(engine_${module} STATIC ${sources})
endforeach()

# The backend's sources by platform: the desktop window and the off-screen surface need SDL and
# EGL, the phone's surface needs the Android libraries.
set(desktop_backend DesktopBackend HeadlessBackend SdlAudioEngine)
set(android_backend AndroidBackend)
foreach(name IN LISTS desktop_backend android_backend)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/engine/backend/${name}.cpp PROPERTIES HEADER_FILE_ONLY ON)
endforeach()
if(TARROWIND_DESKTOP)
  foreach(name IN LISTS desktop_backend)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/engine/backend/${name}.cpp PROPERTIES HEADER_FILE_ONLY OFF)
  endforeach()
  target_link_libraries(engine_backend PRIVATE PkgConfig::SDL2 platform_sdl_mixer PkgConfig::EGL platform_gl)
  target_compile_definitions(engine_backend PRIVATE TARROWIND_DESKTOP_BACKENDS)
endif()
if(ANDROID)
  foreach(name IN LISTS android_backend)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/engine/backend/${name}.cpp PROPERTIES HEADER_FILE_ONLY OFF)
  endforeach()
  find_library(ANDROID_LIBRARY android REQUIRED)
  find_library(ANDROID_LOG_LIBRARY log REQUIRED)
  target_link_libraries(engine_backend PRIVATE ${ANDROID_LIBRARY} platform_gl)
  target_link_libraries(engine_base PRIVATE ${ANDROID_LOG_LIBRARY})
endif()

target_include_directories(engine_base PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(engine_base PUBLIC Threads::Threads)
# Static libraries may lean on each other both ways; these are the links the includes show.
target_link_libraries(engine_actions PUBLIC engine_base engine_scene engine_services)
target_link_libraries(engine_scene PUBLIC engine_base engine_actions engine_render engine_runtime engine_services
                                          engine_backend PRIVATE platform_zlib)
target_link_libraries(engine_runtime PUBLIC engine_base engine_actions engine_scene engine_render engine_services
                                            engine_backend platform_jsoncpp)
target_link_libraries(engine_services PUBLIC engine_base engine_render engine_backend PRIVATE platform_sqlite
                                             platform_pugixml stb)
target_link_libraries(engine_render PUBLIC engine_base engine_services PRIVATE platform_gl)
target_link_libraries(engine_backend PUBLIC engine_base engine_render engine_services)

add_library(engine INTERFACE)
foreach(module IN LISTS ENGINE_MODULES)
  target_link_libraries(engine INTERFACE engine_${module})
endforeach()
