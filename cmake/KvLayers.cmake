# The layer order of the system's folders, checked when the build is configured.
#
# Each entry of KV_LAYERS is one layer, bottom up; a layer may name several folders. Code in a
# folder may include headers from, and its libraries may link, only its own layer and the layers
# below it. A layer written `tools/*` holds one folder per tool: a tool uses its own folder and the
# layers below, never another tool's folder. A file belongs to the longest folder of the order its
# path starts with (MIL/KV/MDL before MIL/KV). docs/architecture.md explains the order.
#
# Included from the top-level CMakeLists.txt after every folder is added, the check reads the
# `#include "…"` and `#include <…>` lines of the folders that hold each library's and module's
# sources (a path with `../` taken from the including file's folder), and each library's and
# module's direct links, and stops the configuration at the first list of edges that point up.
# Test programs and the test-only modules built from tests/ folders are not checked: they drive
# the host's builder and internals on purpose.
#
# Run as a script (cmake -DKV_LAYERS_SCAN=<root> -P KvLayers.cmake) it checks the include lines
# of every folder below <root> and fails the same way: the check's own test does so on a tiny tree.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

set(KV_LAYERS
  "platform"
  "host/api"
  "frameworkbase"
  "adminlink"
  "framework"
  "pageframework"
  "journal"
  "controls"
  "MIL"
  "MIL/KV/MDL"
  "MIL/KV"
  "bodydiff"
  "featurewrappers"
  "comparebase"
  "thickness"
  # The geometry check library lives in Geometry Analysis's folder and is carried by Power Select.
  "tools/shapeaudit/checklib"
  "tools/*"
  "addinhub viewerbridge reportdesk")

# Outside the order: the system reaches the host only through host/api.
set(KV_LAYERS_OUTSIDE "host")

# Edges the order allows beyond it, each for a reason.
set(KV_LAYERS_ALLOWED
  # The viewer bridge is written against the viewer connector library, which host/viewer stands for.
  "viewerbridge -> host/viewer")

# Edges still to remove. Configuring counts them; one the code no longer has fails the
# configuration until its line leaves the list, so that the list stays true.
set(KV_LAYERS_TO_FIX)

# The folder of the order a path belongs to ("" for none), and the index of its layer.
function(kv_layer_of path out_folder out_index)
  set(best "")
  set(best_index -1)
  set(index 0)
  foreach(layer IN LISTS KV_LAYERS)
    string(REPLACE " " ";" folders "${layer}")
    foreach(folder IN LISTS folders)
      if(folder MATCHES "^(.*)/\\*$")
        set(parent "${CMAKE_MATCH_1}")
        if(path MATCHES "^${parent}/([^/]+)/")
          set(folder "${parent}/${CMAKE_MATCH_1}")
        else()
          continue()
        endif()
      endif()
      string(LENGTH "${folder}" length)
      string(LENGTH "${best}" best_length)
      if((path STREQUAL folder OR path MATCHES "^${folder}/") AND length GREATER best_length)
        set(best "${folder}")
        set(best_index ${index})
      endif()
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out_folder} "${best}" PARENT_SCOPE)
  set(${out_index} ${best_index} PARENT_SCOPE)
endfunction()

# The verdict on one edge from the file or folder `from` to the path `to`, both relative to the
# source root: "" when the order allows it, else the reason; `listed` is the edge as
# KV_LAYERS_TO_FIX writes it when it is one still to fix, else "".
function(kv_layer_verdict from to out_reason out_listed)
  set(${out_reason} "" PARENT_SCOPE)
  set(${out_listed} "" PARENT_SCOPE)
  kv_layer_of("${from}" from_folder from_index)
  if(from_index LESS 0)
    return()
  endif()
  foreach(edge IN LISTS KV_LAYERS_ALLOWED)
    string(REGEX MATCH "^(.+) -> (.+)$" _ "${edge}")
    set(allowed_from "${CMAKE_MATCH_1}")
    set(allowed_to "${CMAKE_MATCH_2}")
    if(from_folder STREQUAL allowed_from AND (to STREQUAL allowed_to OR to MATCHES "^${allowed_to}/"))
      return()
    endif()
  endforeach()
  kv_layer_of("${to}" to_folder to_index)
  set(reason "")
  if(to_index LESS 0)
    foreach(outside IN LISTS KV_LAYERS_OUTSIDE)
      if(to MATCHES "^${outside}/")
        set(reason "${outside}/ is reached only through its interface folder")
      endif()
    endforeach()
  elseif(to_index GREATER from_index)
    set(reason "${to_folder} lies above ${from_folder}")
  elseif(to_index EQUAL from_index AND NOT to_folder STREQUAL from_folder)
    list(GET KV_LAYERS ${from_index} layer)
    if(layer MATCHES "/\\*$")
      set(reason "${to_folder} is another tool's folder")
    endif()
  endif()
  if(reason)
    foreach(edge IN LISTS KV_LAYERS_TO_FIX)
      if(edge STREQUAL "${from_folder} -> ${to_folder}")
        set(${out_listed} "${edge}" PARENT_SCOPE)
      endif()
    endforeach()
  endif()
  set(${out_reason} "${reason}" PARENT_SCOPE)
