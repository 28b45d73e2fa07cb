# Cross build for arm64 with Debian's g++-aarch64-linux-gnu against an unpacked Debian arm64
# root (scripts/test-arm64 makes one). Tests and tools run under qemu-user.
#   cmake -DCMAKE_TOOLCHAIN_FILE=scripts/arm64-toolchain.cmake -DMIRELTA_ARM64_SYSROOT=DIR ...
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

if(NOT MIRELTA_ARM64_SYSROOT AND DEFINED ENV{MIRELTA_ARM64_SYSROOT})
  set(MIRELTA_ARM64_SYSROOT "$ENV{MIRELTA_ARM64_SYSROOT}")
endif()
if(NOT MIRELTA_ARM64_SYSROOT)
  message(FATAL_ERROR "Set MIRELTA_ARM64_SYSROOT to an arm64 Debian root (scripts/test-arm64 makes one)")
endif()
# try_compile reads this file again in projects of its own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MIRELTA_ARM64_SYSROOT)
set(ENV{MIRELTA_ARM64_SYSROOT} "${MIRELTA_ARM64_SYSROOT}")

set(CMAKE_SYSROOT "${MIRELTA_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The root's libraries through the root's own search paths.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-Wl,-rpath-link,${MIRELTA_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu -Wl,-rpath-link,${MIRELTA_ARM64_SYSROOT}/lib/aarch64-linux-gnu")
# CTest and the build run arm64 programs through qemu, finding the root's libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L "${MIRELTA_ARM64_SYSROOT}")

# Qt's code generators are the host's (same Qt version): the root's are arm64 programs.
# Qt's CMake files keep tools that are already defined.
foreach(tool moc rcc uic)
  if(NOT TARGET Qt5::${tool} AND EXISTS /usr/lib/qt5/bin/${tool})
    add_executable(Qt5::${tool} IMPORTED)
    set_target_properties(Qt5::${tool} PROPERTIES IMPORTED_LOCATION /usr/lib/qt5/bin/${tool})
  endif()
endforeach()
