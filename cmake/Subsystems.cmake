# The subsystems of ZUNT32S and the layers between them.
#
# Every directory base/<name>/ is one subsystem: an object library zunt32s_<name> built from
# the directory's .cpp/.c files (found by glob, also in subdirectories). A subsystem declares
# the subsystems whose headers it may include:
#
#   zunt_subsystem(NAME nlsstr USES nls data util [HEADERS cursor.h strings.h])
#
# and is compiled against an include root of its own that holds only itself and what it
# declared, so that including a header of any other subsystem fails to compile. The root is a
# directory of symbolic links in the build tree:
#   <root>/<name>/ and <root>/<used>/   the subsystem directories ("nls/nls_internal.h")
#   <root>/zunt/<header>.h               the public headers of base/include/zunt/ that belong
#                                        to the subsystem or to one it uses, the common ones
#                                        (export.h, status.h) and any header nobody owns
# A public header belongs to the subsystem of the same name (zunt/numbers.h to numbers/) or
# to the one that lists it under HEADERS. A header without an owner stays visible to all, and
# the layer test reports it, so that it gets one.
#
# A declared subsystem whose directory does not exist yet is skipped; a directory under base/
# that is not declared stops the configure. zunt_subsystems_finish() creates the libraries and
# writes the declared graph to <build>/layers/subsystems.txt, which tools/check_layers.py
# compares with the layers written in docs/architecture.md.

set(ZUNT_COMMON_HEADERS export.h status.h)

# zunt_subsystem(NAME name [USES names...] [HEADERS public headers...])
function(zunt_subsystem)
  cmake_parse_arguments(A "" "NAME" "USES;HEADERS" ${ARGN})
  if(NOT A_NAME)
    message(FATAL_ERROR "zunt_subsystem: NAME is required")
  endif()
  get_property(declared GLOBAL PROPERTY ZUNT_SUBSYSTEMS)
  if(A_NAME IN_LIST declared)
    message(FATAL_ERROR "zunt_subsystem: ${A_NAME} is declared twice")
  endif()
  foreach(u ${A_USES})
    if(NOT u IN_LIST declared)
      message(FATAL_ERROR "zunt_subsystem(${A_NAME}): it uses '${u}', which is not declared before it. "
                          "Declare subsystems from the bottom layer up.")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ZUNT_SUBSYSTEMS ${A_NAME})
  set_property(GLOBAL PROPERTY ZUNT_SUBSYSTEM_USES_${A_NAME} "${A_USES}")
  set_property(GLOBAL PROPERTY ZUNT_SUBSYSTEM_HEADERS_${A_NAME} "${A_HEADERS}")
endfunction()

# The subsystem that owns public header h (a file name in base/include/zunt), or "" when none.
function(_zunt_header_owner h out)
  get_property(declared GLOBAL PROPERTY ZUNT_SUBSYSTEMS)
  get_filename_component(stem ${h} NAME_WE)
  set(owner "")
  foreach(s ${declared})
    get_property(hs GLOBAL PROPERTY ZUNT_SUBSYSTEM_HEADERS_${s})
    if(h IN_LIST hs OR stem STREQUAL s)
      set(owner ${s})
    endif()
  endforeach()
  set(${out} "${owner}" PARENT_SCOPE)
endfunction()

# zunt_subsystems_finish(BASE dir OUT_OBJECTS var): checks base/ against the declarations,
# builds each existing subsystem's include root and object library, and returns the object
# libraries in var.
function(zunt_subsystems_finish)
  cmake_parse_arguments(A "" "BASE;OUT_OBJECTS" "" ${ARGN})
  get_property(declared GLOBAL PROPERTY ZUNT_SUBSYSTEMS)

  # Every directory below base/ (apart from the public headers) must be declared.
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${A_BASE}/*)
  foreach(e ${entries})
    get_filename_component(n ${e} NAME)
    if(IS_DIRECTORY ${e} AND NOT n STREQUAL "include" AND NOT n IN_LIST declared)
      message(FATAL_ERROR "base/${n}/ is not a declared subsystem. Declare it in base/CMakeLists.txt "
                          "with zunt_subsystem(NAME ${n} USES <the subsystems it includes>) and give it "
                          "its layer in docs/architecture.md.")
    endif()
  endforeach()

  # Public headers and their owners.
  file(GLOB public_headers CONFIGURE_DEPENDS ${A_BASE}/include/zunt/*.h)
  set(visible_to_all ${ZUNT_COMMON_HEADERS})
  set(graph "# subsystem: the subsystems it declares (generated from base/CMakeLists.txt)\n")
  set(header_lines "")
  foreach(h ${public_headers})
    get_filename_component(hn ${h} NAME)
    if(hn IN_LIST ZUNT_COMMON_HEADERS)
      continue()
    endif()
    _zunt_header_owner(${hn} owner)
    if(owner)
      list(APPEND _owned_${owner} ${hn})
      string(APPEND header_lines "header zunt/${hn}: ${owner}\n")
    else()
      list(APPEND visible_to_all ${hn})
      string(APPEND header_lines "header zunt/${hn}: -\n")
    endif()
  endforeach()

  set(roots ${CMAKE_BINARY_DIR}/include-layers)
  file(REMOVE_RECURSE ${roots})  # removes the links, never what they point to
  set(objects "")
  foreach(s ${declared})
    get_property(uses GLOBAL PROPERTY ZUNT_SUBSYSTEM_USES_${s})
    string(REPLACE ";" " " uses_text "${uses}")
    string(APPEND graph "${s}: ${uses_text}\n")
    if(NOT IS_DIRECTORY ${A_BASE}/${s})
      continue()  # declared ahead of its code
    endif()
    set(root ${roots}/${s})
    file(MAKE_DIRECTORY ${root}/zunt)
    set(headers ${visible_to_all})
    foreach(d ${s} ${uses})
      if(IS_DIRECTORY ${A_BASE}/${d})
        file(CREATE_LINK ${A_BASE}/${d} ${root}/${d} SYMBOLIC)
      endif()
      list(APPEND headers ${_owned_${d}})
    endforeach()
    list(REMOVE_DUPLICATES headers)
    foreach(hn ${headers})
      if(EXISTS ${A_BASE}/include/zunt/${hn})
        file(CREATE_LINK ${A_BASE}/include/zunt/${hn} ${root}/zunt/${hn} SYMBOLIC)
      endif()
    endforeach()

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${A_BASE}/${s}/*.cpp ${A_BASE}/${s}/*.c)
    if(NOT sources)
      continue()
    endif()
    add_library(zunt32s_${s} OBJECT ${sources})
    zunt_runtime(zunt32s_${s})
    target_include_directories(zunt32s_${s} PRIVATE ${root} ${CMAKE_SOURCE_DIR}/platform/include)
    list(APPEND objects zunt32s_${s})
  endforeach()

  string(APPEND graph ${header_lines})
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/layers/subsystems.txt CONTENT "${graph}")
  set(${A_OUT_OBJECTS} ${objects} PARENT_SCOPE)
endfunction()
