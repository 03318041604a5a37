# Finds jni.h for the host bridge. Off a device, JAVA_HOME defaults to the JDK that owns javac,
# since Debian keeps its JDKs where the stock search does not look.
if(NOT ANDROID AND NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  find_program(TARROWIND_JAVAC javac REQUIRED)
  file(REAL_PATH "${TARROWIND_JAVAC}" _javac)
  cmake_path(GET _javac PARENT_PATH _javac_bin)
  cmake_path(GET _javac_bin PARENT_PATH JAVA_HOME)
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
