# Project helpers: one static library per source folder, one test program per test folder.

# zv_add_library(<target> <dir> [LINKS <libs...>])
# Every .cpp under <dir> (sub-folders included) goes into the library, except main.cpp.
function(zv_add_library target dir)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  if(NOT srcs)
    # A folder whose modules have not been written yet still links.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_LINKS})
    return()
  endif()
  file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${dir}/*.h)
  add_library(${target} STATIC ${srcs} ${hdrs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
endfunction()

# zv_add_tests(<name> <dir> [QT] [LINKS <libs...>])
# Every .cpp in tests/<dir> becomes one GoogleTest program; QT gives it a main that owns a QApplication.
function(zv_add_tests name dir)
  cmake_parse_arguments(ARG "QT" "" "LINKS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  if(ARG_QT)
    target_link_libraries(test_${name} PRIVATE zv_test_qt_main)
  else()
    target_link_libraries(test_${name} PRIVATE GTest::gtest_main)
  endif()
  target_link_libraries(test_${name} PRIVATE zv_test_support GTest::gmock ${ARG_LINKS})
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 300
               LABELS ${name})
endfunction()
