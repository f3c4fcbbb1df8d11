# Installation: libraries, headers, tools and a find_package / pkg-config description.
install(DIRECTORY base/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
foreach(dir twotask/include thunk/include)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    install(DIRECTORY ${dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  endif()
endforeach()
foreach(t zunt32s mirelink thunka32 thunkb32)
  if(TARGET ${t})
    install(TARGETS ${t} EXPORT zuntTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  endif()
endforeach()
install(TARGETS zunt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(EXPORT zuntTargets NAMESPACE zunt:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zunt)
# The CMake package and the .pc file find the headers and libraries relative to where they
# are installed, so "cmake --install build --prefix DIR" (or moving the tree) keeps them true.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(zunt_config_include "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
  set(ZUNT_PC_PREFIX_LINE "prefix=${CMAKE_INSTALL_PREFIX}")
  set(ZUNT_PC_LIBDIR "${CMAKE_INSTALL_FULL_LIBDIR}")
  set(ZUNT_PC_INCLUDEDIR "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
else()
  file(RELATIVE_PATH zunt_up "/_/${CMAKE_INSTALL_LIBDIR}/cmake/zunt" "/_/${CMAKE_INSTALL_INCLUDEDIR}")
  set(zunt_config_include "\${CMAKE_CURRENT_LIST_DIR}/${zunt_up}")
  file(RELATIVE_PATH zunt_up "/_/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/_")
  string(REGEX REPLACE "/$" "" zunt_up "${zunt_up}")
  set(ZUNT_PC_PREFIX_LINE "prefix=\${pcfiledir}/${zunt_up}")
  set(ZUNT_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
  set(ZUNT_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/zuntConfig.cmake
  "include(\${CMAKE_CURRENT_LIST_DIR}/zuntTargets.cmake)\n"
  "get_filename_component(_zunt_include \"${zunt_config_include}\" ABSOLUTE)\n"
  "foreach(t zunt32s mirelink thunka32 thunkb32)\n"
  "  if(TARGET zunt::\${t})\n"
  "    set_target_properties(zunt::\${t} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES \"\${_zunt_include}\")\n"
  "  endif()\n"
  "endforeach()\n"
  "unset(_zunt_include)\n")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zuntConfig.cmake DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zunt)
configure_file(cmake/zunt.pc.in ${CMAKE_CURRENT_BINARY_DIR}/zunt.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zunt.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
