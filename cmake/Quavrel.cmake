# Helpers shared by every subsystem folder.
#
# quavrel_subsystem(<name> [NO_WIDGETS] [SOURCES files...] [EXCLUDE files...] [DEPS targets...])
#   Builds the static library q_<name> from every .cpp/.h in the calling folder (or from SOURCES,
#   less EXCLUDE). The library's include root is src/, so headers are included as "<name>/file.h".
#   It links QtCore, QtGui and, unless NO_WIDGETS, QtWidgets.
function(quavrel_subsystem name)
  cmake_parse_arguments(ARG "NO_WIDGETS" "" "DEPS;SOURCES;EXCLUDE" ${ARGN})
  if(ARG_SOURCES)
    set(_src ${ARG_SOURCES})
  else()
    file(GLOB _src CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  endif()
  foreach(_x IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM _src ${CMAKE_CURRENT_SOURCE_DIR}/${_x})
  endforeach()
  if(NOT _src)
    # A folder whose first files have not landed yet still gives a library.
    set(_empty ${CMAKE_CURRENT_BINARY_DIR}/q_${name}_empty.cpp)
    file(WRITE ${_empty} "")
    set(_src ${_empty})
  endif()
  add_library(q_${name} STATIC ${_src})
  target_include_directories(q_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(q_${name} PUBLIC Qt6::Core Qt6::Gui ${ARG_DEPS})
  if(NOT ARG_NO_WIDGETS)
    target_link_libraries(q_${name} PUBLIC Qt6::Widgets)
  endif()
endfunction()

# quavrel_gtest(<name> [DEPS targets...])
#   One GoogleTest executable test_<name> from every .cpp in the calling folder, run by CTest.
#   The shared main creates a QApplication on the offscreen platform.
function(quavrel_gtest name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(test_${name} ${_src})
  target_link_libraries(test_${name} PRIVATE quavrel_testsupport ${ARG_DEPS})
  add_test(NAME ${name} COMMAND test_${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUAVREL_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT 600)
endfunction()

# quavrel_gtest_wm(<name> SOURCES files... [DEPS targets...])
#   One GoogleTest executable test_<name> from the given files, run by CTest under a real window
#   manager: its main starts an X display of its own (Xvfb, on a free display number) with openbox
#   on it and runs the tests on the "xcb" platform. Reported as skipped, saying why, when Xvfb or
#   openbox cannot start (Debian packages xvfb and openbox). Label window-manager.
function(quavrel_gtest_wm name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(test_${name} ${ARG_SOURCES})
  target_link_libraries(test_${name} PRIVATE quavrel_testsupport_wm ${ARG_DEPS})
  add_test(NAME ${name} COMMAND test_${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QUAVREL_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    LABELS window-manager
    SKIP_RETURN_CODE 77
    TIMEOUT 600)
endfunction()

# quavrel_qtest(<name> <source> [DEPS targets...])
#   One QTest executable for a window test.
function(quavrel_qtest name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(qtest_${name} ${source})
  target_link_libraries(qtest_${name} PRIVATE Qt6::Test quavrel_testsupport_nomain ${ARG_DEPS})
  add_test(NAME ${name} COMMAND qtest_${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUAVREL_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT 600)
endfunction()

# quavrel_test_program_jobs(<target>)
#   A test program that runs the features' progress jobs without the program's start-up registers
#   them before its first test.
function(quavrel_test_program_jobs target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/program_jobs_environment.cpp)
  target_link_libraries(${target} PRIVATE q_shell)
endfunction()