endfunction()

# The path, relative to the source root `root`, that the include `target` of a file in `dir`
# (absolute) names, as the compiler finds it: "" for a header from outside the tree. A quoted
# path is looked up beside the file first, then from the root; `./` and `../` always start
# beside the file. An angle path is the project's when its first folder is one of the root's
# (the root is the project's only include folder), else a system header.
function(kv_layers_resolve root dir delimiter target out)
  set(${out} "" PARENT_SCOPE)
  set(base "${root}")
  if(delimiter STREQUAL "<")
    string(REGEX MATCH "^[^/]+" first "${target}")
    if(NOT IS_DIRECTORY "${root}/${first}")
      return()
    endif()
  elseif(target MATCHES "^[.][.]?/" OR EXISTS "${dir}/${target}")
    set(base "${dir}")
  endif()
  cmake_path(ABSOLUTE_PATH target BASE_DIRECTORY "${base}" NORMALIZE OUTPUT_VARIABLE absolute)
  file(RELATIVE_PATH relative "${root}" "${absolute}")
  if(NOT relative MATCHES "^[.][.](/|$)")
    set(${out} "${relative}" PARENT_SCOPE)
  endif()
endfunction()

# Appends to `out_bad` and `out_listed` (the edges of KV_LAYERS_TO_FIX met) the include edges of
# the sources and headers directly in `dir` (absolute) that point up, one "<file>: #include
# <spelling> (<reason>)" line each, the include written as the file writes it; `root` is the
# source root the include paths are relative to.
function(kv_layers_scan_folder root dir out_bad out_listed)
  set(bad "${${out_bad}}")
  set(listed "${${out_listed}}")
  file(RELATIVE_PATH folder "${root}" "${dir}")
  file(GLOB files "${dir}/*.cpp" "${dir}/*.h" "${dir}/*.hpp" "${dir}/*.inl")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*(\"[^\"]*/[^\"]*\"|<[^>]*/[^>]*>)")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "(\"([^\"]+)\"|<([^>]+)>)" _ "${line}")
      set(spelling "${CMAKE_MATCH_1}")
      set(quoted "${CMAKE_MATCH_2}")
      set(angled "${CMAKE_MATCH_3}")
      if(spelling MATCHES "^<")
        kv_layers_resolve("${root}" "${dir}" "<" "${angled}" target)
      else()
        kv_layers_resolve("${root}" "${dir}" "\"" "${quoted}" target)
      endif()
      if(NOT target MATCHES "^(.+)/[^/]+$")
        continue()
      endif()
      set(target_dir "${CMAKE_MATCH_1}")
      # The platform and the host's interface lie below every folder.
      if(target_dir MATCHES "^(platform|host/api)(/|$)")
        continue()
      endif()
      # One verdict per pair of folders.
      set(key "kv_layers:${folder}>${target_dir}")
      get_property(known GLOBAL PROPERTY "${key}" SET)
      if(known)
        get_property(verdict GLOBAL PROPERTY "${key}")
      else()
        kv_layer_verdict("${folder}/" "${target_dir}/" reason is_listed)
        set(verdict "${reason}|${is_listed}")
        set_property(GLOBAL PROPERTY "${key}" "${verdict}")
      endif()
      if(verdict STREQUAL "|")
        continue()
      endif()
      string(REGEX MATCH "^([^|]*)[|](.*)$" _ "${verdict}")
      if(CMAKE_MATCH_2)
        list(APPEND listed "${CMAKE_MATCH_2}")
      else()
        file(RELATIVE_PATH relative "${root}" "${file}")
        list(APPEND bad "${relative}: #include ${spelling} (${CMAKE_MATCH_1})")
      endif()
    endforeach()
  endforeach()
  set(${out_bad} "${bad}" PARENT_SCOPE)
  set(${out_listed} "${listed}" PARENT_SCOPE)
