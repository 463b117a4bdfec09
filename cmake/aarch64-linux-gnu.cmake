# Cross-building for arm64 with Debian's aarch64 cross compiler (gcc-aarch64-linux-gnu,
# g++-aarch64-linux-gnu) against a folder of unpacked arm64 packages: tools/arm64.sh makes that sysroot
# in build-arm64/sysroot and configures with this file and -DKRANDLE_ARCH=native.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(KRANDLE_ARM64_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build-arm64/sysroot" CACHE PATH
    "The unpacked arm64 packages that the cross build compiles and links against")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KRANDLE_ARM64_SYSROOT)
get_filename_component(KRANDLE_ARM64_SYSROOT "${KRANDLE_ARM64_SYSROOT}" ABSOLUTE)
set(CMAKE_SYSROOT "${KRANDLE_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The libraries' own dependencies are found in the sysroot when linking.
set(KR_SYSROOT_LIBS "-Wl,-rpath-link,${CMAKE_SYSROOT}/usr/lib/aarch64-linux-gnu -Wl,-rpath-link,${CMAKE_SYSROOT}/lib/aarch64-linux-gnu")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${KR_SYSROOT_LIBS}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${KR_SYSROOT_LIBS}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${KR_SYSROOT_LIBS}")

# pkg-config reads the sysroot's .pc files and puts the sysroot before the paths they give.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${CMAKE_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR} "${CMAKE_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Programs of the build run under qemu-user, with the sysroot as their root for libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L "${CMAKE_SYSROOT}")

# `krandle compile` on arm64 runs the C compiler that targets arm64: on an arm64 machine this is the
# host's own gcc under its full name, here the cross compiler.
set(KRANDLE_GAME_CC aarch64-linux-gnu-gcc CACHE STRING "The C compiler that krandle compile runs on the generated C")
