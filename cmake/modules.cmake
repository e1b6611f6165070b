# One static library per module, with its tests in one executable beside it.
set(GARAGE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)

function(garage_warnings target)
  target_compile_options(${target} PRIVATE ${GARAGE_WARNINGS})
  if(GARAGE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# garage_module(NAME SOURCES a.cpp ... DEPS lib ...)
function(garage_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  garage_warnings(${name})
endfunction()

# garage_test(NAME SOURCES a_test.cpp ... DEPS lib ...): one gtest executable run by ctest.
function(garage_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} engine_testing GTest::gtest GTest::gmock)
  garage_warnings(${name})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "GARAGE_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content;GARAGE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
