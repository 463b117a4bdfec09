# Shipping, in both builds: game bundles and the Debian package.

# A shipped game: the demo bundled with its libraries and fonts runs with the system's hidden; FFmpeg goes
# into a bundle only for a program that opens movies.
add_test(NAME portable.bundle
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/portable/bundle_check.py $<TARGET_FILE_DIR:krandle-tool>
    ${CMAKE_BINARY_DIR}/examples/demo ${KR_MULTIARCH})
set_tests_properties(portable.bundle PROPERTIES ENVIRONMENT "${KR_TEST_ENV}" TIMEOUT 600)

# The Debian package (krandle natively, krandle-i386 from the i386 build): fields, Depends against what
# its files link, contents, and the unpacked tool running a program.
add_test(NAME portable.package
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/portable/package_check.py ${CMAKE_BINARY_DIR}
    ${KR_DEB_NAME} ${KR_DEB_ARCHITECTURE})
set_tests_properties(portable.package PROPERTIES ENVIRONMENT "${KR_TEST_ENV}" TIMEOUT 900
  FIXTURES_SETUP krandle_package)

# The native package installed with apt-get into a clean Debian root (debootstrap, kept in the build
# folder), with the i386 build's package beside it where that build exists, and used there. It takes the
# packages that portable.package of each build left in its build folder when they are current. Needs
# root and the apt mirror; skipped without root.
if(NOT KR_I386)
  add_test(NAME portable.package_install
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/portable/package_install_check.py ${CMAKE_SOURCE_DIR}
      ${CMAKE_BINARY_DIR} ${KRANDLE_I386_BUILD})
  set_tests_properties(portable.package_install PROPERTIES TIMEOUT 3600 SKIP_RETURN_CODE 77
    FIXTURES_REQUIRED krandle_package)
endif()
