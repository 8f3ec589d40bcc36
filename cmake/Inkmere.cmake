# inkmere_library(NAME DIR DEPS...): one static library from every .cpp in DIR.
function(inkmere_library name dir)
  file(GLOB _srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT _srcs)
    # A folder whose first sources are yet to come still links as a dependency.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# inkmere_tests(NAME DIR DEPS...): one GoogleTest executable from every .cpp in DIR/tests.
function(inkmere_tests name dir)
  if(NOT INKMERE_TESTS)
    return()
  endif()
  file(GLOB _srcs CONFIGURE_DEPENDS "${dir}/tests/*.cpp")
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    INKMERE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    INKMERE_SHARED_DIR="${INKMERE_SHARED_DIR}"
    INKMERE_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/${dir}/tests/data")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 1200)
endfunction()
