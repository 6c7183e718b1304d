# Compile options shared by every target built from our own code.
# Dependencies' headers are included as SYSTEM so their warnings never fail us.
# GCC 12 reports false positives from its optimiser's flow analysis inside
# libstdc++ (std::string concatenation, inlined copies) at -O2/-O3 only; those
# few stay visible as warnings but do not fail the build (-Wrestrict fires only
# inside libstdc++ and is switched off).
function(gobble_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-error=stringop-overflow
      -Wno-error=array-bounds -Wno-error=maybe-uninitialized)
  endif()
endfunction()

# gobble_layer(NAME DIR [DEPS...]) : a static library from every .cpp under DIR.
function(gobble_layer name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    # A layer with no sources yet is still a target others can link to.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    if(ARGN)
      target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  gobble_warnings(${name})
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()
