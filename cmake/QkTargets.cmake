# Helpers that turn the folder layout into targets.
#
# Engine area groups: every .cpp below the listed folders becomes one static library.
# The groups call each other (the runtime calls the frame loop, the frame loop calls the
# runtime), so `engine` links them as one rescanned link group rather than in a fixed order.
set(QK_ENGINE_GROUPS "" CACHE INTERNAL "")

function(qk_engine_group name)
  set(sources "")
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/engine/${dir}/*.c)
    list(FILTER found EXCLUDE REGEX "/Win32/Win32_Main\\.cpp$")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/engine ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC qk_warnings qk_engine_deps)
  qk_fuzz_coverage(${name})
  set(QK_ENGINE_GROUPS ${QK_ENGINE_GROUPS} ${name} CACHE INTERNAL "")
endfunction()

# A library of every .cpp below one folder outside the engine (layers/<name>, tools/<name>, game).
function(qk_folder_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/engine ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC qk_warnings)
endfunction()

# Platform layers (layers/<name>) register themselves here; they join the engine's link group.
set(QK_LAYER_LIBS "" CACHE INTERNAL "")
function(qk_layer name)
  qk_folder_library(layer_${name} ${CMAKE_SOURCE_DIR}/layers/${name})
  if(TARGET layer_${name})
    target_link_libraries(layer_${name} PUBLIC qk_engine_deps)
    qk_fuzz_coverage(layer_${name})
    set(QK_LAYER_LIBS ${QK_LAYER_LIBS} layer_${name} CACHE INTERNAL "")
  endif()
endfunction()
