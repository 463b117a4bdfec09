# Installation and the Debian package (cpack -G DEB): the run-time library, krandle-runtime, the krandle
# tool, the C headers, the demo and the man page. The native build makes the package of the host's own
# architecture (amd64, arm64); the i386 build's installs on amd64 through multiarch and pulls its i386
# libraries.
install(TARGETS krandle LIBRARY DESTINATION lib/${KR_MULTIARCH})
install(TARGETS krandle-runtime krandle-tool RUNTIME DESTINATION bin)
# The tool finds libkrandle.so where the package puts it (and in the build tree, as before).
set_target_properties(krandle-tool PROPERTIES INSTALL_RPATH "$ORIGIN/../lib/${KR_MULTIARCH}")
install(FILES ${CMAKE_SOURCE_DIR}/include/krandle/host.h ${KR_GAME_HEADER} DESTINATION include/krandle)

if(KR_I386)
  set(KR_DEB_ARCHITECTURE i386)
else()
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE KR_DEB_ARCHITECTURE
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()

set(KR_DEMO_BUILD ${CMAKE_BINARY_DIR}/examples/demo)
install(FILES ${CMAKE_SOURCE_DIR}/examples/demo/game.bb
  ${CMAKE_SOURCE_DIR}/examples/demo/make_sprites.py ${KR_DEMO_BUILD}/game.kmod ${KR_DEMO_BUILD}/ship.bmp
  ${KR_DEMO_BUILD}/star.bmp ${KR_DEMO_BUILD}/rock.bmp DESTINATION share/doc/krandle/examples/demo)

set(KR_MAN_PAGE ${CMAKE_BINARY_DIR}/man/krandle.1.gz)
add_custom_command(OUTPUT ${KR_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/tools/krandle.1 ${CMAKE_BINARY_DIR}/man/krandle.1
  COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/man/krandle.1
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/krandle.1
  COMMENT "Compressing the man page" VERBATIM)
add_custom_target(kr_man_page ALL DEPENDS ${KR_MAN_PAGE})
install(FILES ${KR_MAN_PAGE} DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME krandle)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_CONTACT "Krandle maintainers <maintainers@krandle.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "run-time for compiled BASIC 2D games")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Krandle compiles BASIC games and links them against its commands and runs them: "
  "display, drawing, images, fonts, input, files. It provides the run-time library for hosts, the "
  "standalone game executable and the krandle tool that builds, binds and runs games.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${KR_DEB_ARCHITECTURE})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libc6 (>= 2.36), libstdc++6, libgcc-s1, libsdl2-2.0-0, libfreeimage3, libfreetype6, libfontconfig1, fonts-liberation")
# Building games from C needs the 32-bit compiler; binding a bundle needs strip.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "binutils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gcc-multilib")
include(CPack)