endfunction()

function(kv_layers_fail bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "Layer check: these edges break the layer order "
                      "(the order is in cmake/KvLayers.cmake and docs/architecture.md):\n  ${text}")
endfunction()

# The count of the edges still to fix; a listed edge the code no longer has fails.
function(kv_layers_report_listed listed)
  set(gone "")
  foreach(edge IN LISTS KV_LAYERS_TO_FIX)
    if(NOT edge IN_LIST listed)
      list(APPEND gone "${edge}")
    endif()
  endforeach()
  if(gone)
    list(JOIN gone "\n  " text)
    message(FATAL_ERROR "Layer check: these edges of KV_LAYERS_TO_FIX are gone from the code; "
                        "remove them from the list in cmake/KvLayers.cmake:\n  ${text}")
  endif()
  list(LENGTH KV_LAYERS_TO_FIX count)
  if(count GREATER 0)
    message(STATUS "Layer check: the order holds, with ${count} edges still to fix (KV_LAYERS_TO_FIX)")
  else()
    message(STATUS "Layer check: the order holds")
  endif()
endfunction()

# Every library and module of the project: their direct links and the include lines of the
# folders that hold their sources.
function(kv_check_layers)
  set(bad "")
  set(listed "")
  set(folders "")
  kv_all_targets(targets "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$")
  foreach(target IN LISTS targets)
    get_target_property(source_dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH from "${PROJECT_SOURCE_DIR}" "${source_dir}")
    get_target_property(sources ${target} SOURCES)
    set(own_sources "")
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" NORMALIZE OUTPUT_VARIABLE path)
      cmake_path(GET path PARENT_PATH parent)
      file(RELATIVE_PATH relative_parent "${PROJECT_SOURCE_DIR}" "${parent}")
      if(NOT relative_parent MATCHES "(^|/)tests(/|$)")
        list(APPEND own_sources "${path}")
        list(APPEND folders "${parent}")
      endif()
    endforeach()
    if(NOT own_sources)
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(NOT TARGET "${link}")
        continue()
      endif()
      get_target_property(imported ${link} IMPORTED)
      if(imported)
        continue()
      endif()
      get_target_property(link_dir ${link} SOURCE_DIR)
      file(RELATIVE_PATH to "${PROJECT_SOURCE_DIR}" "${link_dir}")
      kv_layer_verdict("${from}/" "${to}/" reason is_listed)
      if(reason AND is_listed)
        list(APPEND listed "${is_listed}")
      elseif(reason)
        list(APPEND bad "${target} (${from}) links ${link} (${reason})")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(folder IN LISTS folders)
    kv_layers_scan_folder("${PROJECT_SOURCE_DIR}" "${folder}" bad listed)
  endforeach()
  if(bad)
    kv_layers_fail("${bad}")
  endif()
  kv_layers_report_listed("${listed}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  if(DEFINED KV_LAYERS_SCAN)
    set(bad "")
    set(listed "")
    file(GLOB_RECURSE files LIST_DIRECTORIES false "${KV_LAYERS_SCAN}/*")
    set(folders "")
    foreach(file IN LISTS files)
      cmake_path(GET file PARENT_PATH parent)
      file(RELATIVE_PATH relative_parent "${KV_LAYERS_SCAN}" "${parent}")
      if(NOT relative_parent MATCHES "(^|/)(tests|build)(/|$)")
        list(APPEND folders "${parent}")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES folders)
    foreach(folder IN LISTS folders)
      kv_layers_scan_folder("${KV_LAYERS_SCAN}" "${folder}" bad listed)
    endforeach()
    if(bad)
      kv_layers_fail("${bad}")
    endif()
  endif()
else()
  kv_check_layers()
  add_test(NAME cmake_layers_check_test
           COMMAND ${CMAKE_COMMAND} -DKV_LAYERS_MODULE=${CMAKE_CURRENT_LIST_FILE}
                   -P ${CMAKE_CURRENT_LIST_DIR}/KvLayersTest.cmake)
  set_tests_properties(cmake_layers_check_test PROPERTIES LABELS cmake)
endif()
