# Precompiled headers: the standard library's headers, the test framework's for the test programs,
# and the geometry kernel's for the host stand-in, parsed once per set of compile options instead
# of once per source file or batch.
#
# GCC takes a precompiled header only when it is used with the options and macros it was built
# with (-O0 or not, -fPIC or -fPIE, -fsanitize, ...), and ignores it otherwise: a header per target
# would cost its own compile in every target. So kv_precompile_headers(), called once every target
# is known, sorts the targets by the options their sources compile with, builds one header for each
# such set of three compiles or more in a small target of its own (kv_pch_<kind>[_<n>]) and lets
# every target of the set reuse it. A target's own include lines stay as they are: the headers
# below are included first.
#
# -DKV_PCH=OFF compiles without them (GCC only; another compiler builds as before).

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  option(KV_PCH "Compile with precompiled headers" ON)
else()
  set(KV_PCH OFF)
endif()

# The standard headers most sources include.
set(KV_PCH_STD
  <algorithm> <array> <atomic> <cerrno> <chrono> <climits> <cmath> <cstddef> <cstdint> <cstdio>
  <cstdlib> <cstring> <cwchar> <cwctype> <deque> <exception> <filesystem> <fstream> <functional>
  <initializer_list> <iterator> <limits> <map> <memory> <mutex> <new> <numbers> <optional> <set>
  <sstream> <stdexcept> <string> <string_view> <thread> <type_traits> <unordered_map> <utility>
  <vector>)

# The test programs: the test framework's headers as well.
set(KV_PCH_TEST ${KV_PCH_STD} <gtest/gtest.h>)

# The host stand-in: the geometry kernel's headers that more than one of its files include.
set(KV_PCH_HOST ${KV_PCH_STD}
  <Bnd_Box.hxx> <BRepAdaptor_Curve.hxx> <BRepAdaptor_Surface.hxx> <BRepAlgoAPI_Common.hxx>
  <BRepAlgoAPI_Cut.hxx> <BRepAlgoAPI_Fuse.hxx> <BRepAlgoAPI_Splitter.hxx> <BRepBndLib.hxx>
  <BRepBuilderAPI_Copy.hxx> <BRepBuilderAPI_MakeEdge.hxx> <BRepBuilderAPI_MakeFace.hxx>
  <BRepBuilderAPI_MakePolygon.hxx> <BRepBuilderAPI_MakeSolid.hxx> <BRepBuilderAPI_MakeVertex.hxx>
  <BRepBuilderAPI_MakeWire.hxx> <BRepBuilderAPI_NurbsConvert.hxx> <BRepBuilderAPI_Sewing.hxx>
  <BRepBuilderAPI_Transform.hxx> <BRepCheck_Analyzer.hxx> <BRepClass_FaceClassifier.hxx>
  <BRepExtrema_DistShapeShape.hxx> <BRepFilletAPI_MakeFillet.hxx> <BRepGProp.hxx>
  <BRepGProp_Face.hxx> <BRepLib.hxx> <BRepOffsetAPI_MakeOffset.hxx>
  <BRepOffsetAPI_ThruSections.hxx> <BRepPrimAPI_MakeBox.hxx> <BRepPrimAPI_MakeCone.hxx>
  <BRepPrimAPI_MakeCylinder.hxx> <BRepPrimAPI_MakeHalfSpace.hxx> <BRepPrimAPI_MakePrism.hxx>
  <BRepPrimAPI_MakeRevol.hxx> <BRepPrimAPI_MakeSphere.hxx> <BRepTools.hxx>
  <BRepTools_WireExplorer.hxx> <BRep_Builder.hxx> <BRep_Tool.hxx> <ElCLib.hxx>
  <GCPnts_AbscissaPoint.hxx> <GProp_GProps.hxx> <Geom2d_Curve.hxx> <GeomAPI_Interpolate.hxx>
  <GeomAPI_ProjectPointOnSurf.hxx> <GeomConvert.hxx> <GeomLProp_SLProps.hxx>
  <Geom_BSplineCurve.hxx> <Geom_BSplineSurface.hxx> <Geom_BezierSurface.hxx> <Geom_Circle.hxx>
  <Geom_ConicalSurface.hxx> <Geom_Curve.hxx> <Geom_CylindricalSurface.hxx> <Geom_Ellipse.hxx>
  <Geom_Line.hxx> <Geom_OffsetCurve.hxx> <Geom_OffsetSurface.hxx> <Geom_Parabola.hxx>
  <Geom_Plane.hxx> <Geom_RectangularTrimmedSurface.hxx> <Geom_SphericalSurface.hxx>
  <Geom_Surface.hxx> <Geom_SurfaceOfLinearExtrusion.hxx> <Geom_SurfaceOfRevolution.hxx>
  <Geom_ToroidalSurface.hxx> <Geom_TrimmedCurve.hxx> <IFSelect_ReturnStatus.hxx>
  <Interface_Static.hxx> <Message.hxx> <Precision.hxx> <ShapeFix_Face.hxx>
  <ShapeUpgrade_UnifySameDomain.hxx> <Standard_Failure.hxx> <TColStd_Array1OfInteger.hxx>
  <TColStd_Array1OfReal.hxx> <TColgp_Array1OfPnt.hxx> <TColgp_HArray1OfPnt.hxx> <TopExp.hxx>
  <TopExp_Explorer.hxx> <TopTools_DataMapOfShapeListOfShape.hxx>
  <TopTools_IndexedDataMapOfShapeListOfShape.hxx> <TopTools_IndexedMapOfShape.hxx>
  <TopTools_ListOfShape.hxx> <TopoDS.hxx> <TopoDS_Compound.hxx> <TopoDS_Edge.hxx>
  <TopoDS_Face.hxx> <TopoDS_Shape.hxx> <TopoDS_Shell.hxx> <TopoDS_Vertex.hxx> <TopoDS_Wire.hxx>
  <gp_Ax1.hxx> <gp_Ax2.hxx> <gp_Ax3.hxx> <gp_Circ.hxx> <gp_Elips.hxx> <gp_Parab.hxx> <gp_Pln.hxx>
  <gp_Pnt.hxx> <gp_Trsf.hxx> <gp_Vec.hxx>)

