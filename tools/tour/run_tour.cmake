# One language's tour from a fresh save: cmake -DGAME= -DRES= -DSCRIPT= -DDEAL= -DLANG= -DOUT= -P run_tour.cmake
set(stops ${OUT}/${LANG})
file(REMOVE_RECURSE ${stops})
file(MAKE_DIRECTORY ${stops})
# The last event's frame, and a few frames after it.
file(STRINGS ${SCRIPT} lines REGEX "^[0-9]+ ")
list(GET lines -1 last)
string(REGEX MATCH "^[0-9]+" last ${last})
math(EXPR frames "${last} + 5")
execute_process(
  COMMAND ${GAME} --headless --res ${RES} --save ${stops}/save --seed 1 --clock 1700000000 --window 640x960
          --lang ${LANG} --board ${DEAL} --frames ${frames} --input ${SCRIPT} --layout-check ${OUT}/report-${LANG}.txt
          --contact-sheet ${OUT}/index-${LANG}.png
  WORKING_DIRECTORY ${stops}
  RESULT_VARIABLE result
  OUTPUT_FILE ${stops}/log.txt ERROR_FILE ${stops}/log.txt)
file(READ ${OUT}/report-${LANG}.txt faults)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "tour ${LANG} ended with ${result}; layout faults:\n${faults}\n(log: ${stops}/log.txt)")
endif()
