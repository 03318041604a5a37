# The Gradle project and the code agree on the names a phone looks up at launch: the manifest's
# activity is a compiled class of the app's namespace, the library the activity loads is the one
# Gradle builds and the native build defines, and Gradle's CMake path is the project's own.
# cmake -DROOT=<source dir> -DCLASSES=<compiled host classes> -P check_project.cmake
cmake_minimum_required(VERSION 3.25)
set(problems "")
function(read_match file regex out)
  file(READ "${ROOT}/${file}" text)
  if(NOT text MATCHES "${regex}")
    set(problems "${problems}\n  ${file}: nothing matches ${regex}" PARENT_SCOPE)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

read_match(android/app/build.gradle "namespace '([a-z.]+)'" namespace)
read_match(android/app/src/main/AndroidManifest.xml "<activity[^>]*android:name=\"([.A-Za-z]+)\"" activity)
if(activity MATCHES "^\\.")
  set(activity "${namespace}${activity}")
endif()
string(REPLACE "." "/" activity_path "${activity}")
if(NOT EXISTS "${CLASSES}/${activity_path}.class")
  string(APPEND problems "\n  the manifest's activity ${activity} is not a compiled class")
endif()

read_match(android/app/src/main/java/com/obel/quillmarsh/Tarrowind.java "System.loadLibrary\\(\"([a-z_]+)\"\\)" loaded)
read_match(android/app/build.gradle "targets '([a-z_]+)'" built)
read_match(host/android/CMakeLists.txt "add_library\\(([a-z_]+) SHARED" defined)
if(NOT loaded STREQUAL built OR NOT built STREQUAL defined)
  string(APPEND problems "\n  library names differ: loaded \"${loaded}\", built by Gradle \"${built}\", defined \"${defined}\"")
endif()

read_match(android/app/build.gradle "path file\\('([^']+)'\\)" cmake_path)
get_filename_component(cmake_file "${ROOT}/android/app/${cmake_path}" ABSOLUTE)
if(NOT cmake_file STREQUAL "${ROOT}/CMakeLists.txt")
  string(APPEND problems "\n  Gradle's CMake path ${cmake_path} is not the project's CMakeLists.txt")
endif()

if(problems)
  message(FATAL_ERROR "the Android project does not hold together:${problems}")
endif()
