# Included by CTest (from the file quavrel_test_cases in cmake/Quavrel.cmake writes) before it runs
# or lists the tests, whenever a test program was built since its cases were read: asks the program
# for its cases and writes the CTest tests of them into a file that CTest includes.
#
# quavrel_write_test_cases(NAME <name> KIND gtest|qtest PROGRAM <file> LAUNCHER <list>
#                          CASES_APART <list> PROPERTIES <text> CMAKE_COMMAND <cmake> OUTPUT <file>)
#   gtest: a test "<name>.<Suite>" per GoogleTest suite, running the program with
#   --gtest_filter=<Suite>.* (parameterised and typed suites included: "Values/Suite",
#   "Typed/0"), or for a suite of CASES_APART a test "<name>.<Suite>.<Case>" per case
#   (--gtest_filter=<Suite>.<Case>); disabled cases are left out. qtest: a test "<name>.<function>"
#   per QTest function. A program that lists no cases (it crashed, say) gets one test running it
#   whole, which then fails as the program does, and is asked again at the next run (the file
#   <OUTPUT>.unlisted says so). PROPERTIES is the text after PROPERTIES in each
#   test's set_tests_properties.

# A CMake bracket argument holding text.
function(_quavrel_bracket text out)
  set(_eq "==")
  while(text MATCHES "]${_eq}]")
    string(APPEND _eq "=")
  endwhile()
  set(${out} "[${_eq}[${text}]${_eq}]" PARENT_SCOPE)
endfunction()

function(quavrel_write_test_cases)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "NAME;KIND;PROGRAM;LAUNCHER;CASES_APART;PROPERTIES;CMAKE_COMMAND;OUTPUT"
                        "")
  if(ARG_KIND STREQUAL "qtest")
    set(_list_option -functions)
  else()
    set(_list_option --gtest_list_tests)
  endif()
  execute_process(COMMAND "${ARG_CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen "${ARG_PROGRAM}" ${_list_option}
                  OUTPUT_VARIABLE _listed ERROR_VARIABLE _errors RESULT_VARIABLE _result TIMEOUT 300)

  set(_groups "")
  if(_result EQUAL 0)
    string(REPLACE ";" "\\;" _listed "${_listed}")
    string(REPLACE "\n" ";" _lines "${_listed}")
    set(_suite "")
    foreach(_line IN LISTS _lines)
      if(ARG_KIND STREQUAL "qtest")
        if(_line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)\\(\\)$")
          list(APPEND _groups "${CMAKE_MATCH_1}")
        endif()
      elseif(_line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( +#.*)?$")
        # A suite; it joins the list with its first case that runs (not DISABLED_).
        set(_suite "${CMAKE_MATCH_1}")
        set(_listed_suite FALSE)
      elseif(_line MATCHES "^  ([A-Za-z_][A-Za-z0-9_/]*)( +#.*)?$" AND _suite)
        set(_case "${CMAKE_MATCH_1}")
        if(NOT _suite MATCHES "(^|/)DISABLED_" AND NOT _case MATCHES "^DISABLED_")
          list(FIND ARG_CASES_APART "${_suite}" _apart)
          if(_apart GREATER -1)
            list(APPEND _groups "${_suite}.${_case}")
          elseif(NOT _listed_suite)
            list(APPEND _groups "${_suite}")
            set(_listed_suite TRUE)
          endif()
        endif()
      endif()
    endforeach()
  endif()

  _quavrel_bracket("${ARG_PROGRAM}" _program)
  set(_command "")
  foreach(_part IN LISTS ARG_LAUNCHER)
    _quavrel_bracket("${_part}" _quoted)
    string(APPEND _command "${_quoted} ")
  endforeach()
  string(APPEND _command "${_program}")
  set(_text "# The tests of ${ARG_PROGRAM}, written by cmake/test_cases.cmake.\n")
  if(NOT _groups)
    message(WARNING "${ARG_PROGRAM} listed no tests (exit ${_result}): run whole.\n${_errors}")
    file(WRITE "${ARG_OUTPUT}.unlisted" "${_result}\n${_errors}")
    _quavrel_bracket("${ARG_NAME}" _test)
    string(APPEND _text "add_test(${_test} ${_command})\n"
                        "set_tests_properties(${_test} PROPERTIES ${ARG_PROPERTIES})\n")
  else()
    file(REMOVE "${ARG_OUTPUT}.unlisted")
  endif()
  foreach(_group IN LISTS _groups)
    _quavrel_bracket("${ARG_NAME}.${_group}" _test)
    if(ARG_KIND STREQUAL "qtest")
      set(_argument "${_group}")
    elseif(_group MATCHES "\\.")
      set(_argument "--gtest_filter=${_group}")
    else()
      set(_argument "--gtest_filter=${_group}.*")
    endif()
    _quavrel_bracket("${_argument}" _argument)
    string(APPEND _text "add_test(${_test} ${_command} ${_argument})\n"
                        "set_tests_properties(${_test} PROPERTIES ${ARG_PROPERTIES})\n")
  endforeach()
  file(WRITE "${ARG_OUTPUT}.new" "${_text}")
  file(RENAME "${ARG_OUTPUT}.new" "${ARG_OUTPUT}")
endfunction()
