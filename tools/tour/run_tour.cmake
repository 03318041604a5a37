# One language's tour from a fresh save:
#   cmake -DGAME= -DRES= -DSCRIPT= -DDEAL= -DLANG= -DOUT= [-DREPEAT=ON] -P run_tour.cmake
# With REPEAT the tour runs twice and every stop's picture must come out the same, byte for byte.
# The last event's frame, and a few frames after it.
file(STRINGS ${SCRIPT} lines REGEX "^[0-9]+ ")
list(GET lines -1 last)
string(REGEX MATCH "^[0-9]+" last ${last})
math(EXPR frames "${last} + 5")

# Runs the tour into `stops`, with the checks' extra options.
function(run_tour stops)
  file(REMOVE_RECURSE ${stops})
  file(MAKE_DIRECTORY ${stops})
  execute_process(
    COMMAND ${GAME} --headless --res ${RES} --save ${stops}/save --seed 1 --clock 1700000000 --window 640x960
            --draw-shots-only --lang ${LANG} --board ${DEAL} --frames ${frames} --input ${SCRIPT} ${ARGN}
    WORKING_DIRECTORY ${stops}
    RESULT_VARIABLE result
    OUTPUT_FILE ${stops}/log.txt ERROR_FILE ${stops}/log.txt)
  set(result ${result} PARENT_SCOPE)
endfunction()

if(REPEAT)
  foreach(run first second)
    run_tour(${OUT}/repeat-${LANG}/${run})
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "tour ${LANG} (${run} run) ended with ${result} (log: ${OUT}/repeat-${LANG}/${run}/log.txt)")
    endif()
  endforeach()
  file(GLOB stops RELATIVE ${OUT}/repeat-${LANG}/first ${OUT}/repeat-${LANG}/first/*.png)
  if(NOT stops)
    message(FATAL_ERROR "tour ${LANG} wrote no pictures")
  endif()
  foreach(stop ${stops})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/repeat-${LANG}/first/${stop}
                            ${OUT}/repeat-${LANG}/second/${stop} RESULT_VARIABLE differs)
    if(differs)
      list(APPEND changed ${stop})
    endif()
  endforeach()
  if(changed)
    message(FATAL_ERROR "the same tour drew different pictures at: ${changed}")
  endif()
  return()
endif()

run_tour(${OUT}/${LANG} --layout-check ${OUT}/report-${LANG}.txt --contact-sheet ${OUT}/index-${LANG}.png)
file(READ ${OUT}/report-${LANG}.txt faults)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "tour ${LANG} ended with ${result}; layout faults:\n${faults}\n(log: ${OUT}/${LANG}/log.txt)")
endif()
