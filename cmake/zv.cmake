# Project helpers: one static library per source folder, one test program per test folder.

option(ZV_PCH "Precompile the standard and Qt headers that most files include" ON)

# zv_precompile(<target> <kind>): the headers most of the target's files include, compiled once for it.
# <kind> is std (no Qt), core (Qt Core) or widgets (Qt Widgets); further headers may follow. A header
# a file does not need costs it nothing once precompiled, so each set is wide.
function(zv_precompile target kind)
  if(NOT ZV_PCH)
    return()
  endif()
  set(hdrs ${ARGN} <algorithm> <array> <atomic> <cmath> <cstdint> <cstring> <functional> <memory> <mutex>
           <string> <thread> <vector>)
  if(kind STREQUAL "core" OR kind STREQUAL "widgets")
    list(APPEND hdrs <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QObject> <QPointer>
                     <QString> <QStringList> <QTimer> <QUrl>)
  endif()
  if(kind STREQUAL "widgets")
    list(APPEND hdrs <QApplication> <QCheckBox> <QComboBox> <QHBoxLayout> <QKeyEvent> <QLabel>
                     <QLineEdit> <QMouseEvent> <QPainter> <QProgressBar> <QPushButton> <QSlider>
                     <QTableWidget> <QVBoxLayout> <QWidget>)
  endif()
  target_precompile_headers(${target} PRIVATE ${hdrs})
endfunction()

# The header set a target's links call for: widgets for the player core and everything over it.
function(zv_pch_kind out)
  set(kind std)
  foreach(lib ${ARGN})
    if(lib MATCHES "^(Qt6::(Widgets|WebEngineWidgets|MultimediaWidgets)|zv_(playback|lyrics|library|editor|media|shell))$")
      set(kind widgets)
      break()
    elseif(lib MATCHES "^Qt6::")
      set(kind core)
    endif()
  endforeach()
  set(${out} ${kind} PARENT_SCOPE)
endfunction()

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
  zv_pch_kind(kind ${ARG_LINKS})
  zv_precompile(${target} ${kind})
endfunction()

# zv_add_tests(<name> <dir> [QT] [LINKS <libs...>])
# Every .cpp under tests/<dir>, its area folders too, goes into one GoogleTest program; QT gives it a main
# that owns a QApplication.
function(zv_add_tests name dir)
  cmake_parse_arguments(ARG "QT" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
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
  if(ARG_QT)
    zv_pch_kind(kind Qt6::Widgets ${ARG_LINKS})
  else()
    zv_pch_kind(kind ${ARG_LINKS})
  endif()
  zv_precompile(test_${name} ${kind} <gtest/gtest.h>)
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 300
               LABELS ${name})
endfunction()
