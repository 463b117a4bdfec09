# Sourced by the scripts that build in build/: a build/ configured before the native build became the
# default holds an i386 configuration, whose compiler flags (-m32) stay in its cache. Its cache goes, so
# that build/ is configured afresh for the host (the i386 build has a folder of its own, build-i386/).
if grep -qsx 'KRANDLE_ARCH:STRING=i386' build/CMakeCache.txt; then
  echo "build/ holds an i386 configuration from before the native build was the default: configuring it" \
    "natively (the i386 build lives in build-i386/)." >&2
  rm -rf build/CMakeCache.txt build/CMakeFiles
fi
