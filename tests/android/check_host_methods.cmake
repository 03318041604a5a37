# The library's calls into the host are checked in a real VM against a stand-in host
# (tests/jni); this holds the real host to the same methods: every public static method of
# the stand-in must be declared by the real host with the same descriptor.
# -DJAVAP=<javap> -DREAL=<classes of the real host> -DSTANDIN=<classes of the stand-in>
cmake_minimum_required(VERSION 3.25)
function(static_methods dir out)
  execute_process(COMMAND ${JAVAP} -s -cp ${dir} com.obel.quillmarsh.Tarrowind
                  OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "javap cannot read the host class in ${dir}")
  endif()
  # Descriptors hold ';', which would split the list: ',' stands in for it.
  string(REPLACE ";" "," listing "${listing}")
  string(REGEX MATCHALL "public static [^\n(]* ([A-Za-z_0-9]+)\\([^\n]*\n +descriptor: [^\n]+" found "${listing}")
  set(methods "")
  foreach(entry IN LISTS found)
    if(entry MATCHES " native ")
      continue() # the library's own entries: android.jni-names checks those
    endif()
    string(REGEX REPLACE ".* ([A-Za-z_0-9]+)\\(.*descriptor: ([^\n]+)" "\\1\\2" method "${entry}")
    list(APPEND methods "${method}")
  endforeach()
  set(${out} ${methods} PARENT_SCOPE)
endfunction()

static_methods(${REAL} real)
static_methods(${STANDIN} standin)
if(NOT standin)
  message(FATAL_ERROR "the stand-in host declares no static methods")
endif()
set(missing "")
foreach(method IN LISTS standin)
  if(NOT method IN_LIST real)
    list(APPEND missing ${method})
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "the host lacks what the library calls:\n  ${missing}")
endif()
list(LENGTH standin count)
message(STATUS "the host declares all ${count} methods the library calls")
