# Runs the history generator into OUT_DIR and fails unless both outputs equal the committed files.
file(MAKE_DIRECTORY ${OUT_DIR})
execute_process(
  COMMAND ${GENERATOR} ${OUT_DIR}/shipped_history.cpp ${OUT_DIR}/history.csv
  RESULT_VARIABLE generator_result)
if(NOT generator_result EQUAL 0)
  message(FATAL_ERROR "history_generator failed (${generator_result})")
endif()
foreach(pair "shipped_history.cpp;${COMMITTED_SOURCE}" "history.csv;${COMMITTED_CSV}")
  list(GET pair 0 produced)
  list(GET pair 1 committed)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT_DIR}/${produced} ${committed}
    RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${OUT_DIR}/${produced} differs from the committed ${committed}")
  endif()
endforeach()
