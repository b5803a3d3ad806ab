cmake_minimum_required(VERSION 3.25)
# The layer check's own test: its verdicts on a table of edges, and a configuration that fails
# with the bad edges named when a tiny tree holds one.
include(${KV_LAYERS_MODULE})

set(failures "")
# The table's own list of edges still to fix, so that a listed edge is told apart whatever the
# build's list holds.
set(KV_LAYERS_TO_FIX "tools/docsdiff -> tools/featurecompare")
# from | to | expected reason ("" allowed) | the edge of KV_LAYERS_TO_FIX it is, if any
set(cases
  "framework/app/a.cpp|frameworkbase/dnStrtok.h||"
  "frameworkbase/a.cpp|pageframework/report/dnRepWriter.h|pageframework lies above frameworkbase|"
  "framework/docs/a.cpp|bodydiff/BdfInterface.h|bodydiff lies above framework|"
  "adminlink/a.cpp|framework/app/CKvApp.h|framework lies above adminlink|"
  "tools/shapeaudit/a.cpp|tools/wallgauge/b.h|tools/wallgauge is another tool's folder|"
  "tools/wallgauge/a.cpp|pageframework/dialogs/dnReportShell.h||"
  "tools/filterpick/a.cpp|tools/shapeaudit/checklib/DrtCheckLib.h||"
  "tools/shapeaudit/checklib/a.cpp|tools/shapeaudit/b.h|tools/shapeaudit lies above tools/shapeaudit/checklib|"
  "tools/docsdiff/a.cpp|tools/featurecompare/b.h|tools/featurecompare is another tool's folder|tools/docsdiff -> tools/featurecompare"
  "tools/shapediff/a.cpp|tools/featurecompare/b.h|tools/featurecompare is another tool's folder|"
  "tools/shapediff/a.cpp|comparebase/dnBaseNode.h||"
  "comparebase/a.cpp|tools/featurecompare/b.h|tools/featurecompare lies above comparebase|"
  "MIL/a.cpp|host/builder/b.h|host/ is reached only through its interface folder|"
  "MIL/KV/MDL/a.cpp|MIL/KV/b.h|MIL/KV lies above MIL/KV/MDL|"
  "viewerbridge/a.h|host/viewer/pVConnector.h||"
  "addinhub/a.cpp|tools/shapeaudit/b.h||")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 from)
  list(GET fields 1 to)
  list(GET fields 2 expected)
  list(GET fields 3 expected_listed)
  kv_layer_verdict("${from}" "${to}" reason listed)
  if(NOT reason STREQUAL expected OR NOT listed STREQUAL expected_listed)
    list(APPEND failures "${from} -> ${to}: got \"${reason}\" listed \"${listed}\"")
  endif()
endforeach()

# A tiny tree: the scan stops with every bad edge named, as its file writes it, and names no
# good one. file | its include lines | the edge the scan names ("" for none)
set(tree_files
  "frameworkbase/Bad.cpp|#include \"frameworkbase/Ok.h\"\n#include \"tools/shapediff/CDiffSet.h\"\n|frameworkbase/Bad.cpp: #include \"tools/shapediff/CDiffSet.h\" (tools/shapediff lies above frameworkbase)"
  "frameworkbase/Angle.cpp|#include <tools/shapediff/CDiffSet.h>\n|frameworkbase/Angle.cpp: #include <tools/shapediff/CDiffSet.h> (tools/shapediff lies above frameworkbase)"
  "MIL/KV/MDL/Up.cpp|#include \"../b.h\"\n|MIL/KV/MDL/Up.cpp: #include \"../b.h\" (MIL/KV lies above MIL/KV/MDL)"
  "tools/shapediff/Sibling.h|#include \"../featurecompare/b.h\"\n|tools/shapediff/Sibling.h: #include \"../featurecompare/b.h\" (tools/featurecompare is another tool's folder)"
  "MIL/Down.cpp|#include \"KV/b.h\"\n|MIL/Down.cpp: #include \"KV/b.h\" (MIL/KV lies above MIL)"
  "MIL/KV/b.h||"
  "tools/shapediff/Good.cpp|#include \"frameworkbase/Ok.h\"\n#include <vector>\n#include <sys/stat.h>\n#include \"../../frameworkbase/Ok.h\"\n#include <frameworkbase/Ok.h>\n#include \"../../../outside/x.h\"\n|")
string(RANDOM LENGTH 8 tag)
set(tree "${CMAKE_CURRENT_BINARY_DIR}/layers-check-${tag}")
set(expected_edges "")
foreach(entry IN LISTS tree_files)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 path)
  list(GET fields 1 text)
  list(GET fields 2 edge)
  file(WRITE "${tree}/${path}" "${text}")
  if(edge)
    list(APPEND expected_edges "${edge}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -DKV_LAYERS_SCAN=${tree} -P ${KV_LAYERS_MODULE}
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
file(REMOVE_RECURSE "${tree}")
string(REGEX REPLACE "[ \n]+" " " err "${err}")
if(rc EQUAL 0)
  list(APPEND failures "the bad tree configured without an error")
endif()
foreach(edge IN LISTS expected_edges)
  string(FIND "${err}" "${edge}" at)
  if(at LESS 0)
    list(APPEND failures "the bad edge is not named: ${edge}")
  endif()
endforeach()
if(err MATCHES "Good.cpp|MIL/KV/b.h:")
  list(APPEND failures "a good edge is named: ${err}")
endif()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Layer check test:\n  ${text}")
endif()
