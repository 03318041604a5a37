# SQLite, pugixml, jsoncpp, zlib and GLES 2 as `platform_sqlite`, `platform_pugixml`,
# `platform_jsoncpp`, `platform_zlib` and `platform_gl`. The desktop takes the distribution's
# packages through pkg-config; a phone has no packages, so there the first three are built from
# their released sources (pinned below), and zlib and GLES are the NDK's own.
# On by default under the NDK only.
option(TARROWIND_FETCH_LIBRARIES "Build SQLite, pugixml and jsoncpp from their released sources" "${ANDROID}")

if(NOT TARROWIND_FETCH_LIBRARIES)
  foreach(dep sqlite:sqlite3 pugixml:pugixml jsoncpp:jsoncpp)
    string(REPLACE ":" ";" dep "${dep}")
    list(GET dep 0 name)
    list(GET dep 1 module)
    string(TOUPPER ${name} prefix)
    pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET GLOBAL ${module})
    add_library(platform_${name} ALIAS PkgConfig::${prefix})
  endforeach()
else()
  include(FetchContent)
  # The versions bookworm ships, so the phone runs what the desktop tests. The SHA-256 of each
  # archive is checked when it is set here; `sha256sum` of the first download gives it.
  set(TARROWIND_SQLITE_SHA256 "" CACHE STRING "SHA-256 of the SQLite amalgamation archive")
  set(TARROWIND_PUGIXML_SHA256 "" CACHE STRING "SHA-256 of the pugixml release archive")
  set(TARROWIND_JSONCPP_SHA256 "" CACHE STRING "SHA-256 of the jsoncpp release archive")
  foreach(dep sqlite:https://www.sqlite.org/2022/sqlite-amalgamation-3400100.zip
              pugixml:https://github.com/zeux/pugixml/releases/download/v1.13/pugixml-1.13.tar.gz
              jsoncpp:https://github.com/open-source-parsers/jsoncpp/archive/refs/tags/1.9.5.tar.gz)
    string(FIND "${dep}" ":" colon)
    string(SUBSTRING "${dep}" 0 ${colon} name)
    math(EXPR colon "${colon} + 1")
    string(SUBSTRING "${dep}" ${colon} -1 url)
    string(TOUPPER ${name} prefix)
    if(TARROWIND_${prefix}_SHA256)
      FetchContent_Declare(${name} URL ${url} URL_HASH SHA256=${TARROWIND_${prefix}_SHA256})
    else()
      message(WARNING "${url} is not checked: set TARROWIND_${prefix}_SHA256")
      FetchContent_Declare(${name} URL ${url})
    endif()
    # Only the sources are wanted: their own build files are not run.
    FetchContent_GetProperties(${name})
    if(NOT ${name}_POPULATED)
      FetchContent_Populate(${name})
    endif()
  endforeach()

  add_library(platform_sqlite STATIC ${sqlite_SOURCE_DIR}/sqlite3.c)
  target_include_directories(platform_sqlite SYSTEM PUBLIC ${sqlite_SOURCE_DIR})
  target_compile_definitions(platform_sqlite PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
  add_library(platform_pugixml STATIC ${pugixml_SOURCE_DIR}/src/pugixml.cpp)
  target_include_directories(platform_pugixml SYSTEM PUBLIC ${pugixml_SOURCE_DIR}/src)
  add_library(platform_jsoncpp STATIC ${jsoncpp_SOURCE_DIR}/src/lib_json/json_reader.cpp
                                      ${jsoncpp_SOURCE_DIR}/src/lib_json/json_value.cpp
                                      ${jsoncpp_SOURCE_DIR}/src/lib_json/json_writer.cpp)
  target_include_directories(platform_jsoncpp SYSTEM PUBLIC ${jsoncpp_SOURCE_DIR}/include)
  target_include_directories(platform_jsoncpp PRIVATE ${jsoncpp_SOURCE_DIR}/src/lib_json)
  foreach(name sqlite pugixml jsoncpp)
    target_compile_options(platform_${name} PRIVATE -w)
  endforeach()
endif()

# `platform_<name>`: the NDK's library `ndk_library`, or the desktop's pkg-config `module`.
function(platform_system_library name ndk_library module)
  string(TOUPPER ${name} prefix)
  if(ANDROID)
    find_library(${prefix}_LIBRARY ${ndk_library} REQUIRED)
    add_library(platform_${name} INTERFACE)
    target_link_libraries(platform_${name} INTERFACE ${${prefix}_LIBRARY})
  else()
    pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET GLOBAL ${module})
    add_library(platform_${name} ALIAS PkgConfig::${prefix})
  endif()
endfunction()
platform_system_library(zlib z zlib)
platform_system_library(gl GLESv2 glesv2)
