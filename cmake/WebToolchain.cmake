# What the browser build needs before the libraries are defined.

# Coroutines come from <experimental/coroutine> here (see platform/Coroutine.h), which this
# clang marks as deprecated on every co_await.
list(APPEND TURF_WARNINGS -Wno-deprecated-experimental-coroutine)

# nlohmann/json is header-only: the system's copy serves as it is, without the rest of the
# system's headers, which must not mix with emscripten's own C library.
set(TURF_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${TURF_WEB_INCLUDE})
if(NOT EXISTS ${TURF_WEB_INCLUDE}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${TURF_WEB_INCLUDE}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${TURF_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

# The player's module is built for size (scripts/build-web.sh) and optimised as one program at
# link time: its download is most of a first visit, and this takes about 8 KB (gzip) off it.
if(CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
  add_compile_options(-flto)
  add_link_options(-flto)
  # The link's own optimiser (wasm-opt) at -Oz, its passes repeated until they gain nothing
  # more: about 1 KB (gzip) under -Os, for battle frames that measured the same. The compile
  # stays at -Os: -Oz there takes only another 0.1 KB and inlines less in the frame's own code.
  add_link_options(-Oz -sBINARYEN_EXTRA_PASSES=--converge)
endif()

# No run-time type information in the browser's modules: GameObject::Get finds a component's
# class without it (platform/ComponentClass.h), and it would cost the player's module a type
# name and a type record for every polymorphic class and every function object. The desktop
# build keeps it, as GoogleTest's messages there use it; the lookup is the same code in both.
add_compile_options(-fno-rtti)
