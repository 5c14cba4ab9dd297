#pragma once

// The simulated host is strict: a call the real host or its sound library
// would crash on, or would silently apply to the wrong object, is a fault of
// the plug-in. It is reported here and fails loudly.

// By default a fault is written to stderr and the process aborts, as the real
// host would go down. A test program installs a handler that fails the
// running test instead. Answers the handler it replaces.
using SimFaultHandler = void (*)(const char* what);
SimFaultHandler SimSetFaultHandler(SimFaultHandler handler);

void SimFault(const char* what);
