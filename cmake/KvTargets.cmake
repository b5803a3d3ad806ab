# Target helpers shared by every folder.
#
#   kv_add_library(name [SEPARATE] SOURCES ... [LINKS ...])
#                                                     static library, position independent, compiled in
#                                                     batches unless SEPARATE (file-local names clash)
#   kv_add_module(name SOURCES ... [LINKS ...])       deliverable: <name>.so in build/bin, no "lib" prefix,
#                                                     exporting only KV_EXPORT symbols
#   kv_add_objects(name INTO target SOURCES ...)      object library the shared library <target> takes,
#                                                     with its visibility: sources with options of their own
#   kv_add_test(name SOURCES ... [LINKS ...] [LABELS ...] [TIMEOUT seconds] [SEPARATE])
#                                                     GoogleTest program in build/tests, run by CTest
#                                                     (its cases twice, shuffled); with
#                                                     TIMEOUT a program that hangs fails instead of blocking;
#                                                     its sources are compiled in batches of eight (one
#                                                     parse of the test framework per batch) unless
#                                                     SEPARATE: their file-local names clash
#   kv_tool_resources(target folder)                  the tool's resource library lang/english/ copied to
#                                                     build/bin/lang/english/<folder>, as the installation
#                                                     lays it out, by <target>Resources, which <target>
#                                                     depends on

function(kv_add_library name)
  cmake_parse_arguments(ARG "SEPARATE" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_LINKS)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  endif()
  if(NOT ARG_SEPARATE)
    kv_unity_sources(${name})
  endif()
endfunction()

# Every file of the library is an input and an output of the copy, and the list is read again at
# build time: an edited or added picture reaches the build, and a copy deleted from it comes back.
function(kv_tool_resources target folder)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/lang/english)
  set(destination ${KV_BIN_DIR}/lang/english/${folder})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*)
  if(NOT files)
    message(FATAL_ERROR "kv_tool_resources(${target}): no resource library in ${source}")
  endif()
  list(TRANSFORM files PREPEND ${source}/ OUTPUT_VARIABLE inputs)
  list(TRANSFORM files PREPEND ${destination}/ OUTPUT_VARIABLE outputs)
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${source} ${destination}
    DEPENDS ${inputs}
    COMMENT "Copying the resource library ${folder}"
    VERBATIM)
  add_custom_target(${target}Resources DEPENDS ${outputs})
  add_dependencies(${target} ${target}Resources)
endfunction()

function(kv_add_objects name)
  cmake_parse_arguments(ARG "" "INTO" "SOURCES" ${ARGN})
  add_library(${name} OBJECT ${ARG_SOURCES})
  get_target_property(visibility ${ARG_INTO} CXX_VISIBILITY_PRESET)
  get_target_property(inlines ${ARG_INTO} VISIBILITY_INLINES_HIDDEN)
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET ${visibility}
                                           VISIBILITY_INLINES_HIDDEN ${inlines})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_sources(${ARG_INTO} PRIVATE $<TARGET_OBJECTS:${name}>)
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

# The test framework's headers cost more to compile than most test files: batching the files of
# a test program parses them once per batch. -DKV_UNITY_TESTS=OFF compiles the files one by one.
option(KV_UNITY_TESTS "Compile each test program's sources in batches" ON)

# Light optimisation, for the targets a folder defines after kv_light_optimisation() or for the
# targets it names: code that is dialogs, pages, reports and calls into the host and the engines
# compiles with -Og, the optimisations that cost little to compile (the platform's drawing calls,
# the thickness engine, MIL and the body differences stay optimised as usual). It builds a fifth
# faster than -O1 at no cost the tests and benchmarks notice. A sanitized build keeps its own level.
set(KV_LIGHT_OPTIMISATION $<$<NOT:$<CONFIG:Debug>>:-Og>)
# The host stand-in takes -O1 for its own targets: a part's regeneration runs through its loops,
# and the paint benchmark's regenerations take a quarter longer at -Og.
set(KV_HOST_OPTIMISATION $<$<NOT:$<CONFIG:Debug>>:-O1>)
macro(kv_light_optimisation)
  if(NOT KV_SANITIZE)
    if(${ARGC} EQUAL 0)
      add_compile_options(${KV_LIGHT_OPTIMISATION})
    endif()
    foreach(kv_light_target ${ARGN})
      target_compile_options(${kv_light_target} PRIVATE ${KV_LIGHT_OPTIMISATION})
    endforeach()
  endif()
endmacro()
# The host's level for the targets named, outside the host, whose own loops a user waits on; a
# sanitized build keeps its own level for them.
macro(kv_host_optimisation)
  if(NOT KV_SANITIZE)
    foreach(kv_host_target ${ARGN})
      target_compile_options(${kv_host_target} PRIVATE ${KV_HOST_OPTIMISATION})
    endforeach()
  endif()
endmacro()

# Libraries whose sources share heavy headers (the geometry kernel's) compile in batches as well.
# A source whose file-local names clash with a neighbour's is marked with
# set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON).
option(KV_UNITY_LIBS "Compile the heavy libraries' sources in batches" ON)
function(kv_unity_sources target)
  if(KV_UNITY_LIBS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

# CTest runs each test program as one test, all its cases in one process: starting a process per
# case (loading the host and its geometry kernel each time) cost several times what the cases do.
# -DKV_CTEST_PER_CASE=ON lists every case as a test of its own (ctest -R NAME).
option(KV_CTEST_PER_CASE "Register every test case with CTest instead of every test program" OFF)

function(kv_add_test name)
  cmake_parse_arguments(ARG "SEPARATE" "TIMEOUT" "SOURCES;LINKS;LABELS" ${ARGN})
  # The per-module state goes into the program itself, so that any library object pulled in
  # later in the link finds it.
  add_executable(${name} ${ARG_SOURCES} $<TARGET_OBJECTS:kvplatform_module>)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KV_TEST_DIR})
  if(KV_UNITY_TESTS AND NOT ARG_SEPARATE)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  # The code under test is built optimised in its own libraries; the test files themselves only
  # drive it, and compile about a quarter faster unoptimised than at -O1.
  target_compile_options(${name} PRIVATE -O0)
  # Its sources take the test framework's precompiled headers (cmake/KvPch.cmake).
  set_target_properties(${name} PROPERTIES KV_PCH_KIND test)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} kvtest_main GTest::gtest GTest::gmock)
  set(timeout "")
  if(ARG_TIMEOUT)
    set(timeout TIMEOUT ${ARG_TIMEOUT})
  endif()
  if(KV_CTEST_PER_CASE)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         PROPERTIES LABELS "${ARG_LABELS}" ${timeout}
                         WORKING_DIRECTORY ${KV_TEST_DIR})
  else()
    # All its cases twice in one process, in a shuffled order, so that a case that leans on what
    # an earlier one left behind (a process counter, a registry key, a file, a loaded module)
    # fails.
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 --gtest_repeat=2 --gtest_shuffle
             WORKING_DIRECTORY ${KV_TEST_DIR})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" ${timeout})
  endif()
endfunction()

# Every target the project defines whose type (EXECUTABLE, STATIC_LIBRARY, ...) matches the
# pattern, folder by folder from the top (the checks and settings made once all targets are known
# walk them).
function(kv_all_targets out types)
  set(pending "${PROJECT_SOURCE_DIR}")
  set(targets "")
  while(pending)
    list(POP_FRONT pending dir)
    get_property(children DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${children})
    get_property(dir_targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS dir_targets)
      get_target_property(type ${target} TYPE)
      if(type MATCHES "${types}")
        list(APPEND targets ${target})
      endif()
    endforeach()
  endwhile()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()
