# The browser build, compiled with emscripten: the same layers, scenes, paintings, music and
# runner as the desktop program, a front end of its own (src/web/) that paints on the page's
# canvas, and the core's tests compiled to WebAssembly and run under Node.js.

add_subdirectory(src/web)

if(TURF_BUILD_TESTS)
  # GoogleTest from Debian's sources, built with the same compiler; the browser has no threads.
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

  # The core's tests that need neither a child process nor the SQLite save file, and the
  # browser front end's own.
  set(TURF_WASM_TESTS state flow engine battle_click battle_playthrough battle_preparation
      battle_tuning territories_screens territories_script runner save_actions component_lookup)
  # The runner's tests that start it as a child are filtered out when run, but compile and
  # link with the child-process harness.
  set(TURF_WASM_TEST_SOURCES ${CMAKE_SOURCE_DIR}/tests/support/ChildProcess.cpp)
  foreach(name ${TURF_WASM_TESTS})
    list(APPEND TURF_WASM_TEST_SOURCES ${CMAKE_SOURCE_DIR}/tests/${name}_test.cpp)
  endforeach()
  file(GLOB TURF_WEB_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/web/*_test.cpp
       ${CMAKE_SOURCE_DIR}/tests/render/*_test.cpp ${CMAKE_SOURCE_DIR}/tests/art/*_test.cpp ${CMAKE_SOURCE_DIR}/tests/feedback/*_test.cpp ${CMAKE_SOURCE_DIR}/tests/access/*_test.cpp ${CMAKE_SOURCE_DIR}/tests/sound/*_test.cpp)
  add_executable(turf_wasm_tests ${TURF_WASM_TEST_SOURCES} ${TURF_WEB_TEST_SOURCES})
  target_compile_options(turf_wasm_tests PRIVATE ${TURF_WARNINGS} -Wno-conversion)
  target_include_directories(turf_wasm_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(turf_wasm_tests PRIVATE turf_web gtest gtest_main)
  target_compile_definitions(turf_wasm_tests PRIVATE
      TURF_SCRIPTS_DIR="${CMAKE_SOURCE_DIR}/tests/scripts" TURF_SCRIPT_BIN="")
  # One file that Node.js runs as it is, reading the test scripts from the real disk.
  target_link_options(turf_wasm_tests PRIVATE -sSINGLE_FILE=1 -sNODERAWFS=1 -sENVIRONMENT=node
                      -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
endif()
