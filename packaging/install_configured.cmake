# Run at install time (install(CODE) includes it): writes a file from its
# template with the paths of this install, which are known only now. The
# prefix is the one the install goes to (cmake --install --prefix, cpack's
# /usr), not the one the build tree was configured with; DESTDIR, where
# set, is put before each file's place but never into its text.

# The absolute installed form of a directory given under the prefix.
function(kestrel_installed_dir relative out)
  if(IS_ABSOLUTE "${relative}")
    set(${out} "${relative}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${relative}" PARENT_SCOPE)
  endif()
endfunction()

# Writes template (its name less .in) into the directory destination
# (under the prefix), with @KESTREL_BIN_DIR@, @KESTREL_KIT_DIR@ and
# @KESTREL_KIT_SCRIPT_DIR@ replaced; permissions as install(FILES) or, with
# PROGRAM, install(PROGRAMS) gives them. The file joins the install
# manifest.
function(kestrel_install_configured template destination)
  kestrel_installed_dir("${KESTREL_INSTALL_BINDIR}" KESTREL_BIN_DIR)
  kestrel_installed_dir("${KESTREL_INSTALL_KIT_DIR}" KESTREL_KIT_DIR)
  kestrel_installed_dir("${KESTREL_INSTALL_KIT_SCRIPT_DIR}" KESTREL_KIT_SCRIPT_DIR)
  kestrel_installed_dir("${destination}" directory)
  get_filename_component(name "${template}" NAME)
  string(REGEX REPLACE "\\.in$" "" name "${name}")
  set(permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(FIND ARGN PROGRAM program)
  if(program GREATER -1)
    list(APPEND permissions OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
  endif()
  set(output "$ENV{DESTDIR}${directory}/${name}")
  message(STATUS "Installing: ${output}")
  configure_file("${template}" "${output}" @ONLY FILE_PERMISSIONS ${permissions})
  set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${output}" PARENT_SCOPE)
endfunction()
