# The browser build, compiled with emscripten: the same core, scenes and runner as the desktop
# program, a front end of its own (src/web/) that paints on the page's canvas, and the core's
# tests compiled to WebAssembly and run under Node.js. The SQLite save file is the desktop's;
# the browser keeps its save in the page's storage instead.

# nlohmann/json is header-only: the system's copy serves as it is, without the rest of the
# system's headers, which must not mix with emscripten's own C library.
set(TURF_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${TURF_WEB_INCLUDE})
if(NOT EXISTS ${TURF_WEB_INCLUDE}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${TURF_WEB_INCLUDE}/nlohmann SYMBOLIC)
endif()

# Coroutines come from <experimental/coroutine> here (see platform/Coroutine.h), which this
# clang marks as deprecated on every co_await.
list(APPEND TURF_WARNINGS -Wno-deprecated-experimental-coroutine)

file(GLOB TURF_CORE_SOURCES CONFIGURE_DEPENDS
     src/platform/*.cpp src/state/*.cpp src/flow/*.cpp src/territories/*.cpp src/battle/*.cpp
     src/scenes/*.cpp)
list(FILTER TURF_CORE_SOURCES EXCLUDE REGEX "/Sqlite[^/]*\\.cpp$")
add_library(turf_core STATIC ${TURF_CORE_SOURCES})
target_include_directories(turf_core PUBLIC src)
target_compile_options(turf_core PRIVATE ${TURF_WARNINGS})

# The runner, which the page's automation answers with; the monkey stays a desktop tool.
add_library(turf_script STATIC src/tools/script/ScriptRunner.cpp)
target_include_directories(turf_script PUBLIC src)
target_include_directories(turf_script SYSTEM PUBLIC ${TURF_WEB_INCLUDE})
target_compile_options(turf_script PRIVATE ${TURF_WARNINGS})
target_link_libraries(turf_script PUBLIC turf_core)

if(EXISTS ${CMAKE_SOURCE_DIR}/src/web/CMakeLists.txt)
  add_subdirectory(src/web)
endif()

if(TURF_BUILD_TESTS)
  # GoogleTest from Debian's sources, built with the same compiler; the browser has no threads.
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

  # The core's tests that need neither a child process nor the SQLite save file.
  set(TURF_WASM_TESTS state flow engine battle_click battle_playthrough battle_preparation
      battle_tuning territories_screens territories_script runner)
  set(TURF_WASM_TEST_SOURCES)
  foreach(name ${TURF_WASM_TESTS})
    list(APPEND TURF_WASM_TEST_SOURCES ${CMAKE_SOURCE_DIR}/tests/${name}_test.cpp)
  endforeach()
  file(GLOB TURF_WEB_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/web/*_test.cpp)
  add_executable(turf_wasm_tests ${TURF_WASM_TEST_SOURCES} ${TURF_WEB_TEST_SOURCES})
  target_compile_options(turf_wasm_tests PRIVATE ${TURF_WARNINGS} -Wno-conversion)
  target_include_directories(turf_wasm_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(turf_wasm_tests PRIVATE turf_script gtest gtest_main)
  if(TARGET turf_web)
    target_link_libraries(turf_wasm_tests PRIVATE turf_web)
  endif()
  target_compile_definitions(turf_wasm_tests PRIVATE
      TURF_SCRIPTS_DIR="${CMAKE_SOURCE_DIR}/tests/scripts" TURF_SCRIPT_BIN="")
  # One file that Node.js runs as it is, reading the test scripts from the real disk.
  target_link_options(turf_wasm_tests PRIVATE -sSINGLE_FILE=1 -sNODERAWFS=1 -sENVIRONMENT=node
                      -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
endif()