function(kv_precompile_headers)
  if(NOT KV_PCH)
    return()
  endif()
  kv_all_targets(targets "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
  set(keys "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    # Only targets with C++ sources of their own.
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    if(NOT sources)
      continue()
    endif()
    # Which headers: the test programs (kv_add_test) take the test framework's, the host its
    # geometry kernel's, every other target the standard ones.
    get_target_property(kind ${target} KV_PCH_KIND)
    if(target STREQUAL "kvhost")
      set(kind host)
    elseif(NOT kind)
      set(kind std)
    endif()
    # The options the header must be built with: the target's own, the last optimisation level
    # standing for all of them, its visibility and whether it is a program (-fPIE) or a library.
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(NOT options)
      set(options "")
    endif()
    set(level "")
    foreach(option IN LISTS options)
      if(option MATCHES "-O[0-3sg]")
        set(level "${option}")
      endif()
    endforeach()
    list(FILTER options EXCLUDE REGEX "-O[0-3sg]")
    list(APPEND options ${level})
    if(type STREQUAL "EXECUTABLE")
      set(owner_type EXECUTABLE)
    else()
      set(owner_type STATIC_LIBRARY)
    endif()
    get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
    get_target_property(inlines ${target} VISIBILITY_INLINES_HIDDEN)
    list(JOIN options " " joined)
    set(key "${kind}|${owner_type}|${visibility}|${inlines}|${joined}")
    list(FIND keys "${key}" index)
    if(index EQUAL -1)
      list(LENGTH keys index)
      list(APPEND keys "${key}")
      set(kind_${index} ${kind})
      set(owner_type_${index} ${owner_type})
      set(visibility_${index} "${visibility}")
      set(inlines_${index} "${inlines}")
      set(options_${index} "${options}")
      set(units_${index} 0)
      set(targets_${index} "")
    endif()
    # The compiles the target runs: one per batch of a batched target, one per source otherwise.
    list(LENGTH sources count)
    get_target_property(unity ${target} UNITY_BUILD)
    get_target_property(batch ${target} UNITY_BUILD_BATCH_SIZE)
    if(unity AND batch GREATER 0)
      math(EXPR count "(${count} + ${batch} - 1) / ${batch}")
    elseif(unity)
      set(count 1)
    endif()
    math(EXPR units_${index} "${units_${index}} + ${count}")
    list(APPEND targets_${index} ${target})
  endforeach()
  # Making a header costs about as much as parsing its headers in two compiles (the standard ones:
  # 5 s against 2.7 s), and taking it is not free either: a set of fewer than three compiles does
  # better without one.
  list(LENGTH keys count)
  if(count EQUAL 0)
    return()
  endif()
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    if(units_${index} LESS 3)
      continue()
    endif()
    list(GET targets_${index} 0 example)
    kv_pch_owner(${kind_${index}} ${index} ${owner_type_${index}} "${visibility_${index}}"
                 "${inlines_${index}}" "${options_${index}}" ${example})
    foreach(target IN LISTS targets_${index})
      target_precompile_headers(${target} REUSE_FROM ${kv_pch_owner_${index}})
    endforeach()
  endforeach()
endfunction()

# The target that builds one set's header: an empty source compiled with the set's options, and
# the test framework's usage requirements or the host's include folders and macros. It links
# nothing of the project's, so that the set's targets wait for no one else.
function(kv_pch_owner kind index type visibility inlines options example)
  set(name kv_pch_${kind})
  if(TARGET ${name})
    set(name kv_pch_${kind}_${index})
  endif()
  set(source ${CMAKE_BINARY_DIR}/kv_pch/${name}.cpp)
  if(type STREQUAL "EXECUTABLE")
    file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
    add_executable(${name} EXCLUDE_FROM_ALL ${source})
  else()
    file(CONFIGURE OUTPUT ${source} CONTENT "// precompiled headers only\n")
    add_library(${name} STATIC EXCLUDE_FROM_ALL ${source})
  endif()
  set_target_properties(${name} PROPERTIES COMPILE_OPTIONS "${options}")
  if(visibility)
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET ${visibility})
  endif()
  set_target_properties(${name} PROPERTIES VISIBILITY_INLINES_HIDDEN "${inlines}")
  if(kind STREQUAL "test")
    target_link_libraries(${name} PRIVATE GTest::gtest)
    target_precompile_headers(${name} PRIVATE ${KV_PCH_TEST})
  elseif(kind STREQUAL "host")
    # The host's include folders and macros, the geometry kernel's among them (its imported
    # targets are known only in the host's folder).
    target_include_directories(${name} SYSTEM PRIVATE
                               $<TARGET_PROPERTY:${example},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${name} PRIVATE $<TARGET_PROPERTY:${example},COMPILE_DEFINITIONS>)
    target_precompile_headers(${name} PRIVATE ${KV_PCH_HOST})
  else()
    target_precompile_headers(${name} PRIVATE ${KV_PCH_STD})
  endif()
  set(kv_pch_owner_${index} ${name} PARENT_SCOPE)
endfunction()

# ccache caches a compile that uses a precompiled header only when told that the header's macros
# and time stamps may go unhashed (it hashes the precompiled file itself), and that a header made
# just before the compile is fine.
if(KV_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
