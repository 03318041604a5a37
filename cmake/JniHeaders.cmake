# Finds jni.h for the host bridge. Off a device, JAVA_HOME defaults to the JDK that owns javac,
# since Debian keeps its JDKs where the stock search does not look.
if(ANDROID)
  # The NDK's sysroot has jni.h on the compiler's own path.
  set(JNI_INCLUDE_DIRS "")
  return()
endif()
if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  find_program(TARROWIND_JAVAC javac REQUIRED NO_CMAKE_FIND_ROOT_PATH)
  file(REAL_PATH "${TARROWIND_JAVAC}" _javac)
  cmake_path(GET _javac PARENT_PATH _javac_bin)
  cmake_path(GET _javac_bin PARENT_PATH JAVA_HOME)
endif()
if(CMAKE_CROSSCOMPILING)
  # Only the headers are needed, and the build machine's JDK has them for Linux on any processor.
  set(JNI_INCLUDE_DIRS ${JAVA_HOME}/include ${JAVA_HOME}/include/linux)
  return()
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
