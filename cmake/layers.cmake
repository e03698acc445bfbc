# The engine's floors, each its own static library that links only downward:
#
#   protocol -> mozek -> dyno -> bcrt
#
# Every source names its includes from the project root ("mozek/types.h").
# So that a floor cannot include a header of a higher one, each library
# compiles against an include root of its own in the build tree that holds
# links to the floors it may use and nothing else: an upward include finds
# no file and fails to compile. The protocol's root holds only the engine's
# interface header of mozek (and the headers that one includes).
#
# Tests, benchmarks and tools sit above every floor and use the project root.

# Links each path of the source tree (a directory or a single header) into
# the include root of target, at the same relative place, and makes that
# root the target's only view of the sources. The root is made anew at every
# configure (removing it removes the links, never what they point to), so no
# link of an earlier list stays. A path inside another listed one is refused:
# its link would be written through the other's link, into the source tree.
function(tarvik_include_root target)
  foreach(path ${ARGN})
    foreach(other ${ARGN})
      string(FIND "${path}" "${other}/" at)
      if(at EQUAL 0)
        message(FATAL_ERROR "include root of ${target}: ${path} lies inside ${other}")
      endif()
    endforeach()
  endforeach()
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  file(REMOVE_RECURSE ${root})
  foreach(path ${ARGN})
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE ${root})
  set_property(TARGET ${target} PROPERTY TARVIK_INCLUDE_ROOT ${root})
endfunction()

# One library of every .cpp of a floor (main.cpp, the executable's, aside),
# tarvik_<floor><suffix>.
function(tarvik_layer name suffix)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${name}/*.cpp)
  list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  add_library(tarvik_${name}${suffix} STATIC ${sources})
endfunction()

# The four floors as tarvik_<floor><suffix>, and tarvik_engine<suffix>, the
# whole engine, for the executable and everything above the floors.
function(tarvik_floors suffix)
  tarvik_layer(bcrt "${suffix}")
  tarvik_include_root(tarvik_bcrt${suffix} bcrt)

  tarvik_layer(dyno "${suffix}")
  target_link_libraries(tarvik_dyno${suffix} PUBLIC tarvik_bcrt${suffix})
  tarvik_include_root(tarvik_dyno${suffix} bcrt dyno)

  tarvik_layer(mozek "${suffix}")
  target_link_libraries(tarvik_mozek${suffix} PUBLIC tarvik_dyno${suffix} tarvik_bcrt${suffix})
  tarvik_include_root(tarvik_mozek${suffix} bcrt dyno mozek)

  tarvik_layer(protocol "${suffix}")
  target_link_libraries(tarvik_protocol${suffix} PUBLIC tarvik_mozek${suffix} tarvik_bcrt${suffix})
  tarvik_include_root(tarvik_protocol${suffix} bcrt dyno mozek/engine.h mozek/search/capacity.h
    mozek/search/search_limits.h mozek/search/search_type.h mozek/types.h protocol)

  add_library(tarvik_engine${suffix} INTERFACE)
  target_link_libraries(tarvik_engine${suffix} INTERFACE tarvik_protocol${suffix})
  target_include_directories(tarvik_engine${suffix} INTERFACE ${PROJECT_SOURCE_DIR})
endfunction()

tarvik_floors("")

# The tests always run with the invariant checks (bcrt/checks.h) on. When the
# engine itself is built without them, they get checked copies of the floors,
# tarvik_<floor>_checked, so that the engine executable and the benchmarks of
# the same build stay as a release build has them. TarvikCheckedSuffix names
# the floors the tests link.
if(TARVIK_TESTS AND NOT TARVIK_CHECKS)
  tarvik_floors(_checked)
  target_compile_definitions(tarvik_bcrt_checked PUBLIC TARVIK_CHECKS)
  set(TarvikCheckedSuffix _checked)
else()
  set(TarvikCheckedSuffix "")
endif()

# The proof that the roots hold: from each floor, an include of a higher
# floor (or, from the protocol, of a mozek header behind the interface) must
# fail for want of the file, and an include the floor may use must compile.
function(tarvik_layer_probe target header expect)
  get_property(root TARGET ${target} PROPERTY TARVIK_INCLUDE_ROOT)
  string(MAKE_C_IDENTIFIER "${target}_${header}" id)
  set(probe ${CMAKE_BINARY_DIR}/layer-probes/${id}.cpp)
  file(WRITE ${probe} "#include \"${header}\"\n")
  string(REPLACE "tarvik_" "" floor ${target})
  set(name "Layers.${floor}_${expect}_${header}")
  add_test(NAME ${name} COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -I${root} ${probe})
  if(expect STREQUAL "refuses")
    set_tests_properties(${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "No such file or directory|file not found")
  endif()
endfunction()

# tarvik_layer_probes(<target> COMPILES <header>... REFUSES <header>...)
function(tarvik_layer_probes target)
  cmake_parse_arguments(PARSE_ARGV 1 probe "" "" "COMPILES;REFUSES")
  foreach(header ${probe_COMPILES})
    tarvik_layer_probe(${target} ${header} compiles)
  endforeach()
  foreach(header ${probe_REFUSES})
    tarvik_layer_probe(${target} ${header} refuses)
  endforeach()
endfunction()

function(tarvik_all_layer_probes)
  tarvik_layer_probes(tarvik_bcrt COMPILES bcrt/clock.h
    REFUSES dyno/pattern_tables.h mozek/types.h protocol/match_settings.h)
  tarvik_layer_probes(tarvik_dyno COMPILES dyno/pattern_tables.h bcrt/clock.h
    REFUSES mozek/types.h mozek/position/board.h protocol/match_settings.h)
  tarvik_layer_probes(tarvik_mozek COMPILES mozek/search/think.h dyno/pattern_tables.h
    REFUSES protocol/match_settings.h protocol/command_loop.h)
  tarvik_layer_probes(tarvik_protocol COMPILES mozek/engine.h protocol/command_loop.h
    REFUSES mozek/position/board.h mozek/search/think.h mozek/game.h)
endfunction()
