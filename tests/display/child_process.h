#pragma once

#include <sys/types.h>

#include <string>

// A helper process of the display tests (the X server, the accessibility bus): in a process
// group of its own, so that stopping it also stops what it starts, and ended by the kernel
// if the test process dies first.

// Starts argv[0] (looked up on PATH) with the arguments argv, which ends with a null pointer.
// inheritedFd, unless -1, stays open in the child. Returns the child's pid, or -1 with the
// reason in *error. When the program cannot be run the child exits with status 127.
pid_t startChild(const char *const *argv, int inheritedFd, std::string *error);

// Asks the child's group to end, gives it a few seconds, then kills what is left; pid
// becomes -1. Does nothing for a pid of -1.
void stopChild(pid_t &pid);
