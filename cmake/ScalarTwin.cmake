# SPDX-License-Identifier: GPL-3.0-or-later
# lumetra2_scalar_twin(<target>) builds <target>_scalar: the same library,
# of the same kind, from the same sources, with the same include folders,
# links, definitions and options, and LUMETRA2_SCALAR besides, which puts the
# scalar code in place of the SSE2 code.  The tests run on both.
#
# Call it once the target is wholly described (what is set on the target
# later does not reach its twin).  It makes nothing unless the build asks for
# twins (LUMETRA2_SCALAR_TWINS, see the top CMakeLists.txt).
function(lumetra2_scalar_twin target)
  if(NOT LUMETRA2_SCALAR_TWINS)
    return()
  endif()
  set(twin ${target}_scalar)
  get_target_property(type ${target} TYPE)
  string(REGEX REPLACE "_LIBRARY$" "" kind ${type})  # STATIC_LIBRARY -> STATIC, OBJECT_LIBRARY -> OBJECT
  get_target_property(folder ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  list(TRANSFORM sources PREPEND ${folder}/ REGEX "^[^/$]")  # relative to the target's own folder
  add_library(${twin} ${kind} ${sources})

  foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES
                   LINK_LIBRARIES INTERFACE_LINK_LIBRARIES
                   COMPILE_DEFINITIONS INTERFACE_COMPILE_DEFINITIONS
                   COMPILE_OPTIONS INTERFACE_COMPILE_OPTIONS COMPILE_FEATURES
                   AUTOMOC)
    get_target_property(value ${target} ${property})
    if(NOT value MATCHES "-NOTFOUND$")
      set_property(TARGET ${twin} PROPERTY ${property} "${value}")
    endif()
  endforeach()
  target_compile_definitions(${twin} PRIVATE LUMETRA2_SCALAR)
endfunction()
