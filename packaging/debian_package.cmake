# The Debian package of the suite: `cpack -G DEB` in the build directory.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kestrel suite maintainers <maintainers@kestrel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "bulletin generators for a bulletin-board host")
set(CPACK_PACKAGE_DESCRIPTION
  "Six console programs that turn the activity files of a bulletin-board host
(its caller log, its user file and a net-mail activity log) into ready-made
bulletins in code page 437, each as an ANSI form and a plain form: uploads,
statistics, downloads, net-mail, new users and the last ten callers. A
download tally is kept from run to run. kessetup writes the configuration
file, and kesview shows a bulletin on a Linux terminal or as a web page.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
# The programs need only the C and C++ runtimes; dpkg-shlibdeps names the
# exact versions where it is installed (Debian package dpkg-dev).
find_program(KESTREL_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KESTREL_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()

include(CPack)
