# Target helpers shared by every folder.
#
#   kv_add_library(name SOURCES ... [LINKS ...])      static library, position independent
#   kv_add_module(name SOURCES ... [LINKS ...])       deliverable: <name>.so in build/bin, no "lib" prefix,
#                                                     exporting only KV_EXPORT symbols
#   kv_add_test(name SOURCES ... [LINKS ...] [LABELS ...] [TIMEOUT seconds])
#                                                     GoogleTest program in build/tests, run by CTest; with
#                                                     TIMEOUT a case that hangs fails instead of blocking

function(kv_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_LINKS)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  endif()
endfunction()

function(kv_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES} $<TARGET_OBJECTS:kvplatform_module>)
  set_target_properties(${name} PROPERTIES PREFIX "" BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE kvplatform ${ARG_LINKS})
  # Each module keeps private copies of the static libraries it carries.
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL -Wl,-Bsymbolic -Wl,--no-undefined)
endfunction()

function(kv_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LINKS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KV_TEST_DIR})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} kvtest_main GTest::gtest GTest::gmock)
  set(timeout "")
  if(ARG_TIMEOUT)
    set(timeout TIMEOUT ${ARG_TIMEOUT})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES LABELS "${ARG_LABELS}" ${timeout}
                       WORKING_DIRECTORY ${KV_TEST_DIR})
endfunction()
