# Run by cpack once the package's files are staged: the Debian changelog, made then so that it
# names the contact the package is made with (cpack -D CPACK_PACKAGE_CONTACT=... included),
# compressed as Debian wants it (gzip -9, no name or time in it).
# A contact that is not "Name <address>" (the default says it is unset) is the one fault the
# package shows for it: the changelog's line names a stand-in that says so.
set(CPACK_GV_CHANGELOG_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
if(NOT CPACK_PACKAGE_CONTACT MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  set(CPACK_GV_CHANGELOG_MAINTAINER "Maintainer unset <unset@grillvane.invalid>")
endif()
set(doc ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/grillvane)
file(MAKE_DIRECTORY ${doc})
configure_file(${CPACK_GV_CHANGELOG_TEMPLATE} ${doc}/changelog @ONLY)
execute_process(COMMAND gzip -9nf ${doc}/changelog RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot compress ${doc}/changelog")
endif()
