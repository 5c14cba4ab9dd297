// The C++ runtime's default answer to an exception nobody catches prints the
// exception's type by its demangled name, which brings the runtime's whole
// demangler (tens of kilobytes) into the plug-in. Every way in from the host
// catches everything, so this is reached only if that ever fails: the process
// ends as it would after the message, without it.

#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    std::abort();
}

}  // namespace __gnu_cxx
