# KR_I386_EMULATED: whether i386 programs on this machine run under qemu-user (a binfmt_misc entry for
# i386 ELF files is enabled; the kernel then hands every i386 program to it, even where it could run
# them itself). tools/setup.sh registers one only where the kernel cannot run them.
set(KR_I386_EMULATED OFF)
file(GLOB _kr_binfmt_entries /proc/sys/fs/binfmt_misc/*)
foreach(_kr_entry ${_kr_binfmt_entries})
  get_filename_component(_kr_name ${_kr_entry} NAME)
  if(_kr_name STREQUAL "register" OR _kr_name STREQUAL "status")
    continue()
  endif()
  file(READ ${_kr_entry} _kr_text)
  # ELF, 32-bit, little-endian, machine 3 (i386) at bytes 18-19 of the magic.
  if(_kr_text MATCHES "^enabled" AND _kr_text MATCHES "magic 7f454c460101[0-9a-f]*0300\n")
    set(KR_I386_EMULATED ON)
  endif()
endforeach()
