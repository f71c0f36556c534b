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

# quavrel_test_cases(<name> <target> [QTEST] [LAUNCHER command...] [ENVIRONMENT var=value...]
#                    [LABELS labels...] [TIMEOUT seconds] [SKIP_RETURN_CODE code]
#                    [RESOURCE_LOCK names...] [CASES_APART suites...])
#   Registers the cases of the test program <target> with CTest, a test per GoogleTest suite
#   ("<name>.<Suite>", run with --gtest_filter=<Suite>.*) or, with QTEST, a test per QTest function
#   ("<name>.<function>"), rather than one test of the whole program: no CTest test runs long, one
#   that hangs costs its own time-out only, and the suites of a program run in parallel. A suite of
#   CASES_APART, whose cases each take long (a million rows, a large workbook: over a minute for the
#   suite in a test run on a busy machine), gets a test per case ("<name>.<Suite>.<Case>"). Each runs
#   in a process of its own, after LAUNCHER if given, with the properties given (TIMEOUT 600 unless
#   given) and the label <name> besides LABELS, so that `ctest -L '^<name>$'` runs the whole program.
#   The cases are read from the built program when CTest runs (cmake/test_cases.cmake), so a new
#   case needs a build only, not a new configuration. The cases of one suite run in order in one
#   process; a suite may not rely on another suite having run before it.
function(quavrel_test_cases name target)
  cmake_parse_arguments(ARG "QTEST" "TIMEOUT;SKIP_RETURN_CODE" "LAUNCHER;ENVIRONMENT;LABELS;RESOURCE_LOCK;CASES_APART"
                        ${ARGN})
  set(_kind gtest)
  if(ARG_QTEST)
    set(_kind qtest)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  set(_labels ${name} ${ARG_LABELS})
  set(_properties "LABELS [==[${_labels}]==] TIMEOUT ${ARG_TIMEOUT}")
  if(ARG_ENVIRONMENT)
    string(APPEND _properties " ENVIRONMENT [==[${ARG_ENVIRONMENT}]==]")
  endif()
  if(ARG_SKIP_RETURN_CODE)
    string(APPEND _properties " SKIP_RETURN_CODE ${ARG_SKIP_RETURN_CODE}")
  endif()
  if(ARG_RESOURCE_LOCK)
    string(APPEND _properties " RESOURCE_LOCK [==[${ARG_RESOURCE_LOCK}]==]")
  endif()
  set(_base ${CMAKE_CURRENT_BINARY_DIR}/${name})
  file(GENERATE OUTPUT ${_base}_cases_include.cmake CONTENT
"# Written by quavrel_test_cases (cmake/Quavrel.cmake): the tests of ${target}, read anew from the
# program whenever it was built again.
set(_program [==[$<TARGET_FILE:${target}>]==])
set(_cases [==[${_base}_cases.cmake]==])
if(EXISTS \"\${_program}\")
  if(NOT EXISTS \"\${_cases}\" OR NOT \"\${_cases}\" IS_NEWER_THAN \"\${_program}\"
     OR NOT \"\${_cases}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\" OR EXISTS \"\${_cases}.unlisted\"
     OR NOT \"\${_cases}\" IS_NEWER_THAN [==[${PROJECT_SOURCE_DIR}/cmake/test_cases.cmake]==])
    include([==[${PROJECT_SOURCE_DIR}/cmake/test_cases.cmake]==])
    quavrel_write_test_cases(NAME [==[${name}]==] KIND ${_kind} PROGRAM \"\${_program}\"
      LAUNCHER [==[${ARG_LAUNCHER}]==] CASES_APART [==[${ARG_CASES_APART}]==] PROPERTIES [===[${_properties}]===]
      CMAKE_COMMAND [==[${CMAKE_COMMAND}]==] OUTPUT \"\${_cases}\")
  endif()
  include(\"\${_cases}\")
else()
  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_base}_cases_include.cmake)
endfunction()

# quavrel_gtest(<name> [DEPS targets...] [LABELS labels...] [TIMEOUT seconds] [CASES_APART suites...])
#   One GoogleTest executable test_<name> from every .cpp in the calling folder, its suites run by
#   CTest (quavrel_test_cases). The shared main creates a QApplication on the offscreen platform.
function(quavrel_gtest name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "DEPS;LABELS;CASES_APART" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(test_${name} ${_src})
  target_link_libraries(test_${name} PRIVATE quavrel_testsupport ${ARG_DEPS})
  quavrel_test_cases(${name} test_${name} LABELS ${ARG_LABELS} TIMEOUT ${ARG_TIMEOUT} CASES_APART ${ARG_CASES_APART}
    ENVIRONMENT QT_QPA_PLATFORM=offscreen QUAVREL_SOURCE_DIR=${PROJECT_SOURCE_DIR})
endfunction()

# quavrel_gtest_wm(<name> SOURCES files... [DEPS targets...])
#   One GoogleTest executable test_<name> from the given files, its suites run by CTest under a real
#   window manager: its main starts an X display of its own (Xvfb, on a free display number) with
#   openbox on it and runs the tests on the "xcb" platform, a display per suite. Reported as
#   skipped, saying why, when Xvfb or openbox cannot start (Debian packages xvfb and openbox). Label
#   window-manager.
function(quavrel_gtest_wm name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(test_${name} ${ARG_SOURCES})
  target_link_libraries(test_${name} PRIVATE quavrel_testsupport_wm ${ARG_DEPS})
  quavrel_test_cases(${name} test_${name} LABELS window-manager SKIP_RETURN_CODE 77
    ENVIRONMENT QUAVREL_SOURCE_DIR=${PROJECT_SOURCE_DIR})
endfunction()

# quavrel_qtest(<name> <source> [DEPS targets...])
#   One QTest executable for a window test, a CTest test per test function.
function(quavrel_qtest name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(qtest_${name} ${source})
  target_link_libraries(qtest_${name} PRIVATE Qt6::Test quavrel_testsupport_nomain ${ARG_DEPS})
  quavrel_test_cases(${name} qtest_${name} QTEST
    ENVIRONMENT QT_QPA_PLATFORM=offscreen QUAVREL_SOURCE_DIR=${PROJECT_SOURCE_DIR})
endfunction()

# quavrel_test_program_jobs(<target>)
#   A test program that runs the features' progress jobs without the program's start-up registers
#   them before its first test.
function(quavrel_test_program_jobs target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/program_jobs_environment.cpp)
  target_link_libraries(${target} PRIVATE q_shell)
endfunction()
