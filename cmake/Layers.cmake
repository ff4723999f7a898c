# The game's layers, each its own library, for the desktop and the browser builds alike:
#
#   turf_platform   src/platform                          the engine layer
#   turf_game       src/state, src/flow, src/territories, src/battle   the game's rules
#   turf_scenes     src/scenes                            every object, layout and binding
#   turf_sound      src/sound       the music and effects made by code, and their mixing
#   turf_render     src/render      fitting the frame to a screen, where each part of an element
#                                   goes, what changed between two frames
#   turf_art        src/art         the pictures painted by code (above the scenes: it paints theirs)
#   turf_feedback   src/feedback    what answers the player over a frame: flashes, banners, sounds
#                                   and vibration read from the frame's outcomes; the one
#                                   frame step both front ends call (above turf_access: it
#                                   lets the announcer hear the frame)
#   turf_access     src/access      the frame told to assistive technology, the keyboard's focus
#   turf_front      (all four and the sound) what every front end shares, without SDL or a page
#
# A library reaches headers as "folder/File.h" through a folder of its own that links only its
# own source folders; it sees the layers below through the libraries it links, and nothing links
# upwards. So a platform file that includes a game header, or a game file a scene header, fails
# to build.

# turf_library(target SOURCES dir... [INCLUDES dir...] [EXCLUDE regex] [LINKS lib...])
# SOURCES are folders of src/ whose .cpp files make the library; INCLUDES the folders of src/ its
# headers are reached under (by default the SOURCES).
function(turf_library target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "EXCLUDE" "SOURCES;INCLUDES;LINKS")
  set(sources)
  foreach(dir ${ARG_SOURCES})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT ARG_INCLUDES)
    set(ARG_INCLUDES ${ARG_SOURCES})
  endif()
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${root})
  foreach(dir ${ARG_INCLUDES})
    if(NOT IS_SYMLINK ${root}/${dir})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${dir} ${root}/${dir} SYMBOLIC)
    endif()
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${root})
  target_compile_options(${target} PRIVATE ${TURF_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
endfunction()

if(EMSCRIPTEN)
  # The browser keeps its save in the page's storage: no SQLite file, no threads.
  turf_library(turf_platform SOURCES platform EXCLUDE "/Sqlite[^/]*\\.cpp$")
else()
  turf_library(turf_platform SOURCES platform LINKS PkgConfig::SQLITE3 Threads::Threads)
endif()
turf_library(turf_game SOURCES state flow territories battle LINKS turf_platform)
turf_library(turf_scenes SOURCES scenes LINKS turf_game)
turf_library(turf_sound SOURCES sound)
turf_library(turf_render SOURCES render LINKS turf_platform)
turf_library(turf_art SOURCES art LINKS turf_scenes)
turf_library(turf_feedback SOURCES feedback LINKS turf_scenes turf_sound turf_render turf_access)
turf_library(turf_access SOURCES access LINKS turf_scenes)
add_library(turf_front INTERFACE)
target_link_libraries(turf_front INTERFACE turf_art turf_render turf_feedback turf_access turf_sound)

# Everything below the programs, for whatever runs the game.
add_library(turf_core INTERFACE)
target_link_libraries(turf_core INTERFACE turf_scenes)
