# vandrel_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One Qt Test executable per test file, registered with CTest.  Tests never
# touch the user's own settings, need a display or see the user's own game
# data in their home folder.
function(vandrel_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS} vandrel_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    VANDREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VANDREL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  vandrel_isolate_test(${name})
endfunction()

# A home of its own for a test, there before it starts as a user's is: tests
# run side by side, in any order, none sees what another left, and none the
# user's own settings, vault or game data.
function(vandrel_isolate_test name)
  set(home ${PROJECT_BINARY_DIR}/test-home/${name})
  file(MAKE_DIRECTORY ${home})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${home}/.config;HOME=${home};XDG_DATA_HOME=${home}/data;WINEPREFIX=${home}/wine"
    TIMEOUT 300)
endfunction()
