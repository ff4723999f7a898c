# The desktop program: SDL2 window, drawing of the scene tree, input, sound and the save file.
pkg_check_modules(TURF_SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf SDL2_image)

# The fonts come from the system (Debian's fonts-dejavu-core); nothing is bundled.
set(TURF_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Where DejaVuSans.ttf lives")

turf_library(turf_app SOURCES app EXCLUDE "_main\\.cpp$"
             LINKS turf_script turf_front PkgConfig::TURF_SDL Threads::Threads)
target_compile_definitions(turf_app PRIVATE TURF_FONT_DIR="${TURF_FONT_DIR}")

add_executable(turf-empire ${CMAKE_SOURCE_DIR}/src/app/turf_empire_main.cpp)
target_compile_options(turf-empire PRIVATE ${TURF_WARNINGS})
target_compile_definitions(turf-empire PRIVATE TURF_VERSION="${PROJECT_VERSION}")
target_link_libraries(turf-empire PRIVATE turf_app)

add_executable(turf-pngcheck ${CMAKE_SOURCE_DIR}/src/app/pngcheck_main.cpp)
target_compile_options(turf-pngcheck PRIVATE ${TURF_WARNINGS})
target_link_libraries(turf-pngcheck PRIVATE PkgConfig::TURF_SDL)

# The icon is painted by the program itself, so the desktop entry shows the game's own art.
set(TURF_ICON_PNG ${CMAKE_BINARY_DIR}/turf-empire.png)
add_custom_command(OUTPUT ${TURF_ICON_PNG}
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
            $<TARGET_FILE:turf-empire> --write-icon ${TURF_ICON_PNG}
    DEPENDS turf-empire
    COMMENT "Painting the game's icon")
add_custom_target(turf-empire-icon ALL DEPENDS ${TURF_ICON_PNG})

include(GNUInstallDirs)
install(TARGETS turf-empire RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/assets/turf-empire.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TURF_ICON_PNG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

if(TURF_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  file(GLOB TURF_APP_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/app/*_test.cpp)
  add_executable(turf_app_tests ${TURF_APP_TEST_SOURCES})
  target_compile_options(turf_app_tests PRIVATE ${TURF_WARNINGS} -Wno-conversion)
  target_compile_definitions(turf_app_tests PRIVATE TURF_FONT_DIR="${TURF_FONT_DIR}")
  target_link_libraries(turf_app_tests PRIVATE turf_app GTest::gtest GTest::gtest_main)
  gtest_discover_tests(turf_app_tests DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  # The whole program, headless: the first-run flow with screenshots that are then checked.
  add_test(NAME app_smoke
           COMMAND bash ${CMAKE_SOURCE_DIR}/.ci/app-smoke.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(app_smoke PROPERTIES TIMEOUT 120)
endif()
